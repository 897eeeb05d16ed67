#include <tessera/databaseconnections.h>

#include "databasetestsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <chrono>

namespace tessera::testing {
namespace {

using namespace std::chrono_literals;

// A database of the engine as one kind of login sees it: the owner (on
// PostgreSQL the superuser) or a role that may only read.
enum class Login { Owner, Reader };

struct Target
{
    DatabaseEngine Engine;
    Login Who;
};

void PrintTo(const Target &target, std::ostream *out)
{
    *out << EngineName(target.Engine) << (target.Who == Login::Owner ? "_owner" : "_reader");
}

std::string TargetName(const ::testing::TestParamInfo<Target> &info)
{
    return std::string(EngineName(info.param.Engine))
        + (info.param.Who == Login::Owner ? "Owner" : "Reader");
}

QString ReaderUrl(DatabaseEngine engine)
{
    return qEnvironmentVariable(engine == DatabaseEngine::PostgreSQL
                                    ? "TESSERA_TEST_PGSQL_READER_URL"
                                    : "TESSERA_TEST_MARIADB_READER_URL");
}

// One value of the first row.
QVariant ValueOrNull(DatabaseConnections &connections, const QString &name, const QString &statement)
{
    QSqlQuery query = connections.Run(name, statement);
    return query.next() ? query.value(0) : QVariant();
}

// Statements a query file could bring through an operation template or a
// formula if nothing else stopped them, run on a connection the library
// keeps; each is followed by a look, from the same kept connection or from
// another one, at what it left behind.
struct Aftermath
{
    const char *Name;
    DatabaseEngine Engine;
    const char *Hostile;
    const char *Check; // on a second connection when Elsewhere
    bool Elsewhere;
    const char *Expected;
};

const Aftermath Aftermaths[] = {
    { "set_config_outlives_the_statement", DatabaseEngine::PostgreSQL,
      "SELECT set_config('search_path', 'pg_catalog', false), "
      "set_config('statement_timeout', '1', false)",
      "SELECT current_setting('search_path') || '/' || current_setting('statement_timeout')",
      false, "\"$user\", public/0" },
    { "advisory_lock_stays_held", DatabaseEngine::PostgreSQL, "SELECT pg_advisory_lock(4242)",
      "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'", true, "0" },
    { "large_object_lasts", DatabaseEngine::PostgreSQL, "SELECT lo_from_bytea(0, 'x')",
      "SELECT count(*) FROM pg_largeobject_metadata", false, "0" },
    { "get_lock_stays_held", DatabaseEngine::MariaDB, "SELECT GET_LOCK('tessera_test', 0)",
      "SELECT IS_FREE_LOCK('tessera_test')", true, "1" },
};

class SafeRunsTest : public ::testing::TestWithParam<Target>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        m_database.Drop({ "saferun_items" });
        m_database.Write({ "CREATE TABLE saferun_items (id INTEGER PRIMARY KEY)",
                           "INSERT INTO saferun_items VALUES (1), (2), (3), (4), (5)" });
        m_name = m_database.Name();
        if (GetParam().Who == Login::Reader) {
            m_name = ReaderUrl(GetParam().Engine);
            if (m_name.isEmpty())
                GTEST_SKIP() << "no read-only login: scripts/dbservers.sh makes one";
        }
    }

    TestDatabase m_database { GetParam().Engine };
    QString m_name;
    DatabaseConnections m_connections;
};

TEST_P(SafeRunsTest, AHostileStatementLeavesNothingBehind)
{
    for (const Aftermath &row : Aftermaths) {
        if (row.Engine != GetParam().Engine)
            continue;
        SCOPED_TRACE(row.Name);
        DatabaseConnections other;
        DatabaseConnections &checker = row.Elsewhere ? other : m_connections;
        const QString before = ValueOrNull(checker, m_name, QString::fromUtf8(row.Check)).toString();
        // A read-only login may be refused (lo_from_bytea needs no privilege,
        // but a lock may): what matters is what stays after it.
        try {
            ValueOrNull(m_connections, m_name, QString::fromUtf8(row.Hostile));
        } catch (const Exception &) {
        }
        EXPECT_EQ(ValueOrNull(checker, m_name, QString::fromUtf8(row.Check)).toString(), before);
        EXPECT_EQ(before.toStdString(), row.Expected);
        // And the kept connection runs on as on its first statement.
        EXPECT_EQ(ValueOrNull(m_connections, m_name, "SELECT COUNT(*) FROM saferun_items").toInt(), 5);
    }
}

TEST_P(SafeRunsTest, TheTimeLimitStopsASlowStatement)
{
    m_connections.SetStatementTimeLimit(300ms);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(MessageOf([&] {
                  QSqlQuery query = m_connections.Run(m_name, SlowStatement);
                  // Engines that stream may report it on the first fetch.
                  if (!query.next() && query.lastError().isValid())
                      throw Exception(m_connections.RunErrorText(m_name, query.lastError())
                                          .toStdString());
              }),
              "The time limit of 0.3 seconds was reached: the statement was stopped");
    EXPECT_LT(timer.elapsed(), 20000);
    // The connection is kept and runs the next statement.
    EXPECT_EQ(ValueOrNull(m_connections, m_name, "SELECT COUNT(*) FROM saferun_items").toInt(), 5);
    // Without a limit nothing stops a statement the engine finishes.
    m_connections.SetStatementTimeLimit(0ms);
    EXPECT_EQ(ValueOrNull(m_connections, m_name,
                    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) "
                    "SELECT COUNT(*) FROM c")
                  .toInt(),
              1000);
}

// A grid fetches as the user scrolls: the user's pauses between fetches are
// not the statement's time.
TEST_P(SafeRunsTest, PausesBetweenFetchesDoNotCount)
{
    m_connections.SetStatementTimeLimit(200ms);
    QSqlQuery query = m_connections.RunScrollable(m_name, "SELECT id FROM saferun_items ORDER BY id");
    int rows = 0;
    while (query.next()) {
        ++rows;
        QThread::msleep(120);
    }
    EXPECT_FALSE(query.lastError().isValid()) << query.lastError().text().toStdString();
    EXPECT_EQ(rows, 5);
}

// U+FEFF is a character like any other: bound, it arrives. (Compared on
// the server: Qt's drivers drop it from the start of a text they read.)
TEST_P(SafeRunsTest, EveryCharacterOfABoundTextArrives)
{
    BoundValue text;
    text.Text = "\xEF\xBB\xBF" "ab'c";
    QSqlQuery query = m_connections.Run(
        m_name, QStringLiteral("SELECT CASE WHEN ? = '%1ab''c' THEN 'kept' ELSE 'lost' END")
                    .arg(QChar(0xFEFF)),
        { text });
    ASSERT_TRUE(query.next()) << query.lastError().text().toStdString();
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("kept"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SafeRunsTest,
                         ::testing::Values(Target { DatabaseEngine::SQLite, Login::Owner },
                                           Target { DatabaseEngine::PostgreSQL, Login::Owner },
                                           Target { DatabaseEngine::PostgreSQL, Login::Reader },
                                           Target { DatabaseEngine::MariaDB, Login::Owner },
                                           Target { DatabaseEngine::MariaDB, Login::Reader }),
                         TargetName);

// Tessera sets MariaDB's sql_mode whole: a server whose global mode is one of
// the combinations that switch ANSI_QUOTES on reads "..." as the statement
// check does all the same, and a comment the server may skip is refused, so
// INTO OUTFILE never reaches a server that would write the file.
TEST(MariaDbSession, TheServersModeAndVersionCommentsChangeNothing)
{
    const QString admin = qEnvironmentVariable("TESSERA_TEST_MARIADB_ADMIN_URL");
    if (admin.isEmpty())
        GTEST_SKIP() << "TESSERA_TEST_MARIADB_ADMIN_URL is not set: scripts/test.sh sets it";
    const QString outfile = QStringLiteral("/tmp/tessera-outfile-%1.txt")
                                .arg(QCoreApplication::applicationPid());
    QFile::remove(outfile);
    const QString adminName = QStringLiteral("test-mariadb-admin");
    {
        QSqlDatabase db = OpenDatabase(ResolveDatabaseName(admin), adminName, AccessMode::ReadWrite);
        QSqlQuery set(db);
        for (const char *mode : { "ORACLE", "MSSQL", "POSTGRESQL", "DB2", "MAXDB", "ANSI" }) {
            SCOPED_TRACE(mode);
            ASSERT_TRUE(set.exec(QStringLiteral("SET GLOBAL sql_mode = '%1'").arg(mode)));
            DatabaseConnections connections;
            QSqlQuery quoted = connections.Run(admin, "SELECT \"a\\\"b\"");
            ASSERT_TRUE(quoted.next());
            EXPECT_EQ(quoted.value(0).toString(), QStringLiteral("a\"b"));
            EXPECT_EQ(MessageOf([&] {
                          connections.Run(admin, "SELECT 'x' /*!999999 ' */ INTO OUTFILE '"
                                                     + outfile + "' -- '");
                      }),
                      "Executable comments (/*! */) are not allowed in a statement");
        }
        EXPECT_TRUE(set.exec("SET GLOBAL sql_mode = DEFAULT"));
    }
    QSqlDatabase::removeDatabase(adminName);
    EXPECT_FALSE(QFile::exists(outfile));
}

} // namespace
} // namespace tessera::testing
