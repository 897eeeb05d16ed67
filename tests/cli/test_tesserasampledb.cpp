// tessera-sampledb on SQLite files: what it writes, what it leaves alone.
#include "clitestsupport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessera::testing;

namespace {

RunResult RunTool(const std::string &arguments)
{
    return RunProgram(TESSERA_SAMPLEDB, arguments);
}

qint64 Orders(const QString &file)
{
    qint64 count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("c"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ORDERS")) && query.next())
            count = query.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("c"));
    return count;
}

TEST(TesseraSampleDbTest, WritesReplacesAndLeavesAlone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    const std::string path = ShellQuoted(file.toStdString());

    RunResult result = RunTool("--scale=2 " + path);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("Wrote ", 0), 0u) << result.out;
    EXPECT_EQ(Orders(file), 2000);

    result = RunTool(path);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Table CUSTOMER exists already\n");
    EXPECT_EQ(Orders(file), 2000);

    result = RunTool("--replace sqlite:" + path);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Orders(file), 1000);
}

TEST(TesseraSampleDbTest, BadInput)
{
    struct BadCase
    {
        const char *arguments;
        int exitCode;
        const char *message; // a part of standard error
    };
    for (const BadCase &c : {
             BadCase { "", 2, "DATABASE is required" },
             BadCase { "--scale=0 x.sqlite", 2, "--scale" },
             BadCase { "--bogus x.sqlite", 2, "--bogus" },
             BadCase { "postgresql://me:secret@127.0.0.1/db", 1, "password" },
             BadCase { "NoSuchName", 1, "Database NoSuchName not found" },
         }) {
        SCOPED_TRACE(c.arguments);
        const RunResult result = RunTool(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("secret"), std::string::npos);
    }
    const RunResult help = RunTool("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--replace"), std::string::npos);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
