/*
 * Exercises DatabaseConnections on each engine, along with failure cases that need no engine and
 * the reader of the MariaDB option file. Before each parameterized test, the fixture rebuilds a
 * three-row table through TestDatabase's writable access. After that the table is reached only
 * through DatabaseConnections, whose Run is expected to run exactly one SELECT on a read-only,
 * forward-only query and to throw otherwise. ItemCount then shows that no attempt changed the
 * rows. Other tests open missing files and absent servers, compare Qt connection names across
 * spellings and objects, and drive a MariaDB login through a temporary HOME.
 */
#include <tessera/databaseconnections.h>

#include "databasetestsupport.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>

namespace tessera::testing {
namespace {

// Fixture for one engine. SetUp skips the test when that engine's test database is not reachable.
class DatabaseConnectionsTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        // Dropping before creating lets SetUp run whether or not the table is already there.
        m_database.Drop({ "dbtest_items" });
        // The values 'two;' and 'it''s' place a semicolon and a quote inside literals, for the
        // statement-splitting checks below.
        m_database.Write({ "CREATE TABLE dbtest_items (id INTEGER PRIMARY KEY, name VARCHAR(20))",
                           "INSERT INTO dbtest_items VALUES (1, 'one'), (2, 'two;'), (3, 'it''s')" });
    }

    // Counts the rows through the layer's read-only path. It returns -1 if the query yields no
    // row, so a broken read cannot pass for an unchanged count of 3.
    int ItemCount()
    {
        QSqlQuery query = m_connections.Run(m_database.Name(), "SELECT COUNT(*) FROM dbtest_items");
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Returns the first column of every row, in the engine's order. The text goes through Run, so
    // Run's statement checks apply to it.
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
    // Run must hand back a forward-only query, so callers step through the rows once and cannot
    // seek back.
    EXPECT_TRUE(query.isForwardOnly());
    EXPECT_EQ(query.record().count(), 2);
    QStringList names;
    while (query.next())
        names << query.value(1).toString();
    EXPECT_EQ(names, QStringList({ "one", "two;", "it's" }));
}

TEST_P(DatabaseConnectionsTest, OneConnectionPerNameReused)
{
    // Asking twice by the same name, with a Run in between, must give the same Qt connection.
    // Engine must report the engine the fixture was built for.
    const QString first = m_connections.Database(m_database.Name()).connectionName();
    EXPECT_EQ(ItemCount(), 3);
    EXPECT_EQ(m_connections.Database(m_database.Name()).connectionName(), first);
    EXPECT_EQ(m_connections.Engine(m_database.Name()), GetParam());
}

// The engine itself refuses to write on the layer's connection, whatever
// text reaches it.
TEST_P(DatabaseConnectionsTest, ConnectionIsReadOnly)
{
    // The query is built directly on the layer's QSqlDatabase, bypassing Run's text checks. Any
    // refusal here therefore comes from the connection itself.
    QSqlQuery write(m_connections.Database(m_database.Name()));
    EXPECT_FALSE(write.exec("INSERT INTO dbtest_items VALUES (9, 'nine')"));
    EXPECT_FALSE(write.exec("DELETE FROM dbtest_items"));
    EXPECT_FALSE(write.exec("CREATE TABLE dbtest_new (a INTEGER)"));
    EXPECT_EQ(ItemCount(), 3);
}

// A statement that passes the text check but writes is stopped by the engine.
TEST_P(DatabaseConnectionsTest, WritingSelectIsStoppedByTheEngine)
{
    // MessageOf returns "no exception" when the lambda finishes normally, so any thrown message
    // passes here. The count afterwards shows that no row was deleted, whatever rejected the
    // statement.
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
    // Switches this session back to writing, a setting on PostgreSQL and a transaction mode on
    // MariaDB. SQLite gets no such statement and only runs the checks below.
    if (GetParam() == DatabaseEngine::PostgreSQL) {
        ASSERT_TRUE(loosen.exec("SELECT set_config('default_transaction_read_only', 'off', false)"));
    } else if (GetParam() == DatabaseEngine::MariaDB) {
        ASSERT_TRUE(loosen.exec("SET SESSION TRANSACTION READ WRITE"));
    }
    // ItemCount goes through Run, which must reapply read-only before running. That is why the
    // direct DELETE that follows, on the same connection, is refused again.
    EXPECT_EQ(ItemCount(), 3);
    QSqlQuery write(db);
    EXPECT_FALSE(write.exec("DELETE FROM dbtest_items"));
    EXPECT_EQ(ItemCount(), 3);
}

TEST_P(DatabaseConnectionsTest, MoreThanOneStatementIsRefused)
{
    // Both texts carry a second statement after a semicolon. The second text hides it after a
    // closed literal and ends in a comment and a quote. The exact message shows the layer refused
    // each text, not the engine.
    for (const char *text : { "SELECT 1; DELETE FROM dbtest_items",
                              "SELECT name FROM dbtest_items WHERE name = 'x'; DROP TABLE "
                              "dbtest_items; --'" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MessageOf([&] { m_connections.Run(m_database.Name(), text); }),
                  "Only one statement can be run: the text holds more than one");
    }
    // A single statement that is not a SELECT gets its own message, distinct from the one for
    // several statements.
    EXPECT_EQ(MessageOf([&] { m_connections.Run(m_database.Name(), "DELETE FROM dbtest_items"); }),
              "Only a SELECT statement can be run");
    EXPECT_EQ(ItemCount(), 3);
}

// Texts that hold ';' only inside literals, names or comments as this
// engine reads them: one statement, which the engine runs.
TEST_P(DatabaseConnectionsTest, SemicolonsInsideLiteralsAndCommentsRun)
{
    // Semicolons inside the quoted value and inside line and block comments must not count as
    // statement ends. Neither must the final semicolon, which has nothing after it.
    EXPECT_EQ(Names("SELECT name FROM dbtest_items WHERE name = 'two;'"), QStringList{ "two;" });
    EXPECT_EQ(Names("SELECT name FROM dbtest_items -- ; DELETE FROM dbtest_items\n"
                    "WHERE id = 1 /* ; */;"),
              QStringList{ "one" });
    // Each engine has its own ways to hide a semicolon: bracketed names in SQLite; dollar quotes,
    // E'' escapes and nested block comments in PostgreSQL; backslash escapes, backquoted names and
    // # comments in MariaDB.
    switch (GetParam()) {
    case DatabaseEngine::SQLite:
        EXPECT_EQ(Names("SELECT [a;b] FROM (SELECT 'x' AS [a;b])"), QStringList{ "x" });
        break;
    case DatabaseEngine::PostgreSQL:
        // $q$;$q$ is the text ";" and E'\';' reads as "';" once its escaped quote is taken, so the
        // concatenation gives ";';".
        EXPECT_EQ(Names("SELECT $q$;$q$ || E'\\';'"), QStringList{ ";';" });
        EXPECT_EQ(Names("SELECT 'a' /* /* ; */ ; */"), QStringList{ "a" });
        break;
    case DatabaseEngine::MariaDB:
        // The backslash escapes the quote, so the literal runs on to the last quote and the DELETE
        // is only text inside it. A reader that ignored the backslash would see two statements.
        EXPECT_EQ(Names("SELECT 'a\\'; DELETE FROM dbtest_items; -- '"),
                  QStringList{ "a'; DELETE FROM dbtest_items; -- " });
        EXPECT_EQ(Names("SELECT `a;b` FROM (SELECT 'x' AS `a;b`) t # ;\n"), QStringList{ "x" });
        break;
    }
    EXPECT_EQ(ItemCount(), 3);
}

TEST_P(DatabaseConnectionsTest, EngineErrorsCarryTheEnginesMessage)
{
    // The engine's own error text, naming the bad column, must reach the thrown message.
    const std::string message = MessageOf(
        [&] { m_connections.Run(m_database.Name(), "SELECT no_such_column FROM dbtest_items"); });
    EXPECT_NE(message.find("no_such_column"), std::string::npos) << message;
    // The connection stays usable.
    EXPECT_EQ(ItemCount(), 3);
}

TEST_P(DatabaseConnectionsTest, DialectFollowsTheEngine)
{
    // MariaDB's dialect doubles a backslash inside a literal and the others leave it alone,
    // matching how each engine reads backslashes on these connections.
    const std::shared_ptr<const SqlDialect> dialect = m_connections.Dialect(m_database.Name());
    EXPECT_EQ(dialect->StringLiteral("a\\b"),
              GetParam() == DatabaseEngine::MariaDB ? "'a\\\\b'" : "'a\\b'");
    // What the dialect writes, the engine reads back as the same text.
    const std::string tricky = "O'Brien \\' -- ; \\";
    // Selecting the literal and reading it back tests the quoting end to end. The text mixes a
    // quote, a backslash before a quote, a comment marker, a semicolon and a trailing backslash.
    QSqlQuery query
        = m_connections.Run(m_database.Name(), QString::fromStdString("SELECT "
                                                                      + dialect->StringLiteral(tricky)));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString().toStdString(), tricky);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseConnectionsTest, TESSERA_ALL_ENGINES, EngineParamName);

TEST(DatabaseConnectionFailures, UnknownNameSaysHowToDefineOne)
{
    // The expected message names the path of an AliasesFile made with empty text before the
    // connections object exists.
    const AliasesFile aliases("");
    DatabaseConnections connections;
    EXPECT_EQ(MessageOf([&] { connections.Tables(QStringLiteral("NOWHERE")); }),
              "Database NOWHERE not found: define it in " + aliases.Path().toStdString()
                  + " or give a URL");
}

TEST(DatabaseConnectionFailures, MissingFileIsNeverCreatedAndIsRetriedLater)
{
    // A missing SQLite file must not be created by a failed open, and the failure must not be
    // remembered. Once another connection creates the file, the same object lists its table.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("later.sqlite"));
    DatabaseConnections connections;
    EXPECT_EQ(MessageOf([&] { connections.Tables("sqlite:" + path); }),
              "Cannot open database " + path.toStdString() + ": the file does not exist");
    EXPECT_FALSE(QFile::exists(path));

    const QString writer = QStringLiteral("test-later-writer");
    {
        // The writer uses its own connection name. Its block ends before removeDatabase, so no
        // QSqlDatabase copy is still alive when Qt removes the name.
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
    // An empty temporary folder stands where the host goes, so no server answers at that address.
    const QString socketFolder = QString::fromUtf8(QUrl::toPercentEncoding(dir.path()));
    DatabaseConnections connections;
    for (const QString &url : { "postgresql://nobody@" + socketFolder + "/none",
                                "mariadb://nobody@" + socketFolder + "/none" }) {
        SCOPED_TRACE(url.toStdString());
        const std::string message = MessageOf([&] { connections.Tables(url); });
        // rfind at position 0 tests for a prefix. The length check demands at least 40 more
        // characters after it, where the engine's reason should be.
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
    // The provider counts its calls. No call means the missing server was not treated as a refused
    // login.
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
    // A plain path and the same path with "sqlite:" must map to one Qt connection.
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

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    // Records whether the variable was set, and its value, before overwriting it, so the
    // destructor can tell an empty value from an unset variable.
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name)
        , m_previous(qgetenv(name))
        , m_hadPrevious(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    // Puts back the saved value, or unsets the variable if it had none, so later code sees the
    // environment as before.
    ~ScopedEnvironment()
    {
        if (m_hadPrevious)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    // Copying is removed, so no two objects restore the same variable.
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    // Holds the caller's pointer, not a copy of the text, so the name must outlive the object.
    const char *m_name;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// On failure the ASSERT macros return from this helper only, not from the calling test. Comparing
// the written count with the size catches a short write.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// Two objects alive at once each keep their own Qt connections, also to
// one and the same database, and closing one leaves the other's working.
TEST(DatabaseConnectionNames, TwoLiveObjectsNeverShareAQtConnection)
{
    // Builds two SQLite files, a.sqlite holding table a and b.sqlite holding table b, each through
    // a writable connection released before the next pass reuses its name.
    QTemporaryDir dir;
    QStringList files;
    for (const char *table : { "a", "b" }) {
        const QString path = dir.filePath(QString::fromLatin1(table) + QStringLiteral(".sqlite"));
        const QString writer = QStringLiteral("test-two-objects-writer");
        {
            QSqlDatabase db = OpenDatabase(ParseDatabaseUrl(path), writer, AccessMode::ReadWrite);
            QSqlQuery(db).exec(
                QStringLiteral("CREATE TABLE %1 (x INTEGER)").arg(QLatin1String(table)));
            db.close();
        }
        QSqlDatabase::removeDatabase(writer);
        files << path;
    }
    DatabaseConnections first;
    // Held by pointer so it can be destroyed while first is still in use.
    auto second = std::make_unique<DatabaseConnections>();
    const QString firstName = first.Database(files[0]).connectionName();
    const QString secondName = second->Database(files[1]).connectionName();
    EXPECT_NE(firstName, secondName);
    // Even for the same file, the two objects must use different Qt connection names.
    EXPECT_NE(first.Database(files[1]).connectionName(),
              second->Database(files[0]).connectionName());
    EXPECT_EQ(first.Tables(files[0]), QStringList { "a" });
    EXPECT_EQ(second->Tables(files[1]), QStringList { "b" });
    EXPECT_EQ(second->Tables(files[0]), QStringList { "a" });

    // Destroying second must remove only its own connections. first's stay registered and still
    // list both files.
    second.reset();
    EXPECT_TRUE(QSqlDatabase::contains(firstName));
    EXPECT_FALSE(QSqlDatabase::contains(secondName));
    EXPECT_EQ(first.Tables(files[0]), QStringList { "a" });
    EXPECT_EQ(first.Tables(files[1]), QStringList { "b" });
}

// The file as the MariaDB client programs read it: "#" and ";" start a
// comment line, "#" outside quotes ends the value, quotes around the whole
// value go and backslash escapes inside it are read; only the client
// sections count, the last password in them wins.
TEST(MariaDbOptionFile, PasswordOfTheClientSections)
{
    struct Case
    {
        const char *Name;
        const char *Text;
        const char *Password;
    };
    const Case cases[] = {
        { "unquoted", "[client]\npassword=s3cret\n", "s3cret" },
        { "unquoted_one_character", "[client]\npassword=x\n", "x" },
        { "blanks_around_key_and_value", "[client]\n  password  =  s3 cret  \n", "s3 cret" },
        { "double_quoted", "[client]\npassword=\"with # and spaces \"\n", "with # and spaces " },
        { "single_quoted", "[client]\npassword = 'it\\'s'\n", "it's" },
        { "quote_at_one_end_only", "[client]\npassword=\"s3cret\n", "\"s3cret" },
        { "escapes", "[client]\npassword=\"a\\\"b\\\\c\\sd\\qe\"\n", "a\"b\\c d\\qe" },
        { "escaped_quote_before_a_hash", "[client]\npassword=\"a\\\"#b\"\n", "a\"#b" },
        { "comment_lines",
          "[client]\n#password=old\n;password=older\npassword=new\n # password=x\n", "new" },
        { "comment_after_the_value", "[client]\npassword=s3cret # since May\n", "s3cret" },
        { "comment_after_the_header", "[client] # mine\npassword=s3cret\n", "s3cret" },
        { "windows_line_ends", "[client]\r\npassword=s3cret\r\n", "s3cret" },
        { "before_any_section", "password=nowhere\n[client]\nuser=ann\n", "" },
        { "server_section_after_the_client", "[client]\npassword=mine\n[mysqld]\npassword=server\n",
          "mine" },
        { "program_sections",
          "[client]\npassword=mine\n[mysql]\npassword=cli\n[mysqldump]\n"
          "password=dump\n[clients]\npassword=near\n",
          "mine" },
        { "last_of_the_client_sections_wins",
          "[client]\npassword=a\n[client-server]\npassword=b\n[client-mariadb]\npassword=c\n"
          "[mariadb-client]\npassword=d\n[server]\npassword=e\n",
          "d" },
        { "other_keys", "[client]\npasswords=a\nold-password=b\nuser=password\npassword\n", "" },
        { "empty_value_wins_too", "[client]\npassword=a\npassword=\n", "" },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("my.cnf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // WriteFile opens in write-only mode, which empties the file, so each case reads only its
        // own text.
        WriteFile(path, c.Text);
        EXPECT_EQ(MariaDbOptionFilePassword(path), QString::fromUtf8(c.Password));
    }
    // A file that does not exist reads as a null QString, not as an error.
    EXPECT_EQ(MariaDbOptionFilePassword(dir.filePath(QStringLiteral("none.cnf"))), QString());
}

// A login with a password and a URL without one: the password comes from
// ~/.my.cnf, read anew for each connection.
TEST(MariaDbOptionFile, TheLoginTakesThePasswordFromTheHomeFolder)
{
    // Skips unless an admin URL is given. It then creates a MariaDB user whose password holds a
    // blank and a hash, with SELECT rights only.
    const QString admin = qEnvironmentVariable("TESSERA_TEST_MARIADB_ADMIN_URL");
    if (admin.isEmpty())
        GTEST_SKIP() << "TESSERA_TEST_MARIADB_ADMIN_URL is not set: scripts/test.sh sets it";
    const QString adminName = QStringLiteral("test-mariadb-option-file");
    {
        QSqlDatabase db
            = OpenDatabase(ResolveDatabaseName(admin), adminName, AccessMode::ReadWrite);
        QSqlQuery query(db);
        for (const char *statement :
             { "CREATE OR REPLACE USER tessera_cnf@localhost IDENTIFIED BY 's3cret #1'",
               "GRANT SELECT ON tessera.* TO tessera_cnf@localhost" })
            ASSERT_TRUE(query.exec(QString::fromLatin1(statement)))
                << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(adminName);
    // The new user's URL keeps everything after the @ in the admin URL, but gives no password.
    const QString url
        = QStringLiteral("mariadb://tessera_cnf@") + admin.mid(admin.indexOf('@') + 1);
    QTemporaryDir home;
    // HOME points at an empty folder, so the first login finds no option file and is refused.
    const ScopedEnvironment homeFolder("HOME", home.path().toLocal8Bit());
    const auto login = [&url] {
        DatabaseConnections connections;
        QSqlQuery query = connections.Run(url, QStringLiteral("SELECT CURRENT_USER()"));
        return query.next() ? query.value(0).toString() : QString();
    };
    // Gives an empty string when the login fails with Access denied. Otherwise it gives the
    // message, so an unexpected success ("no exception") or another error shows in the failure
    // output.
    const auto refusal = [&login] {
        const std::string message = MessageOf([&login] { login(); });
        return message.find("Access denied") != std::string::npos ? std::string() : message;
    };
    EXPECT_EQ(refusal(), "");

    // The password is quoted so its # is not read as a comment. The mysqld section and the file's
    // user key must not change the login, whose user comes from the URL.
    WriteFile(home.filePath(QStringLiteral(".my.cnf")),
              "[mysqld]\npassword=wrong\n[client]\nuser=someone\npassword=\"s3cret #1\"\n");
    EXPECT_EQ(login(), QStringLiteral("tessera_cnf@localhost"));

    // Each login builds a new DatabaseConnections, so it reads the rewritten file. That file's
    // different password is refused, which shows the file is read for each connection.
    WriteFile(home.filePath(QStringLiteral(".my.cnf")), "[client]\npassword=s3cret\n");
    EXPECT_EQ(refusal(), "");
}

// Tessera sets the session's whole sql_mode when it opens a connection,
// whatever the server's own: no ANSI_QUOTES, no NO_BACKSLASH_ESCAPES, no
// PIPES_AS_CONCAT to make the server read a statement otherwise than the
// dialect wrote it.
TEST(MariaDbSession, TheSessionsModeIsTesserasOnceOpened)
{
    const QString admin = qEnvironmentVariable("TESSERA_TEST_MARIADB_ADMIN_URL");
    const QString url = qEnvironmentVariable("TESSERA_TEST_MARIADB_URL");
    if (admin.isEmpty() || url.isEmpty())
        GTEST_SKIP() << "TESSERA_TEST_MARIADB_URL is not set: scripts/test.sh sets it";
    // The sql_mode each new session must report, whatever the server's global mode.
    const QString expected
        = QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION");
    // Returns the error text when the query fails, so the comparison shows why.
    const auto mode = [](const QSqlDatabase &db) {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("SELECT @@SESSION.sql_mode")) && query.next()
            ? query.value(0).toString()
            : query.lastError().text();
    };
    const QString adminName = QStringLiteral("test-mariadb-session-mode");
    {
        QSqlDatabase db
            = OpenDatabase(ResolveDatabaseName(admin), adminName, AccessMode::ReadWrite);
        // Runs once with the server default and once with global modes that would change how
        // quotes, backslashes and || are read. A new session must report the expected mode in
        // both.
        for (const char *global :
             { "DEFAULT", "'ANSI_QUOTES,NO_BACKSLASH_ESCAPES,PIPES_AS_CONCAT,IGNORE_SPACE'" }) {
            SCOPED_TRACE(global);
            QSqlQuery set(db);
            if (!set.exec(QStringLiteral("SET GLOBAL sql_mode = ") + QLatin1String(global))) {
                ADD_FAILURE() << set.lastError().text().toStdString();
                continue;
            }
            DatabaseConnections connections;
            EXPECT_EQ(mode(connections.Database(url)), expected);
            const QString writer = QStringLiteral("test-mariadb-session-writer");
            // A read-write connection opened through OpenDatabase, outside DatabaseConnections,
            // must get the same mode. Its temporary QSqlDatabase is gone before removeDatabase
            // runs.
            EXPECT_EQ(mode(OpenDatabase(ResolveDatabaseName(url), writer, AccessMode::ReadWrite)),
                      expected);
            QSqlDatabase::removeDatabase(writer);
        }
        // Sets the global mode back to the server default, so later sessions open under it.
        QSqlQuery(db).exec(QStringLiteral("SET GLOBAL sql_mode = DEFAULT"));
    }
    QSqlDatabase::removeDatabase(adminName);
}

} // namespace
} // namespace tessera::testing
