// Long runs: a statement stopped from another thread stops on the server, and
// a kept connection comes back after the server restarts.
#include <tessera/databaseconnections.h>

#include "databasetestsupport.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <future>
#include <thread>

namespace tessera::testing {
namespace {

using namespace std::chrono_literals;

// A count over a thousand million combinations: far longer than any test
// waits, on every engine.
constexpr const char *SlowStatement
    = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) "
      "SELECT COUNT(*) FROM c a, c b, c d";

QVariant Value(DatabaseConnections &connections, const QString &name, const QString &statement)
{
    QSqlQuery query = connections.Run(name, statement);
    if (!query.next() && query.lastError().isValid())
        throw Exception(connections.RunErrorText(name, query.lastError()).toStdString());
    return query.value(0);
}

// The server's own number of the session, as its list of statements shows it.
QString SessionIdStatement(DatabaseEngine engine)
{
    switch (engine) {
    case DatabaseEngine::PostgreSQL:
        return QStringLiteral("SELECT pg_backend_pid()");
    case DatabaseEngine::MariaDB:
        return QStringLiteral("SELECT CONNECTION_ID()");
    case DatabaseEngine::SQLite:
        break;
    }
    return QStringLiteral("SELECT 0");
}

// Whether the server lists a statement running in the session.
bool ServerRuns(DatabaseConnections &observer, const QString &name, DatabaseEngine engine,
                qint64 session)
{
    const QString statement = engine == DatabaseEngine::PostgreSQL
        ? QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1 AND state = 'active'")
        : QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                         "WHERE ID = %1 AND COMMAND <> 'Sleep'");
    return Value(observer, name, statement.arg(session)).toInt() > 0;
}

// What a worker thread saw of a slow statement run on connections of its own.
struct WorkerRun
{
    std::string Message; // of the slow statement
    int Afterwards = 0; // the next statement's result on the same connection
};

// Runs the slow statement on a thread with its own connections, as a
// program's worker does (Qt SQL connections belong to one thread), then
// another statement on the same kept connection; hands over the canceller
// and the session's number once connected. The next statement waits for
// the go-ahead, when one is given.
class SlowWorker
{
public:
    SlowWorker(const QString &name, DatabaseEngine engine,
               std::shared_future<void> goAhead = {})
    {
        std::promise<void> ready;
        std::future<void> started = ready.get_future();
        m_thread = std::thread([this, name, engine, &ready, goAhead] {
            DatabaseConnections connections;
            try {
                m_session = Value(connections, name, SessionIdStatement(engine)).toLongLong();
                m_canceller = connections.Canceller(name);
            } catch (const Exception &error) {
                m_run.Message = "connecting: " + error.Message();
            }
            ready.set_value();
            if (!m_canceller)
                return;
            m_run.Message = MessageOf([&] { Value(connections, name, SlowStatement); });
            if (goAhead.valid())
                goAhead.wait();
            try {
                m_run.Afterwards = Value(connections, name, "SELECT COUNT(*) FROM longrun_items").toInt();
            } catch (const Exception &error) {
                m_run.Message += " / then: " + error.Message();
            }
        });
        started.wait();
    }
    ~SlowWorker() { Join(); }

    const WorkerRun &Join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_run;
    }

    std::shared_ptr<RunCanceller> Canceller() const { return m_canceller; }
    qint64 Session() const { return m_session; }

private:
    std::thread m_thread;
    std::shared_ptr<RunCanceller> m_canceller;
    qint64 m_session = 0;
    WorkerRun m_run;
};

class LongRunsTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        m_database.Drop({ "longrun_items" });
        m_database.Write({ "CREATE TABLE longrun_items (id INTEGER PRIMARY KEY)",
                           "INSERT INTO longrun_items VALUES (1), (2), (3), (4), (5)" });
        m_name = m_database.Name();
    }

    bool IsServer() const { return GetParam() != DatabaseEngine::SQLite; }

    TestDatabase m_database { GetParam() };
    QString m_name;
};

TEST_P(LongRunsTest, CancelStopsTheStatementOnTheServer)
{
    DatabaseConnections observer;
    SlowWorker worker(m_name, GetParam());
    ASSERT_TRUE(worker.Canceller()) << worker.Join().Message;
    bool running = true;
    if (IsServer())
        running = Eventually([&] { return ServerRuns(observer, m_name, GetParam(), worker.Session()); });
    else
        QThread::msleep(300);
    QElapsedTimer timer;
    timer.start();
    worker.Canceller()->Cancel();
    const WorkerRun &run = worker.Join();
    EXPECT_TRUE(running) << "the statement never showed in the server's list";
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(run.Message, "The statement was stopped");
    // The kept connection runs the next statement as before.
    EXPECT_EQ(run.Afterwards, 5);
    // The server lists the statement no longer (its session may take a
    // moment to go once the worker closed it).
    if (IsServer()) {
        EXPECT_TRUE(Eventually([&] { return !ServerRuns(observer, m_name, GetParam(), worker.Session()); }));
    }
}

TEST_P(LongRunsTest, ACancelWithNothingRunningStopsNoLaterStatement)
{
    DatabaseConnections connections;
    EXPECT_EQ(Value(connections, m_name, "SELECT COUNT(*) FROM longrun_items").toInt(), 5);
    connections.Canceller(m_name)->Cancel();
    EXPECT_EQ(Value(connections, m_name, "SELECT COUNT(*) FROM longrun_items").toInt(), 5);
}

// The suite's own servers, restarted: every session they had ends.
void RestartServers()
{
    const QByteArray command = qgetenv("TESSERA_TEST_RESTART_SERVERS");
    ASSERT_FALSE(command.isEmpty());
    ASSERT_EQ(std::system((command + " >/dev/null").constData()), 0);
}

class ServerRestartTest : public LongRunsTest
{
protected:
    void SetUp() override
    {
        LongRunsTest::SetUp();
        if (!IsSkipped() && qEnvironmentVariableIsEmpty("TESSERA_TEST_RESTART_SERVERS"))
            GTEST_SKIP() << "TESSERA_TEST_RESTART_SERVERS is not set: scripts/dbservers.sh sets it";
    }
};

TEST_P(ServerRestartTest, AKeptConnectionRunsTheNextStatementAfterARestart)
{
    DatabaseConnections connections;
    EXPECT_EQ(Value(connections, m_name, "SELECT COUNT(*) FROM longrun_items").toInt(), 5);
    const auto canceller = connections.Canceller(m_name);
    RestartServers();
    // Found broken before the statement was sent: opened again, and it runs.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Value(connections, m_name, "SELECT COUNT(*) FROM longrun_items").toInt(), 5);
    EXPECT_FALSE(connections.IsBroken(m_name));
    // The canceller follows the connection to its new session.
    EXPECT_EQ(connections.Canceller(m_name), canceller);
}

TEST_P(ServerRestartTest, AStatementCutOffByARestartSaysWhyAndTheNextOneRuns)
{
    DatabaseConnections observer;
    std::promise<void> restarted;
    SlowWorker worker(m_name, GetParam(), restarted.get_future().share());
    if (!worker.Canceller())
        restarted.set_value();
    ASSERT_TRUE(worker.Canceller()) << worker.Join().Message;
    const bool running = Eventually([&] { return ServerRuns(observer, m_name, GetParam(), worker.Session()); });
    RestartServers();
    restarted.set_value();
    ASSERT_TRUE(running);
    const WorkerRun &run = worker.Join();
    // The engine's own words, never an empty message.
    EXPECT_FALSE(run.Message.empty());
    EXPECT_NE(run.Message, "no exception");
    EXPECT_NE(run.Message, "The statement was stopped");
    EXPECT_EQ(run.Message.find("/ then:"), std::string::npos) << run.Message;
    EXPECT_EQ(run.Afterwards, 5);
}

INSTANTIATE_TEST_SUITE_P(Engines, LongRunsTest, TESSERA_ALL_ENGINES, EngineParamName);
INSTANTIATE_TEST_SUITE_P(Servers, ServerRestartTest,
                         ::testing::Values(DatabaseEngine::PostgreSQL, DatabaseEngine::MariaDB),
                         EngineParamName);

} // namespace
} // namespace tessera::testing
