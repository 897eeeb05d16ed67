#include <tessera/databaseconnections.h>

#include "databasetestsupport.h"

#include <QSqlRecord>
#include <QUrl>

namespace tessera::testing {
namespace {

class DatabaseConnectionsTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        m_database.Drop({ "dbtest_items" });
        m_database.Write({ "CREATE TABLE dbtest_items (id INTEGER PRIMARY KEY, name VARCHAR(20))",
                           "INSERT INTO dbtest_items VALUES (1, 'one'), (2, 'two;'), (3, 'it''s')" });
    }

    int ItemCount()
    {
        QSqlQuery query = m_connections.Run(m_database.Name(), "SELECT COUNT(*) FROM dbtest_items");
        return query.next() ? query.value(0).toInt() : -1;
    }

    QStringList Names(const QString &statement)
    {
        QSqlQuery query = m_connections.Run(m_database.Name(), statement);
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        return names;
    }

    TestDatabase m_database{ GetParam() };
    DatabaseConnections m_connections;
};

TEST_P(DatabaseConnectionsTest, RunsOneSelectForwardOnly)
{
    QSqlQuery query = m_connections.Run(m_database.Name(),
                                        "SELECT id, name FROM dbtest_items ORDER BY id");
    EXPECT_TRUE(query.isForwardOnly());
    EXPECT_EQ(query.record().count(), 2);
    QStringList names;
    while (query.next())
        names << query.value(1).toString();
    EXPECT_EQ(names, QStringList({ "one", "two;", "it's" }));
}

TEST_P(DatabaseConnectionsTest, OneConnectionPerNameReused)
{
    const QString first = m_connections.Database(m_database.Name()).connectionName();
    EXPECT_EQ(ItemCount(), 3);
    EXPECT_EQ(m_connections.Database(m_database.Name()).connectionName(), first);
    EXPECT_EQ(m_connections.Engine(m_database.Name()), GetParam());
}

// The engine itself refuses to write on the layer's connection, whatever
// text reaches it.
TEST_P(DatabaseConnectionsTest, ConnectionIsReadOnly)
{
    QSqlQuery write(m_connections.Database(m_database.Name()));
    EXPECT_FALSE(write.exec("INSERT INTO dbtest_items VALUES (9, 'nine')"));
    EXPECT_FALSE(write.exec("DELETE FROM dbtest_items"));
    EXPECT_FALSE(write.exec("CREATE TABLE dbtest_new (a INTEGER)"));
    EXPECT_EQ(ItemCount(), 3);
}

// A statement that passes the text check but writes is stopped by the engine.
TEST_P(DatabaseConnectionsTest, WritingSelectIsStoppedByTheEngine)
{
    const std::string message = MessageOf([&] {
        m_connections.Run(m_database.Name(),
                          "WITH gone AS (DELETE FROM dbtest_items RETURNING id) "
                          "SELECT id FROM gone");
    });
    EXPECT_NE(message, "no exception");
    EXPECT_EQ(ItemCount(), 3);
}

// A session setting changed by one statement does not carry over to the next.
TEST_P(DatabaseConnectionsTest, ReadOnlyIsRestoredBeforeEachRun)
{
    const QSqlDatabase db = m_connections.Database(m_database.Name());
    QSqlQuery loosen(db);
    if (GetParam() == DatabaseEngine::PostgreSQL) {
        ASSERT_TRUE(loosen.exec("SELECT set_config('default_transaction_read_only', 'off', false)"));
    } else if (GetParam() == DatabaseEngine::MariaDB) {
        ASSERT_TRUE(loosen.exec("SET SESSION TRANSACTION READ WRITE"));
    }
    EXPECT_EQ(ItemCount(), 3);
    QSqlQuery write(db);
    EXPECT_FALSE(write.exec("DELETE FROM dbtest_items"));
    EXPECT_EQ(ItemCount(), 3);
}

TEST_P(DatabaseConnectionsTest, MoreThanOneStatementIsRefused)
{
    for (const char *text : { "SELECT 1; DELETE FROM dbtest_items",
                              "SELECT name FROM dbtest_items WHERE name = 'x'; DROP TABLE "
                              "dbtest_items; --'" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MessageOf([&] { m_connections.Run(m_database.Name(), text); }),
                  "Only one statement can be run: the text holds more than one");
    }
    EXPECT_EQ(MessageOf([&] { m_connections.Run(m_database.Name(), "DELETE FROM dbtest_items"); }),
              "Only a SELECT statement can be run");
    EXPECT_EQ(ItemCount(), 3);
}

// Texts that hold ';' only inside literals, names or comments as this
// engine reads them: one statement, which the engine runs.
TEST_P(DatabaseConnectionsTest, SemicolonsInsideLiteralsAndCommentsRun)
{
    EXPECT_EQ(Names("SELECT name FROM dbtest_items WHERE name = 'two;'"), QStringList{ "two;" });
    EXPECT_EQ(Names("SELECT name FROM dbtest_items -- ; DELETE FROM dbtest_items\n"
                    "WHERE id = 1 /* ; */;"),
              QStringList{ "one" });
    switch (GetParam()) {
    case DatabaseEngine::SQLite:
        EXPECT_EQ(Names("SELECT [a;b] FROM (SELECT 'x' AS [a;b])"), QStringList{ "x" });
        break;
    case DatabaseEngine::PostgreSQL:
        EXPECT_EQ(Names("SELECT $q$;$q$ || E'\\';'"), QStringList{ ";';" });
        EXPECT_EQ(Names("SELECT 'a' /* /* ; */ ; */"), QStringList{ "a" });
        break;
    case DatabaseEngine::MariaDB:
        EXPECT_EQ(Names("SELECT 'a\\'; DELETE FROM dbtest_items; -- '"),
                  QStringList{ "a'; DELETE FROM dbtest_items; -- " });
        EXPECT_EQ(Names("SELECT `a;b` FROM (SELECT 'x' AS `a;b`) t # ;\n"), QStringList{ "x" });
        break;
    }
    EXPECT_EQ(ItemCount(), 3);
}

TEST_P(DatabaseConnectionsTest, EngineErrorsCarryTheEnginesMessage)
{
    const std::string message = MessageOf(
        [&] { m_connections.Run(m_database.Name(), "SELECT no_such_column FROM dbtest_items"); });
    EXPECT_NE(message.find("no_such_column"), std::string::npos) << message;
    // The connection stays usable.
    EXPECT_EQ(ItemCount(), 3);
}

TEST_P(DatabaseConnectionsTest, DialectFollowsTheEngine)
{
    const std::shared_ptr<const SqlDialect> dialect = m_connections.Dialect(m_database.Name());
    EXPECT_EQ(dialect->StringLiteral("a\\b"),
              GetParam() == DatabaseEngine::MariaDB ? "'a\\\\b'" : "'a\\b'");
    // What the dialect writes, the engine reads back as the same text.
    const std::string tricky = "O'Brien \\' -- ; \\";
    QSqlQuery query
        = m_connections.Run(m_database.Name(), QString::fromStdString("SELECT "
                                                                      + dialect->StringLiteral(tricky)));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString().toStdString(), tricky);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseConnectionsTest, TESSERA_ALL_ENGINES, EngineParamName);

TEST(DatabaseConnectionFailures, UnknownNameSaysHowToDefineOne)
{
    const AliasesFile aliases("");
    DatabaseConnections connections;
    EXPECT_EQ(MessageOf([&] { connections.Tables(QStringLiteral("NOWHERE")); }),
              "Database NOWHERE not found: define it in " + aliases.Path().toStdString()
                  + " or give a URL");
}

TEST(DatabaseConnectionFailures, MissingFileIsNeverCreatedAndIsRetriedLater)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("later.sqlite"));
    DatabaseConnections connections;
    EXPECT_EQ(MessageOf([&] { connections.Tables("sqlite:" + path); }),
              "Cannot open database " + path.toStdString() + ": the file does not exist");
    EXPECT_FALSE(QFile::exists(path));

    const QString writer = QStringLiteral("test-later-writer");
    {
        QSqlDatabase db = OpenDatabase(ParseDatabaseUrl(path), writer, AccessMode::ReadWrite);
        QSqlQuery(db).exec("CREATE TABLE t (a INTEGER)");
        db.close();
    }
    QSqlDatabase::removeDatabase(writer);
    EXPECT_EQ(connections.Tables("sqlite:" + path), QStringList{ "t" });
}

TEST(DatabaseConnectionFailures, ServerThatIsNotRunning)
{
    QTemporaryDir dir;
    const QString socketFolder = QString::fromUtf8(QUrl::toPercentEncoding(dir.path()));
    DatabaseConnections connections;
    for (const QString &url : { "postgresql://nobody@" + socketFolder + "/none",
                                "mariadb://nobody@" + socketFolder + "/none" }) {
        SCOPED_TRACE(url.toStdString());
        const std::string message = MessageOf([&] { connections.Tables(url); });
        EXPECT_EQ(message.rfind("Cannot open database ", 0), 0u) << message;
        EXPECT_GT(message.size(), std::string("Cannot open database ").size() + 40) << message;
    }
}

// A password would not help a server that is not there: the provider is
// asked only when the server refuses the login.
TEST(DatabaseConnectionFailures, PasswordProviderIsNotAskedWhenNoServerAnswers)
{
    QTemporaryDir dir;
    const QString url = "postgresql://nobody@"
        + QString::fromUtf8(QUrl::toPercentEncoding(dir.path())) + "/none";
    DatabaseConnections connections;
    int asked = 0;
    connections.SetPasswordProvider([&](const QString &, const DatabaseLocation &, const QString &) {
        ++asked;
        return QStringLiteral("secret");
    });
    EXPECT_EQ(MessageOf([&] { connections.Tables(url); }).rfind("Cannot open database ", 0), 0u);
    EXPECT_EQ(asked, 0);
}

TEST(DatabaseConnectionNames, SpellingsOfOneDatabaseShareItsConnection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.sqlite"));
    const QString writer = QStringLiteral("test-shared-writer");
    {
        QSqlDatabase db = OpenDatabase(ParseDatabaseUrl(path), writer, AccessMode::ReadWrite);
        QSqlQuery(db).exec("CREATE TABLE t (a INTEGER)");
        db.close();
    }
    QSqlDatabase::removeDatabase(writer);
    DatabaseConnections connections;
    const QString first = connections.Database(path).connectionName();
    EXPECT_EQ(connections.Database("sqlite:" + path).connectionName(), first);

    // Closing it under one name closes it for the other too.
    connections.Close("sqlite:" + path);
    EXPECT_FALSE(QSqlDatabase::contains(first));
    const QString again = connections.Database(path).connectionName();
    EXPECT_NE(again, first);
    EXPECT_EQ(connections.Tables("sqlite:" + path), QStringList{ "t" });
    EXPECT_EQ(connections.Database("sqlite:" + path).connectionName(), again);

    // The sample database in any letter case.
    EXPECT_EQ(connections.Database(QStringLiteral("dbdemos")).connectionName(),
              connections.Database(QStringLiteral("DBDEMOS")).connectionName());
}

TEST(MariaDbOptionFile, PasswordOfTheClientSections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("my.cnf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[mysqld]\npassword=server-side\n"
               "[client]\nuser=ann\npassword = first\n"
               "[mysql]\npassword=cli-only\n"
               "[client-mariadb]\npassword=\"with # and spaces\"\n");
    file.close();
    EXPECT_EQ(MariaDbOptionFilePassword(path), QStringLiteral("with # and spaces"));
    EXPECT_EQ(MariaDbOptionFilePassword(dir.filePath(QStringLiteral("none.cnf"))), QString());
}

} // namespace
} // namespace tessera::testing
