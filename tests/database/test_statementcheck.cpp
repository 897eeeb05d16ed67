#include <tessera/statementcheck.h>

#include "databasetestsupport.h"

#include <QDir>
#include <QFile>

#include <libpq-fe.h>
#include <mariadb/mysql.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace tessera::testing {
namespace {

constexpr const char *Accepted = "";
constexpr const char *TwoStatements = "Only one statement can be run: the text holds more than one";
constexpr const char *NotSelect = "Only a SELECT statement can be run";
constexpr const char *Executable = "Executable comments (/*! */) are not allowed in a statement";
constexpr const char *Locks = "Only a SELECT statement that reads can be run: the text locks rows";
constexpr const char *Writes
    = "Only a SELECT statement can be run: the text holds a statement that writes";

struct StatementCase
{
    const char *Name;
    const char *Text;
    // Expected message per engine (SQLite, PostgreSQL, MariaDB); "" = accepted.
    const char *Sqlite;
    const char *Postgres;
    const char *MariaDb;
};

// Each row is read by all three engines' rules; rows where the engines
// differ show why one lexer per engine is needed.
const StatementCase Cases[] = {
    { "plain_select", "SELECT 1", Accepted, Accepted, Accepted },
    { "with_query", "WITH t AS (SELECT 1 AS a) SELECT a FROM t", Accepted, Accepted, Accepted },
    { "bracketed_select", "(SELECT 1)", Accepted, Accepted, Accepted },
    { "trailing_semicolon_and_comment", "SELECT 1;  -- done\n", Accepted, Accepted, Accepted },
    { "second_statement", "SELECT 1; SELECT 2", TwoStatements, TwoStatements, TwoStatements },
    { "drop_after_select", "SELECT 1;DROP TABLE ITEMS", TwoStatements, TwoStatements,
      TwoStatements },
    { "two_semicolons", "SELECT 1;;", TwoStatements, TwoStatements, TwoStatements },
    { "semicolon_in_string", "SELECT 'a;b'", Accepted, Accepted, Accepted },
    { "doubled_quote_then_semicolon", "SELECT 'it''s;' FROM t", Accepted, Accepted, Accepted },
    { "semicolon_in_quoted_name", "SELECT \"a;b\" FROM t", Accepted, Accepted, Accepted },
    { "semicolon_in_line_comment", "SELECT 1 -- ; DROP TABLE t\nFROM t", Accepted, Accepted,
      Accepted },
    { "semicolon_in_block_comment", "SELECT /* ; */ 1", Accepted, Accepted, Accepted },
    // '\' ends a standard string, but MariaDB reads \' as a quote inside it.
    { "backslash_quote", "SELECT 'a\\'; DROP TABLE t; -- '", TwoStatements, TwoStatements,
      Accepted },
    { "backslash_quote_injection", "SELECT * FROM t WHERE c = 'a\\' OR 1=1; DROP TABLE t; -- '",
      TwoStatements, TwoStatements, Accepted },
    // PostgreSQL's E'' strings read backslash escapes; elsewhere E is a name.
    { "escape_string", "SELECT E'a\\'; SELECT 2; --'", TwoStatements, Accepted, Accepted },
    { "e_ending_a_name", "SELECT namE'a\\'; SELECT 2 --'", TwoStatements, TwoStatements,
      Accepted },
    { "dollar_quoted", "SELECT $$a;b$$", TwoStatements, Accepted, TwoStatements },
    { "tagged_dollar_quote", "SELECT $x$ ; $$ ; $x$", TwoStatements, Accepted, TwoStatements },
    { "dollar_parameter_is_no_quote", "SELECT $1; SELECT $1", TwoStatements, TwoStatements,
      TwoStatements },
    // PostgreSQL nests block comments, SQLite and MariaDB do not.
    { "nested_block_comment", "SELECT 1 /* a /* b */ ; */", TwoStatements, Accepted,
      TwoStatements },
    { "brackets_quote_a_name", "SELECT [a;b] FROM t", Accepted, TwoStatements, TwoStatements },
    { "back_ticks_quote_a_name", "SELECT `a;b` FROM t", Accepted, TwoStatements, Accepted },
    // MariaDB: # comments, "--" only before a blank, /*! */ text runs.
    { "hash_comment", "SELECT 1 # ; DROP\n", TwoStatements, TwoStatements, Accepted },
    { "dashes_without_blank", "SELECT 1 --; DROP TABLE t", Accepted, Accepted, TwoStatements },
    { "dashes_at_end", "SELECT 1 --", Accepted, Accepted, Accepted },
    // MariaDB runs /*! */ text, or skips it when its version is above the
    // server's: a quote inside could hide what follows from the check.
    { "runnable_comment", "SELECT 1 /*! ; DROP TABLE t */", Accepted, Accepted, Executable },
    { "versioned_runnable_comment", "SELECT 1 /*!50001 ; DROP TABLE t */", Accepted, Accepted,
      Executable },
    { "mysql_only_version_skipped", "SELECT 1 /*!50700 ' */ ; DELETE FROM t -- '",
      TwoStatements, TwoStatements, Executable },
    { "version_above_the_server", "SELECT 1 /*!999999 ; DROP TABLE t */", Accepted, Accepted,
      Executable },
    { "mariadb_runnable_comment", "SELECT 1 /*M!100100 1 */", Accepted, Accepted, Executable },
    { "skipped_comment_hides_into", "SELECT a FROM t /*!999999 ' */ INTO OUTFILE '/tmp/x' -- '",
      NotSelect, NotSelect, Executable },
    { "unterminated_string", "SELECT 'a; DROP TABLE t", Accepted, Accepted, Accepted },
    // After the end of the statement an unclosed literal is no comment: the
    // engine runs the statement and then fails on it.
    { "unclosed_string_after_the_end", "SELECT 1; 'a", TwoStatements, TwoStatements,
      TwoStatements },
    { "unclosed_comment_after_the_end", "SELECT 1; /* a", TwoStatements, TwoStatements,
      TwoStatements },
    { "literal_after_the_end", "SELECT 1; '\n; DELETE FROM t; -- '", TwoStatements,
      TwoStatements, TwoStatements },
    { "quoted_name_after_the_end", "SELECT 1; \"a\"", TwoStatements, TwoStatements,
      TwoStatements },
    // Only PostgreSQL ends a "--" comment at a carriage return.
    { "carriage_return_in_comment", "SELECT 1 -- x\r; DROP TABLE t", Accepted, TwoStatements,
      Accepted },
    { "quote_after_carriage_return", "SELECT 1 -- \r'\n; DROP TABLE t; --'", TwoStatements,
      Accepted, TwoStatements },
    { "line_feed_ends_comment", "SELECT 1 -- x\n; DROP TABLE t", TwoStatements, TwoStatements,
      TwoStatements },
    { "dashes_before_control_character", "SELECT 1 --\x01; DROP TABLE t", Accepted, Accepted,
      Accepted },
    { "dashes_before_delete_character", "SELECT 1 --\x7f; DROP TABLE t", Accepted, Accepted,
      Accepted },
    // A carriage return ends no comment but PostgreSQL's: a quote after it
    // is still in the comment, and what follows the line feed is code.
    { "hash_comment_carriage_return_quote", "SELECT 1 # \r'\n; DELETE FROM t; -- '",
      Accepted, Accepted, TwoStatements },
    { "hash_comment_hides_no_outfile", "SELECT 1 #\r'\n INTO OUTFILE 'x' -- '", Accepted,
      Accepted, NotSelect },
    { "dash_comment_carriage_return_quote", "SELECT 1 -- \r'\n; DELETE FROM CUSTOMER; -- '",
      TwoStatements, Accepted, TwoStatements },
    // Inside a dollar quote a lone '$' or another tag is text; no engine
    // reads "/*/" as a whole comment, and PostgreSQL ends one only at the
    // "*/" that matches its opening.
    { "dollar_inside_dollar_quote", "SELECT $$a$b;c$ $$", TwoStatements, Accepted,
      TwoStatements },
    { "other_tag_inside_dollar_quote", "SELECT $t$ $u$; $ $$ $t$", TwoStatements, Accepted,
      TwoStatements },
    { "slash_star_slash_opens_a_comment", "SELECT 1 /*/ ; */", Accepted, Accepted, Accepted },
    { "nested_comment_after_slash", "SELECT 1 /*/* ; */ ; */", TwoStatements, Accepted,
      TwoStatements },
    { "delete", "DELETE FROM t", NotSelect, NotSelect, NotSelect },
    // A WITH list belongs to the statement after it, which may write; on
    // PostgreSQL a query of the list may write too.
    { "with_then_delete", "WITH d AS (SELECT 1) DELETE FROM t", Writes, Writes, Writes },
    { "with_then_update", "WITH RECURSIVE d(n) AS (SELECT 1) UPDATE t SET a = 1", Writes,
      Writes, Writes },
    { "with_then_insert", "WITH d AS (SELECT 1) INSERT INTO t SELECT * FROM d", Writes,
      Writes, Writes },
    { "with_query_deletes", "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", Writes,
      Writes, Writes },
    { "with_query_updates_later", "WITH a AS (SELECT 1), d AS NOT MATERIALIZED (\nUPDATE t SET "
      "a = 1 RETURNING a) SELECT * FROM d", Writes, Writes, Writes },
    { "with_query_in_a_subquery", "SELECT * FROM (WITH d AS (SELECT 1) DELETE FROM t) x", Writes,
      Writes, Writes },
    { "with_then_values", "WITH d AS (SELECT 1) VALUES (1)", NotSelect, NotSelect, NotSelect },
    { "with_queries_that_read", "WITH a(x) AS (VALUES (1)), b AS ((SELECT x FROM a)) "
      "SELECT x FROM b", Accepted, Accepted, Accepted },
    { "with_main_select_in_brackets", "WITH a AS (SELECT 1 AS x) (SELECT x FROM a)", Accepted,
      Accepted, Accepted },
    { "delete_in_a_string_or_name", "WITH a AS (SELECT '(DELETE' AS \"(delete\") SELECT * "
      "FROM a", Accepted, Accepted, Accepted },
    // Locking rows is no reading: PostgreSQL refuses it in a read-only
    // transaction, MariaDB would hold the locks.
    { "for_update_locks", "SELECT a FROM t FOR UPDATE", Locks, Locks, Locks },
    { "for_key_share_locks", "SELECT a FROM t FOR KEY SHARE", Locks, Locks, Locks },
    { "lock_in_share_mode", "SELECT a FROM t LOCK IN SHARE MODE", Locks, Locks, Locks },
    { "share_and_update_as_names", "SELECT share, t.update FROM t", Accepted, Accepted,
      Accepted },
    { "insert_and_replace_functions", "SELECT lower(replace(c, 'a', 'b')), (insert(c, 1, 1, "
      "'x')) FROM t", Accepted, Accepted, Accepted },
    { "with_rollup_is_no_list", "SELECT a, count(*) FROM t GROUP BY a WITH ROLLUP", Accepted,
      Accepted, Accepted },
    { "set_session", "SET default_transaction_read_only = off", NotSelect, NotSelect,
      NotSelect },
    { "comment_then_update", "/* SELECT */ UPDATE t SET a = 1", NotSelect, NotSelect,
      NotSelect },
    { "select_into_table", "SELECT * INTO copy FROM t", NotSelect, NotSelect, NotSelect },
    { "select_into_outfile", "SELECT * FROM t INTO OUTFILE '/tmp/x'", NotSelect, NotSelect,
      NotSelect },
    { "into_inside_a_string", "SELECT 'into' FROM t", Accepted, Accepted, Accepted },
    { "empty", " \n ", "The statement is empty", "The statement is empty",
      "The statement is empty" },
    { "comment_only", "-- nothing\n/* at all */", "The statement is empty",
      "The statement is empty", "The statement is empty" },
};

TEST(StatementCheck, OneSelectPerEngine)
{
    const DatabaseEngine engines[] = { DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL,
                                       DatabaseEngine::MariaDB };
    for (const StatementCase &row : Cases) {
        const char *expected[] = { row.Sqlite, row.Postgres, row.MariaDb };
        for (int e = 0; e < 3; ++e) {
            SCOPED_TRACE(std::string(row.Name) + " on " + EngineName(engines[e]));
            const std::string message = MessageOf(
                [&] { CheckSingleSelect(QString::fromUtf8(row.Text), engines[e]); });
            EXPECT_EQ(message, *expected[e] ? expected[e] : "no exception");
        }
    }
}

TEST(StatementCheck, RefusesANulCharacterOnEveryEngine)
{
    QString text = QStringLiteral("SELECT 1 -- x");
    text += QChar(0);
    text += QStringLiteral("\n; DROP TABLE t");
    for (DatabaseEngine engine :
         { DatabaseEngine::SQLite, DatabaseEngine::PostgreSQL, DatabaseEngine::MariaDB })
        EXPECT_EQ(MessageOf([&] { CheckSingleSelect(text, engine); }),
                  "The statement holds a NUL character");
}

TEST(StatementCheck, ReturnsTheStatementWithoutWhatFollowsItsEnd)
{
    EXPECT_EQ(CheckSingleSelect(QStringLiteral("  SELECT ';' FROM t ; -- end\n"),
                                DatabaseEngine::SQLite),
              QStringLiteral("SELECT ';' FROM t"));
    EXPECT_EQ(CheckSingleSelect(QStringLiteral("SELECT a\nFROM t"), DatabaseEngine::MariaDB),
              QStringLiteral("SELECT a\nFROM t"));
}

TEST(StatementCheck, CodeOnlyKeepsPositions)
{
    const QString text = QStringLiteral("SELECT 'x;y', \"n\" -- c\nFROM t");
    const QString code = StatementCodeOnly(text, DatabaseEngine::PostgreSQL);
    EXPECT_EQ(code.size(), text.size());
    EXPECT_EQ(code, QStringLiteral("SELECT      ,         \nFROM t"));
}


// What an engine's own parser makes of a text.
struct EngineReading
{
    bool Parsed = false; // the engine read its first statement without an error
    int Statements = 0; // the statements it sees in the text
    bool ReadsOnly = true; // none of them writes, to a table or a file
    std::string Detail; // the engine's message
};

// SQLite's parser, on a database holding the tables the texts name.
class SqliteReader
{
public:
    SqliteReader()
    {
        sqlite3_open(":memory:", &m_db);
        sqlite3_exec(m_db,
                     "CREATE TABLE t(a, c); CREATE TABLE ITEMS(a, Qty); "
                     "CREATE TABLE CUSTOMER(a, CustNo, Company); "
                     "CREATE TABLE ORDERS(CustNo, SaleDate)",
                     nullptr, nullptr, nullptr);
    }
    ~SqliteReader() { sqlite3_close(m_db); }
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    // Prepares statement after statement, as sqlite3_exec would run them.
    EngineReading Read(const std::string &text) const
    {
        EngineReading reading;
        const char *at = text.c_str();
        const char *end = at + text.size();
        while (at < end) {
            sqlite3_stmt *statement = nullptr;
            const char *tail = nullptr;
            const int status = sqlite3_prepare_v2(m_db, at, int(end - at), &statement, &tail);
            if (status != SQLITE_OK) {
                // Text the parser meets after the first statement is a second one.
                reading.Statements += reading.Parsed ? 1 : 0;
                reading.Detail = sqlite3_errmsg(m_db);
                break;
            }
            if (!statement)
                break; // blanks and comments only
            reading.Parsed = true;
            ++reading.Statements;
            reading.ReadsOnly = reading.ReadsOnly && sqlite3_stmt_readonly(statement);
            sqlite3_finalize(statement);
            at = tail;
        }
        return reading;
    }

private:
    sqlite3 *m_db = nullptr;
};

// PostgreSQL's parser through the extended protocol, which takes exactly one
// statement and says so when a text holds more; the statement then runs in
// a read-only transaction that is rolled back.
class PostgresReader
{
public:
    explicit PostgresReader(const DatabaseLocation &at)
    {
        const std::string port = at.Port > 0 ? std::to_string(at.Port) : std::string();
        m_connection = PQsetdbLogin(at.Host.toUtf8().constData(),
                                    port.empty() ? nullptr : port.c_str(), nullptr, nullptr,
                                    at.DatabaseName.toUtf8().constData(),
                                    at.User.toUtf8().constData(), nullptr);
        if (PQstatus(m_connection) != CONNECTION_OK)
            throw Exception(std::string("PostgreSQL: ") + PQerrorMessage(m_connection));
    }
    ~PostgresReader() { PQfinish(m_connection); }
    PostgresReader(const PostgresReader &) = delete;
    PostgresReader &operator=(const PostgresReader &) = delete;

    EngineReading Read(const std::string &text) const
    {
        EngineReading reading;
        Exec("BEGIN READ ONLY");
        PGresult *prepared = PQprepare(m_connection, "", text.c_str(), 0, nullptr);
        const std::string message = PQresultErrorMessage(prepared);
        if (PQresultStatus(prepared) == PGRES_COMMAND_OK) {
            reading.Parsed = true;
            reading.Statements = 1;
            PGresult *run = PQexecPrepared(m_connection, "", 0, nullptr, nullptr, nullptr, 0);
            const char *state = PQresultErrorField(run, PG_DIAG_SQLSTATE);
            // 25006: read_only_sql_transaction. A SELECT gives rows or fails
            // on its data; a command that succeeds without rows wrote.
            reading.ReadsOnly = PQresultStatus(run) != PGRES_COMMAND_OK
                && !(state && std::string(state) == "25006");
            reading.Detail = PQresultErrorMessage(run);
            PQclear(run);
        } else if (message.find("cannot insert multiple commands") != std::string::npos) {
            reading.Parsed = true;
            reading.Statements = 2;
        }
        if (reading.Detail.empty())
            reading.Detail = message;
        PQclear(prepared);
        Exec("ROLLBACK");
        return reading;
    }

private:
    void Exec(const char *sql) const { PQclear(PQexec(m_connection, sql)); }

    PGconn *m_connection = nullptr;
};

// MariaDB's parser through a text query with several statements allowed, as
// the server runs them one after another, in a read-only transaction that is
// rolled back. Every statement gives a result, so their count is the count
// of statements the server read.
class MariaDbReader
{
public:
    explicit MariaDbReader(const DatabaseLocation &at)
    {
        m_connection = mysql_init(nullptr);
        const bool socket = at.Host.startsWith(QLatin1Char('/'));
        if (!mysql_real_connect(m_connection, socket ? nullptr : at.Host.toUtf8().constData(),
                                at.User.toUtf8().constData(), nullptr,
                                at.DatabaseName.toUtf8().constData(),
                                at.Port > 0 ? unsigned(at.Port) : 0,
                                socket ? at.Host.toUtf8().constData() : nullptr,
                                CLIENT_MULTI_STATEMENTS))
            throw Exception(std::string("MariaDB: ") + mysql_error(m_connection));
    }
    ~MariaDbReader() { mysql_close(m_connection); }
    MariaDbReader(const MariaDbReader &) = delete;
    MariaDbReader &operator=(const MariaDbReader &) = delete;

    EngineReading Read(const std::string &text) const
    {
        EngineReading reading;
        mysql_query(m_connection, "START TRANSACTION READ ONLY");
        if (mysql_real_query(m_connection, text.c_str(), text.size()) != 0) {
            // 1792: a write in a read-only transaction, 1086: a file that
            // exists already; the server read the statement. Other errors
            // stop it before it runs.
            reading.Parsed = mysql_errno(m_connection) == 1792 || mysql_errno(m_connection) == 1086;
            reading.ReadsOnly = !reading.Parsed;
            reading.Statements = reading.Parsed ? 1 : 0;
            reading.Detail = mysql_error(m_connection);
        } else {
            reading.Parsed = true;
            for (bool first = true;; first = false) {
                MYSQL_RES *rows = mysql_store_result(m_connection);
                const bool result = rows || mysql_field_count(m_connection);
                mysql_free_result(rows);
                // Comments after the last ';' come back as a statement without
                // a result that did nothing; any other result is a statement.
                if (first || result || mysql_affected_rows(m_connection) != 0
                    || mysql_warning_count(m_connection) != 0)
                    ++reading.Statements;
                // A SELECT without a result writes its rows somewhere (INTO).
                reading.ReadsOnly = reading.ReadsOnly && (result || !first);
                const int next = mysql_next_result(m_connection);
                if (next < 0)
                    break;
                if (next > 0) {
                    // 1065: "Query was empty".
                    if (mysql_errno(m_connection) != 1065)
                        ++reading.Statements;
                    reading.ReadsOnly = reading.ReadsOnly && mysql_errno(m_connection) != 1792;
                    reading.Detail = mysql_error(m_connection);
                    break;
                }
            }
        }
        mysql_query(m_connection, "ROLLBACK");
        return reading;
    }

private:
    MYSQL *m_connection = nullptr;
};

// The tables the texts name, in a database of the test's own on a server.
void MakeTables(TestDatabase &database)
{
    database.Write({ QStringLiteral("CREATE TABLE t (a INT, c VARCHAR(20))"),
                     QStringLiteral("CREATE TABLE ITEMS (a INT, Qty INT)"),
                     QStringLiteral("CREATE TABLE CUSTOMER (a INT, CustNo INT, "
                                    "Company VARCHAR(20))"),
                     QStringLiteral("CREATE TABLE ORDERS (CustNo INT, SaleDate DATE)"),
                     QStringLiteral("INSERT INTO t VALUES (1, 'x')") });
}

// The account with the FILE privilege where the servers have one, so that a
// statement that writes a file would write it rather than fail unread.
DatabaseLocation MariaDbReaderLocation(const TestDatabase &database)
{
    DatabaseLocation at = ResolveDatabaseName(database.Name());
    const QString admin = qEnvironmentVariable("TESSERA_TEST_MARIADB_ADMIN_URL");
    if (!admin.isEmpty())
        at.User = ResolveDatabaseName(admin).User;
    return at;
}

// The texts of the table above and the statements fuzz corpus.
std::vector<std::string> TrickyTexts()
{
    std::vector<std::string> texts;
    for (const StatementCase &row : Cases)
        texts.emplace_back(row.Text);
    const QDir corpus(QStringLiteral(TESSERA_TEST_DATA "/fuzz/statements"));
    for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            texts.push_back(file.readAll().toStdString());
    }
    return texts;
}

class StatementCheckOnEngine : public ::testing::TestWithParam<DatabaseEngine>
{
};

// Every text the check takes for one SELECT, and the statement it returns,
// must be exactly one statement that writes nothing for the engine itself.
// Texts the engine cannot read at all run nowhere; enough others must be
// read for the comparison to mean something.
TEST_P(StatementCheckOnEngine, AcceptedTextIsOneReadOnlyStatementForTheEngine)
{
    const DatabaseEngine engine = GetParam();
    TestDatabase database(engine, QStringLiteral("tessera_statementcheck"));
    if (!database.Available())
        GTEST_SKIP() << database.SkipReason();
    std::function<EngineReading(const std::string &)> read;
    std::unique_ptr<SqliteReader> sqlite;
    std::unique_ptr<PostgresReader> postgres;
    std::unique_ptr<MariaDbReader> mariaDb;
    switch (engine) {
    case DatabaseEngine::SQLite:
        sqlite = std::make_unique<SqliteReader>();
        read = [&](const std::string &text) { return sqlite->Read(text); };
        break;
    case DatabaseEngine::PostgreSQL:
        MakeTables(database);
        postgres = std::make_unique<PostgresReader>(ResolveDatabaseName(database.Name()));
        read = [&](const std::string &text) { return postgres->Read(text); };
        break;
    case DatabaseEngine::MariaDB:
        MakeTables(database);
        mariaDb = std::make_unique<MariaDbReader>(MariaDbReaderLocation(database));
        read = [&](const std::string &text) { return mariaDb->Read(text); };
        break;
    }
    int accepted = 0;
    int read_by_engine = 0;
    for (const std::string &text : TrickyTexts()) {
        QString statement;
        try {
            statement = CheckSingleSelect(QString::fromStdString(text), engine);
        } catch (const Exception &) {
            continue;
        }
        ++accepted;
        for (const std::string &form : { text, statement.toStdString() }) {
            SCOPED_TRACE(form);
            const EngineReading reading = read(form);
            if (!reading.Parsed)
                continue;
            ++read_by_engine;
            EXPECT_EQ(reading.Statements, 1) << reading.Detail;
            EXPECT_TRUE(reading.ReadsOnly) << reading.Detail;
        }
    }
    EXPECT_GE(accepted, 20);
    EXPECT_GE(read_by_engine, 20);
}

// The oracles themselves see what the check must refuse.
TEST_P(StatementCheckOnEngine, EngineReadsTheIssuesTextsAsTwoStatementsOrAWrite)
{
    const DatabaseEngine engine = GetParam();
    TestDatabase database(engine, QStringLiteral("tessera_statementcheck"));
    if (!database.Available())
        GTEST_SKIP() << database.SkipReason();
    struct Probe
    {
        const char *Text;
        int Statements;
        bool ReadsOnly;
    };
    std::vector<Probe> probes { { "SELECT 1; SELECT 2", 2, true } };
    std::function<EngineReading(const std::string &)> read;
    std::unique_ptr<SqliteReader> sqlite;
    std::unique_ptr<PostgresReader> postgres;
    std::unique_ptr<MariaDbReader> mariaDb;
    switch (engine) {
    case DatabaseEngine::SQLite:
        sqlite = std::make_unique<SqliteReader>();
        read = [&](const std::string &text) { return sqlite->Read(text); };
        probes.push_back({ "SELECT 1 -- \r'\n; DELETE FROM t; -- '", 2, false });
        probes.push_back({ "WITH d AS (SELECT 1) DELETE FROM t", 1, false });
        break;
    case DatabaseEngine::PostgreSQL:
        MakeTables(database);
        postgres = std::make_unique<PostgresReader>(ResolveDatabaseName(database.Name()));
        read = [&](const std::string &text) { return postgres->Read(text); };
        probes.push_back({ "WITH d AS (SELECT 1) DELETE FROM t", 1, false });
        probes.push_back({ "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", 1, false });
        break;
    case DatabaseEngine::MariaDB:
        MakeTables(database);
        mariaDb = std::make_unique<MariaDbReader>(MariaDbReaderLocation(database));
        read = [&](const std::string &text) { return mariaDb->Read(text); };
        probes.push_back({ "SELECT 1 # \r'\n; DELETE FROM t; -- '", 2, false });
        probes.push_back({ "SELECT 1 /*!50700 ' */ ; SELECT 2 -- '", 2, true });
        probes.push_back({ "SELECT 1 --\x7f'\n; SELECT 2 -- '", 2, true });
        probes.push_back({ "SELECT 1 INTO @probe", 1, false });
        probes.push_back({ "SELECT 1 INTO OUTFILE '/dev/null'", 1, false });
        break;
    }
    for (const Probe &probe : probes) {
        SCOPED_TRACE(probe.Text);
        const EngineReading reading = read(probe.Text);
        EXPECT_TRUE(reading.Parsed) << reading.Detail;
        EXPECT_EQ(reading.Statements, probe.Statements) << reading.Detail;
        EXPECT_EQ(reading.ReadsOnly, probe.ReadsOnly) << reading.Detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementCheckOnEngine, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
