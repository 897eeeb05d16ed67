#include <tessera/resultgridmodel.h>

#include "databasetestsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tessera::testing {
namespace {

class ResultGridModelTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        m_database.Drop({ "dbtest_numbers" });
        m_database.Write({ "CREATE TABLE dbtest_numbers (n INTEGER PRIMARY KEY, label VARCHAR(10))" });
        QStringList rows;
        for (int n = 1; n <= RowCount; ++n)
            rows << QStringLiteral("(%1, 'n%1')").arg(n);
        m_database.Write({ "INSERT INTO dbtest_numbers VALUES " + rows.join(", ") });
    }

    static constexpr int RowCount = 2000;
    TestDatabase m_database{ GetParam() };
    std::shared_ptr<DatabaseConnections> m_connections = std::make_shared<DatabaseConnections>();
};

TEST_P(ResultGridModelTest, ColumnTitlesAreSetByPosition)
{
    ResultGridModel model(m_connections);
    model.Open(m_database.Name(), { "SELECT n, label", "FROM dbtest_numbers", "ORDER BY n" });
    ASSERT_TRUE(model.WaitForRows());
    ASSERT_TRUE(model.IsOpen()) << model.lastError().text().toStdString();
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.ColumnTitle(1), QStringLiteral("label"));
    model.SetColumnTitle(0, QStringLiteral("Number"));
    model.SetColumnTitle(1, QStringLiteral("Nom de l'article"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nom de l'article"));
    EXPECT_FALSE(model.SetColumnTitle(2, QStringLiteral("x")));
    EXPECT_EQ(model.ColumnTitle(1), QStringLiteral("Nom de l'article"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("n1"));

    // Titles given to Open name the columns they reach; the rest keep their names.
    model.Open(m_database.Name(), { "SELECT n, label FROM dbtest_numbers" }, {}, { "Number" });
    ASSERT_TRUE(model.WaitForRows());
    EXPECT_EQ(model.ColumnTitle(0), QStringLiteral("Number"));
    EXPECT_EQ(model.ColumnTitle(1), QStringLiteral("label"));
}

TEST_P(ResultGridModelTest, FailedOpenLeavesTheModelEmpty)
{
    ResultGridModel model(m_connections);
    model.Open(m_database.Name(), { "SELECT n FROM dbtest_numbers" });
    ASSERT_TRUE(model.WaitForRows());
    QStringList failures;
    QObject::connect(&model, &ResultGridModel::RunFailed,
                     [&](const QString &message) { failures.append(message); });
    // The engine's refusal comes from the worker, after Open returned.
    model.Open(m_database.Name(), { "SELECT nope FROM dbtest_numbers" });
    ASSERT_TRUE(model.WaitForRows());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(), model.lastError().text());
    EXPECT_EQ(model.lastError().type(), QSqlError::StatementError);
    EXPECT_TRUE(model.lastError().text().contains(QStringLiteral("nope")))
        << model.lastError().text().toStdString();
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

// What keeps Open from starting is told by its result and lastError(), as
// a Qt model on SQL tells it, never thrown through the caller's slot.
TEST_P(ResultGridModelTest, AnOpenThatCannotStartSaysWhyInLastError)
{
    struct Case
    {
        const char *name;
        bool connections;
        QString database;
        QStringList lines;
        QSqlError::ErrorType type;
        QString message;
    };
    const std::vector<Case> cases = {
        { "two statements", true, m_database.Name(), { "SELECT 1;", "DELETE FROM x" },
          QSqlError::StatementError,
          QStringLiteral("Only one statement can be run: the text holds more than one") },
        { "unknown name", true, QStringLiteral("NO_SUCH_DATABASE_ANYWHERE"), { "SELECT 1" },
          QSqlError::ConnectionError, QStringLiteral("Database NO_SUCH_DATABASE_ANYWHERE not found") },
        { "no connections", false, m_database.Name(), { "SELECT 1" }, QSqlError::ConnectionError,
          QStringLiteral("A result grid model needs the database connections") },
    };
    for (const Case &c : cases) {
        ResultGridModel model(c.connections ? m_connections : nullptr);
        EXPECT_FALSE(model.Open(c.database, c.lines)) << c.name;
        EXPECT_EQ(model.lastError().type(), c.type) << c.name;
        EXPECT_TRUE(model.lastError().text().startsWith(c.message))
            << c.name << ": " << model.lastError().text().toStdString();
        EXPECT_FALSE(model.IsRunning()) << c.name;
        // The next Open that starts forgets the failure.
        if (c.connections) {
            EXPECT_TRUE(model.Open(m_database.Name(), { "SELECT n FROM dbtest_numbers" })) << c.name;
            EXPECT_EQ(model.lastError().type(), QSqlError::NoError) << c.name;
            ASSERT_TRUE(model.WaitForRows());
            EXPECT_TRUE(model.IsOpen()) << c.name;
        }
    }
}

// The model holds a first block and gets the next ones as a view scrolls.
TEST_P(ResultGridModelTest, RowsArriveInBlocksAsTheViewScrolls)
{
    ResultGridModel model(m_connections);
    model.Open(m_database.Name(), { "SELECT n FROM dbtest_numbers ORDER BY n" });
    ASSERT_TRUE(model.WaitForRows());
    EXPECT_EQ(model.rowCount(), ResultGridModel::BlockSize);
    ASSERT_TRUE(model.canFetchMore());
    model.fetchMore();
    model.fetchMore(); // asked again before the block came: nothing more
    ASSERT_TRUE(model.WaitForRows());
    EXPECT_EQ(model.rowCount(), 2 * ResultGridModel::BlockSize);
    while (model.canFetchMore()) {
        model.fetchMore();
        ASSERT_TRUE(model.WaitForRows());
    }
    EXPECT_EQ(model.rowCount(), RowCount);
    EXPECT_EQ(model.data(model.index(RowCount - 1, 0)).toInt(), RowCount);
    EXPECT_EQ(model.lastError().type(), QSqlError::NoError);
}

// Statements running on the server in other sessions than the observer's.
int RunningElsewhere(DatabaseConnections &observer, const QString &name, DatabaseEngine engine)
{
    QSqlQuery query = observer.Run(
        name, engine == DatabaseEngine::PostgreSQL
            ? "SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' AND backend_type = 'client backend' "
              "AND pid <> pg_backend_pid()"
            : "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
              "WHERE COMMAND NOT IN ('Sleep', 'Daemon') AND ID <> CONNECTION_ID()");
    return query.next() ? query.value(0).toInt() : -1;
}

// Open returns while the engine works; Stop ends the run at once, on the
// server too, and opening again stops a run still going.
TEST_P(ResultGridModelTest, OpenReturnsAtOnceAndStopEndsTheRunOnTheServer)
{
    const bool server = GetParam() != DatabaseEngine::SQLite;
    DatabaseConnections observer;
    ResultGridModel model(m_connections);
    QList<bool> running;
    QObject::connect(&model, &ResultGridModel::RunningChanged, [&](bool on) { running.append(on); });

    model.Open(m_database.Name(), { SlowStatement });
    EXPECT_TRUE(model.IsRunning());
    EXPECT_EQ(running, QList<bool> { true });
    if (server) {
        EXPECT_TRUE(Eventually([&] { return RunningElsewhere(observer, m_database.Name(), GetParam()) > 0; }));
    }
    // Opening again stops the first run.
    model.Open(m_database.Name(), { SlowStatement });
    EXPECT_TRUE(model.IsRunning());
    QThread::msleep(200);
    model.Stop();
    EXPECT_FALSE(model.IsRunning());
    EXPECT_EQ(model.lastError().text(), QStringLiteral("The statement was stopped"));
    if (server) {
        EXPECT_TRUE(Eventually([&] { return RunningElsewhere(observer, m_database.Name(), GetParam()) == 0; }));
    }

    model.Open(m_database.Name(), { "SELECT COUNT(*) FROM dbtest_numbers" });
    ASSERT_TRUE(model.WaitForRows());
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), RowCount);
    EXPECT_EQ(model.lastError().type(), QSqlError::NoError);
}

// A stop can come while the worker is still on its way to the server, before
// the engine has a statement to stop: whenever it comes, nothing is left
// running on the server.
TEST_P(ResultGridModelTest, AStopAtAnyMomentOfTheStartLeavesNothingRunning)
{
    if (GetParam() == DatabaseEngine::SQLite)
        GTEST_SKIP() << "SQLite runs in the program: nothing runs elsewhere";
    DatabaseConnections observer;
    for (const int delay : { 0, 2, 5, 10, 20, 40, 80 }) {
        {
            ResultGridModel model(m_connections);
            model.Open(m_database.Name(), { SlowStatement });
            QThread::msleep(static_cast<unsigned long>(delay));
            model.Stop();
            EXPECT_FALSE(model.IsRunning()) << delay;
            EXPECT_TRUE(Eventually([&] {
                QCoreApplication::processEvents();
                return RunningElsewhere(observer, m_database.Name(), GetParam()) == 0;
            })) << "stopped after " << delay << " ms";
        }
        EXPECT_EQ(RunningElsewhere(observer, m_database.Name(), GetParam()), 0) << delay;
    }
}

// The engine's time limit ends a run through the same path, with its message.
TEST_P(ResultGridModelTest, TheTimeLimitEndsARunWithItsMessage)
{
    m_connections->SetStatementTimeLimit(std::chrono::milliseconds(300));
    ResultGridModel model(m_connections);
    model.Open(m_database.Name(), { SlowStatement });
    ASSERT_TRUE(model.WaitForRows());
    EXPECT_EQ(model.lastError().text(),
              QStringLiteral("The time limit of 0.3 seconds was reached: the statement was stopped"));
    EXPECT_FALSE(model.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultGridModelTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
