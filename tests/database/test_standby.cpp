// A PostgreSQL hot standby is a database like any other: it refuses writes
// and replays what the primary writes, and the runs, structures, time
// limits and cancelled runs of the database layer work on it as on the
// primary.
#include "databasetestsupport.h"

#include <QDeadlineTimer>
#include <QSqlRecord>
#include <QThread>
#include <chrono>
#include <future>
#include <tessera/dsfield.h>
#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/structurefromdatabase.h>
#include <thread>

namespace tessera::testing {
namespace {

using namespace std::chrono_literals;

// Every row as text, in the statement's order.
QList<QStringList> Rows(QSqlQuery query)
{
    QList<QStringList> rows;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i).toString());
        rows.append(row);
    }
    return rows;
}

// The standby that scripts/dbservers.sh starts beside the suite's
// PostgreSQL; the tests skip when it is not running.
class StandbyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_standby = qEnvironmentVariable("TESSERA_TEST_PGSQL_STANDBY_URL");
        m_primary = qEnvironmentVariable("TESSERA_TEST_PGSQL_URL");
        if (m_standby.isEmpty() || m_primary.isEmpty())
            GTEST_SKIP() << "TESSERA_TEST_PGSQL_STANDBY_URL is not set: scripts/test.sh starts "
                            "the standby with the test servers";
        try {
            m_connections.Database(m_standby);
        } catch (const Exception &error) {
            GTEST_SKIP() << "The standby is not running: " << error.Message();
        }
        ASSERT_TRUE(Value(m_standby, "SELECT pg_is_in_recovery()").toBool());
    }

    QVariant Value(const QString &name, const QString &statement)
    {
        QSqlQuery query = m_connections.Run(name, statement);
        return query.next() ? query.value(0) : QVariant();
    }

    // Waits until the standby has replayed everything the primary wrote so far.
    void WaitForReplay()
    {
        const QString written = Value(m_primary, "SELECT pg_current_wal_lsn()::text").toString();
        QDeadlineTimer deadline(30s);
        while (
            !Value(m_standby,
                   QStringLiteral("SELECT pg_last_wal_replay_lsn() >= '%1'::pg_lsn").arg(written))
                 .toBool()) {
            ASSERT_FALSE(deadline.hasExpired()) << "the standby did not catch up";
            QThread::msleep(20);
        }
    }

    DatabaseConnections m_connections;
    QString m_standby;
    QString m_primary;
};

TEST_F(StandbyTest, RefusesWritesEvenOnAConnectionOpenedForThem)
{
    const QString name = QStringLiteral("standby-writer");
    {
        QSqlDatabase db = OpenDatabase(ResolveDatabaseName(m_standby), name, AccessMode::ReadWrite);
        QSqlQuery query(db);
        EXPECT_FALSE(query.exec(QStringLiteral("CREATE TABLE standby_write (a INTEGER)")));
        EXPECT_TRUE(query.lastError().text().contains(QLatin1String("read-only")))
            << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// The sample query, with its values bound, finds on the standby the rows it
// finds on the primary (scripts/test.sh loads the sample into the primary).
TEST_F(StandbyTest, TheSampleQueryFindsTheRowsOfThePrimary)
{
    TOxDBStructure structure;
    structure.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
    QueryModel model;
    model.SetDbStruct(&structure);
    model.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/sample.qry");
    model.QResult().SetDialect(m_connections.Dialect(m_standby));
    model.BuildQuery(ValueForm::Placeholders);
    const QString statement = QString::fromStdString(Statement(model.QResult().GetSQL()));

    WaitForReplay();
    const QList<QStringList> onPrimary
        = Rows(m_connections.Run(m_primary, statement, model.QResult().Parameters));
    ASSERT_FALSE(onPrimary.isEmpty())
        << "the sample is not loaded into " << m_primary.toStdString();
    EXPECT_EQ(Rows(m_connections.Run(m_standby, statement, model.QResult().Parameters)), onPrimary);
}

// A structure made from the standby offers the tables written on the
// primary, and a query built on it runs there.
TEST_F(StandbyTest, AStructureMadeFromTheStandbyRunsThere)
{
    TestDatabase primary(DatabaseEngine::PostgreSQL, QStringLiteral("tessera_standby"));
    primary.Write({ QStringLiteral("CREATE TABLE shop (shop_id INTEGER PRIMARY KEY, name TEXT)"),
                    QStringLiteral("CREATE TABLE sale (sale_id INTEGER PRIMARY KEY, shop_id "
                                   "INTEGER REFERENCES shop (shop_id), amount INTEGER)"),
                    QStringLiteral("INSERT INTO shop VALUES (1, 'North'), (2, 'South')"),
                    QStringLiteral("INSERT INTO sale VALUES (1, 1, 10), (2, 1, 20), (3, 2, 5)") });
    const QString standby = m_standby.left(m_standby.lastIndexOf(QLatin1Char('/')) + 1)
        + QStringLiteral("tessera_standby");
    WaitForReplay();

    const GeneratedStructure generated = StructureFromDatabase(m_connections, standby);
    TOxDBStructure &structure = *generated.Structure;
    EXPECT_TRUE(generated.Notes.isEmpty()) << generated.Notes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(structure.TableCount(), 2);
    ASSERT_EQ(structure.LinkCount(), 1);

    QueryModel model;
    model.SetDbStruct(&structure);
    model.QResult().SetDialect(m_connections.Dialect(standby));
    model.SetActive(true);
    TFilterCond *cond = model.RootBracket()->AddCond();
    cond->SetField(structure.FindField(TDSNameKind::nkFullName, "sale.amount"));
    cond->SetOperat(structure.FindOperation("GreaterThan"));
    cond->SetValue(1, "8");
    model.BuildQuery(ValueForm::Placeholders);
    QSqlQuery query
        = m_connections.Run(standby, QString::fromStdString(Statement(model.QResult().GetSQL())),
                            model.QResult().Parameters);
    EXPECT_EQ(Rows(std::move(query)).size(), 2);
}

// The run that the time limit stops ends there; the kept session runs the
// next statement with its settings as they were (no limit left behind).
TEST_F(StandbyTest, TheTimeLimitStopsAStatementAndTheSessionGoesOn)
{
    m_connections.SetStatementTimeLimit(300ms);
    EXPECT_EQ(MessageOf([&] {
                  QSqlQuery query = m_connections.Run(m_standby, SlowStatement);
                  if (!query.next() && query.lastError().isValid())
                      throw Exception(
                          m_connections.RunErrorText(m_standby, query.lastError()).toStdString());
              }),
              "The time limit of 0.3 seconds was reached: the statement was stopped");
    m_connections.SetStatementTimeLimit(0ms);
    EXPECT_EQ(Value(m_standby, "SELECT current_setting('statement_timeout')").toString(),
              QStringLiteral("0"));
    EXPECT_EQ(Value(m_standby, "SELECT current_setting('transaction_read_only')").toString(),
              QStringLiteral("on"));
}

// A run stopped from another thread, as Tessera Bench's Stop does, ends on
// the standby's side too, and the kept session runs the next statement.
TEST_F(StandbyTest, ACancelledRunStopsOnTheStandbyAndTheSessionGoesOn)
{
    std::promise<void> connected;
    std::shared_ptr<RunCanceller> canceller;
    qint64 session = 0;
    std::string message;
    int afterwards = 0;
    std::thread worker([&] {
        DatabaseConnections connections;
        // A cancel that went astray fails the test instead of hanging it.
        connections.SetStatementTimeLimit(30s);
        try {
            QSqlQuery id = connections.Run(m_standby, "SELECT pg_backend_pid()");
            session = id.next() ? id.value(0).toLongLong() : 0;
            canceller = connections.Canceller(m_standby);
        } catch (const Exception &error) {
            message = "connecting: " + error.Message();
        }
        connected.set_value();
        if (!canceller)
            return;
        message = MessageOf([&] {
            QSqlQuery query = connections.Run(m_standby, SlowStatement);
            if (!query.next() && query.lastError().isValid())
                throw Exception(
                    connections.RunErrorText(m_standby, query.lastError()).toStdString());
        });
        QSqlQuery next = connections.Run(m_standby, "SELECT 42");
        afterwards = next.next() ? next.value(0).toInt() : 0;
    });
    connected.get_future().wait();
    ASSERT_TRUE(canceller) << message;
    QDeadlineTimer deadline(20s);
    while (Value(m_standby,
                 QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1 "
                                "AND state = 'active'")
                     .arg(session))
               .toInt()
           == 0) {
        if (deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
    canceller->Cancel();
    worker.join();
    EXPECT_EQ(message, DatabaseConnections::StoppedMessage().toStdString());
    EXPECT_EQ(afterwards, 42);
}

} // namespace
} // namespace tessera::testing
