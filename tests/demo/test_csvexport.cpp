/*
 * Tests WriteCsv, which writes an executed query's rows under a header line to a file. The fixture
 * fills an in-memory SQLite table with texts that need quoting, a NULL, a line break and a
 * non-ASCII letter, and Export runs a statement on it and returns the file's bytes. Other tests
 * check the progress callback with its power to stop the export, the exception for a path that
 * cannot be created, and, when server URLs are set in the environment, how typed dates and doubles
 * from PostgreSQL and MariaDB are written.
 */
#include "csvexport.h"

#include <tessera/databaseconnections.h>
#include <tessera/exceptions.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessera::testing {
namespace {

// An in-memory SQLite database holding the awkward texts of a CSV file.
class CsvExportTest : public ::testing::Test
{
protected:
    // Uses a connection of its own name so it does not touch the default connection; TearDown
    // removes it.
    void SetUp() override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        // An in-memory database exists only while its connection is open, so each test starts from
        // a fresh table.
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery setup(db);
        ASSERT_TRUE(setup.exec(QStringLiteral("CREATE TABLE T (N INTEGER, S TEXT)")));
        // Row 2 holds a comma, row 3 double quotes, row 4 a NULL, row 5 a real line break (the
        // escape is in the C++ literal, not in SQL) and row 6 a non-ASCII letter.
        for (const char *row :
             { "(1, 'plain')", "(2, 'a,b')", "(3, 'say \"hi\"')", "(4, NULL)", "(5, 'two\nlines')",
               "(6, 'Müller')" })
            ASSERT_TRUE(setup.exec(QStringLiteral("INSERT INTO T VALUES ") + QString::fromUtf8(row)));
    }

    // Runs after every QSqlDatabase and QSqlQuery of the test has gone out of scope, as
    // removeDatabase needs.
    void TearDown() override { QSqlDatabase::removeDatabase(Connection); }

    QByteArray Export(const QString &statement, const QStringList &header)
    {
        QSqlQuery query(QSqlDatabase::database(Connection));
        // A forward-only query reads each row once, in order.
        query.setForwardOnly(true);
        EXPECT_TRUE(query.exec(statement));
        // The same file name is used each time; the temporary folder goes with the fixture.
        const QString fileName = dir.filePath(QStringLiteral("out.csv"));
        // Uses WriteCsv's default progress and ignores its result; the bytes read back are what
        // the tests check.
        WriteCsv(query, header, fileName);
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    const QString Connection = QStringLiteral("csvexport");
    QTemporaryDir dir;
};

// Only fields with a comma, a quote or a line break are quoted, quotes inside are doubled ("say
// ""hi"""), NULL is an empty field, each record ends in CRLF while the break inside row 5 stays a
// bare LF, and Müller is written as UTF-8.
TEST_F(CsvExportTest, QuotesOnlyWhatNeedsItAndWritesNullAsEmpty)
{
    EXPECT_EQ(Export(QStringLiteral("SELECT N, S FROM T ORDER BY N"), { "No", "Text, quoted" }),
              QByteArray("No,\"Text, quoted\"\r\n"
                         "1,plain\r\n"
                         "2,\"a,b\"\r\n"
                         "3,\"say \"\"hi\"\"\"\r\n"
                         "4,\r\n"
                         "5,\"two\nlines\"\r\n"
                         "6,Müller\r\n"));
}

// Progress hears of the rows written every block and once at the end; a
// progress that says stop leaves no file.
TEST_F(CsvExportTest, ProgressCountsTheRowsAndCanStopTheExport)
{
    // A recursive CTE gives the numbers 1 to 600 without a table, enough for two full blocks of
    // 256 and a remainder.
    const QString statement = QStringLiteral(
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 600) SELECT n FROM c");
    const QString fileName = dir.filePath(QStringLiteral("counted.csv"));
    // Runs once letting the export finish and once stopping it, on the same file name.
    for (const bool stop : { false, true }) {
        SCOPED_TRACE(stop ? "stopped" : "whole");
        QSqlQuery query(QSqlDatabase::database(Connection));
        query.setForwardOnly(true);
        ASSERT_TRUE(query.exec(statement));
        QList<qint64> seen;
        // Returning false from the callback asks WriteCsv to stop.
        const bool written = WriteCsv(query, { "n" }, fileName, [&](qint64 rows) {
            seen.append(rows);
            return !stop;
        });
        EXPECT_EQ(written, !stop);
        // Whole: calls at 256 and 512 rows and once more at the end with 600. Stopped: the first
        // call at 256 returns false and no further call comes.
        EXPECT_EQ(seen, stop ? (QList<qint64> { 256 }) : (QList<qint64> { 256, 512, 600 }));
        // A stopped export leaves no file; removing it here makes the second pass start without
        // one.
        EXPECT_EQ(QFile::exists(fileName), !stop);
        QFile::remove(fileName);
    }
}

TEST_F(CsvExportTest, AFileThatCannotBeWrittenFailsWithItsName)
{
    QSqlQuery query(QSqlDatabase::database(Connection));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT N FROM T")));
    // The folders on the path do not exist, so the file cannot be opened for writing.
    const QString fileName = dir.filePath(QStringLiteral("no/such/folder/out.csv"));
    try {
        WriteCsv(query, { "N" }, fileName);
        // Reaching this line means WriteCsv returned instead of throwing.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The message must carry the whole path so the user sees which file failed.
        EXPECT_NE(e.Message().find(fileName.toStdString()), std::string::npos) << e.Message();
    }
}

// The servers' drivers hand over dates and floating-point numbers as typed
// values: the file holds them as tessera-sql writes them, not in Qt's own
// forms ("1994-01-01T11:53:11.000").
TEST(CsvExportOnServerTest, DatesAndNumbersAreWrittenInThePlainForm)
{
    // The environment variable holding a server's URL and a statement in that server's SQL
    // dialect.
    struct Server
    {
        const char *variable;
        QString statement;
    };
    // Each statement gives the same timestamp, the double 0.1 and a NULL, cast in its server's
    // syntax.
    const std::vector<Server> servers = {
        { "TESSERA_TEST_PGSQL_URL",
          QStringLiteral("SELECT CAST('1994-01-01 11:53:11' AS TIMESTAMP) AS d, "
                         "CAST(0.1 AS DOUBLE PRECISION) AS x, NULL AS n") },
        { "TESSERA_TEST_MARIADB_URL",
          QStringLiteral("SELECT CAST('1994-01-01 11:53:11' AS DATETIME) AS d, "
                         "CAST(0.1 AS DOUBLE) AS x, NULL AS n") },
    };
    QTemporaryDir dir;
    int ran = 0;
    for (const Server &server : servers) {
        const QString url = qEnvironmentVariable(server.variable);
        // Servers without a URL in the environment are passed over.
        if (url.isEmpty())
            continue;
        ++ran;
        DatabaseConnections connections;
        // The connections object stays alive for the loop pass, while the query is read.
        QSqlQuery query = connections.Run(url, server.statement);
        const QString fileName = dir.filePath(QStringLiteral("server.csv"));
        ASSERT_TRUE(WriteCsv(query, { "d", "x", "n" }, fileName));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The timestamp comes out with a space and no milliseconds, 0.1 in its shortest form, and
        // the NULL as an empty field.
        EXPECT_EQ(file.readAll(), QByteArray("d,x,n\r\n1994-01-01 11:53:11,0.1,\r\n"))
            << server.variable;
    }
    // Skipped, not passed, when no server was reachable.
    if (ran == 0)
        GTEST_SKIP() << "no test server: scripts/test.sh starts them and sets their URLs";
}

} // namespace
} // namespace tessera::testing
