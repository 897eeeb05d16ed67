// Results read from the server as they are read (a PostgreSQL cursor, a
// MariaDB result the server sends as it is read): the values are the ones
// Qt's drivers give, a grid holds only the blocks it fetched while the
// server keeps the rest, the time limit counts the engine's time and not
// the pauses between fetches, and a result let go ends on the server.
#include <tessera/resultgridmodel.h>

#include "databasetestsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>

#include <chrono>

namespace tessera::testing {
namespace {

using namespace std::chrono_literals;

// A thousand million rows on every engine, made as they are read: far more
// than any test reads, or waits for.
constexpr const char *EndlessRows
    = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) "
      "SELECT a.n AS a, b.n AS b, d.n AS d FROM c a, c b, c d";

class ServerReadersTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        m_name = m_database.Name();
        m_database.Writer(); // makes the SQLite file
    }

    bool IsServer() const { return GetParam() != DatabaseEngine::SQLite; }

    // Sessions of the servers' other connections that hold a result open
    // with rows still to come: a PostgreSQL cursor between two FETCHes of
    // the given size, a MariaDB statement still sending.
    int OpenResultsElsewhere(int blockRows)
    {
        QSqlQuery query = m_observer.Run(
            m_name, GetParam() == DatabaseEngine::PostgreSQL
                ? QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                 "AND state = 'idle in transaction' AND query LIKE 'FETCH FORWARD %1 %'")
                      .arg(blockRows)
                : QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                 "WHERE COMMAND = 'Execute' AND ID <> CONNECTION_ID()"));
        return query.next() ? query.value(0).toInt() : -1;
    }

    TestDatabase m_database { GetParam() };
    QString m_name;
    DatabaseConnections m_observer;
};

// Every kind of column, NULL, and a text longer than the reader's first
// buffer between two short ones: what the reader hands out is what Qt's
// driver gives for the same rows, type and value.
TEST_P(ServerReadersTest, ValuesComeInTheTypesOfQtsDrivers)
{
    if (!IsServer())
        GTEST_SKIP() << "SQLite results are Qt's own";
    m_database.Drop({ "reader_types" });
    const QString longText = QString(3000, QLatin1Char('x')) + QStringLiteral("é");
    if (GetParam() == DatabaseEngine::PostgreSQL) {
        m_database.Write(
            { "CREATE TABLE reader_types (id INTEGER PRIMARY KEY, small SMALLINT, big BIGINT, "
              "exact NUMERIC(12,3), approx DOUBLE PRECISION, single REAL, flag BOOLEAN, day DATE, "
              "moment TIMESTAMP(3), clock TIME, zoned TIMESTAMPTZ, label VARCHAR(20), long_text TEXT, "
              "bytes BYTEA)",
              "INSERT INTO reader_types VALUES (1, -7, 9007199254740993, 12345.678, 0.1, 1.5, TRUE, "
              "'1994-01-01', '1994-01-02 03:04:05.678', '23:59:58', '1994-01-02 03:04:05+02', "
              "'Müller', 'short', '\\x00ff41')",
              "INSERT INTO reader_types (id) VALUES (2)",
              "INSERT INTO reader_types (id, long_text, label) VALUES (3, '" + longText + "', '')",
              "INSERT INTO reader_types (id, long_text, exact, approx) VALUES (4, 'again', -0.5, 1e300)" });
    } else {
        m_database.Write(
            { "CREATE TABLE reader_types (id INTEGER PRIMARY KEY, tiny TINYINT, utiny TINYINT UNSIGNED, "
              "small SMALLINT, medium MEDIUMINT, big BIGINT, ubig BIGINT UNSIGNED, exact DECIMAL(12,3), "
              "approx DOUBLE, single FLOAT, yr YEAR, day DATE, moment DATETIME(3), stamp TIMESTAMP NULL, "
              "clock TIME, label VARCHAR(20), long_text TEXT, bytes VARBINARY(40), big_bytes LONGBLOB, "
              "choice ENUM('a', 'b'), bits BIT(8)) CHARACTER SET utf8mb4",
              "INSERT INTO reader_types VALUES (1, -7, 200, -300, 70000, 9007199254740993, "
              "18446744073709551615, 12345.678, 0.1, 1.5, 1999, '1994-01-01', "
              "'1994-01-02 03:04:05.678', '1994-01-02 03:04:05', '23:59:58', 'Müller', 'short', "
              "X'00FF41', X'0102', 'b', b'101')",
              "INSERT INTO reader_types (id) VALUES (2)",
              "INSERT INTO reader_types (id, long_text, big_bytes, label) VALUES (3, '" + longText
                  + "', REPEAT('y', 5000), '')",
              "INSERT INTO reader_types (id, long_text, exact, approx) VALUES (4, 'again', -0.5, 1e300)" });
    }
    const QString statement = QStringLiteral("SELECT * FROM reader_types ORDER BY id");
    QSqlQuery driver = m_observer.RunScrollable(m_name, statement); // Qt's driver, held whole
    DatabaseConnections readers;
    QSqlQuery reader = readers.Run(m_name, statement);
    const QSqlRecord expected = driver.record();
    const QSqlRecord record = reader.record();
    ASSERT_EQ(record.count(), expected.count());
    for (int i = 0; i < record.count(); ++i) {
        EXPECT_EQ(record.fieldName(i), expected.fieldName(i));
        EXPECT_STREQ(record.field(i).metaType().name(), expected.field(i).metaType().name())
            << expected.fieldName(i).toStdString();
    }
    int rows = 0;
    while (driver.next()) {
        ASSERT_TRUE(reader.next()) << reader.lastError().text().toStdString();
        ++rows;
        for (int i = 0; i < record.count(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(rows).arg(record.fieldName(i)).toStdString());
            const QVariant want = driver.value(i);
            const QVariant got = reader.value(i);
            EXPECT_STREQ(got.metaType().name(), want.metaType().name());
            EXPECT_EQ(got.isNull(), want.isNull());
            EXPECT_EQ(got, want) << got.toString().toStdString() << " / " << want.toString().toStdString();
        }
    }
    EXPECT_EQ(rows, 4);
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.lastError().isValid()) << reader.lastError().text().toStdString();
}

// Only the statement's own placeholders take the values: a "?" in a
// literal, a quoted name or a comment is text.
TEST_P(ServerReadersTest, OnlyTheStatementsPlaceholdersAreBound)
{
    const QString quote = GetParam() == DatabaseEngine::MariaDB ? QStringLiteral("`") : QStringLiteral("\"");
    BoundValue number;
    number.Type = BoundValueType::Integer;
    number.Integer = 42;
    number.Text = "42";
    BoundValue text;
    text.Text = "it's?";
    QSqlQuery query = m_observer.Run(
        m_name,
        QStringLiteral("SELECT '?' AS %1what?%1, /* ? */ ? + 1 AS n, ? AS t -- ?\n")
            .arg(quote),
        { number, text });
    ASSERT_TRUE(query.next()) << query.lastError().text().toStdString();
    EXPECT_EQ(query.record().fieldName(0), QStringLiteral("what?"));
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("?"));
    EXPECT_EQ(query.value(1).toInt(), 43);
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("it's?"));
}

// A grid on a thousand million rows holds the blocks it fetched and no
// more; the server keeps the rest (a cursor, a statement still sending) and
// does not count the user's pause against the time limit; closing the grid
// ends the statement on the server, without reading the rest.
TEST_P(ServerReadersTest, AGridHoldsOnlyTheBlocksItFetched)
{
    auto connections = std::make_shared<DatabaseConnections>();
    connections->SetStatementTimeLimit(1s);
    ResultGridModel model(connections);
    model.Open(m_name, { EndlessRows });
    ASSERT_TRUE(model.WaitForRows());
    ASSERT_TRUE(model.IsOpen()) << model.lastError().text().toStdString();
    EXPECT_EQ(model.rowCount(), ResultGridModel::BlockSize);
    for (int block = 2; block <= 4; ++block) {
        ASSERT_TRUE(model.canFetchMore());
        model.fetchMore();
        ASSERT_TRUE(model.WaitForRows());
        EXPECT_EQ(model.rowCount(), block * ResultGridModel::BlockSize);
    }
    if (IsServer()) {
        EXPECT_EQ(OpenResultsElsewhere(ResultGridModel::BlockSize), 1);
    }
    // The user pauses longer than the limit; the engine's own time is far
    // below it.
    QThread::msleep(1500);
    model.fetchMore();
    ASSERT_TRUE(model.WaitForRows());
    EXPECT_EQ(model.rowCount(), 5 * ResultGridModel::BlockSize) << model.lastError().text().toStdString();
    EXPECT_FALSE(model.lastError().isValid()) << model.lastError().text().toStdString();
    const int last = model.data(model.index(5 * ResultGridModel::BlockSize - 1, 1)).toInt();
    EXPECT_TRUE(last >= 1 && last <= 1000) << last;

    model.Close();
    if (IsServer()) {
        EXPECT_TRUE(Eventually([&] { return OpenResultsElsewhere(ResultGridModel::BlockSize) == 0; }));
    }
}

// Rows that come slowly, read a few at a time: the time the reader waits
// adds up to the limit, which stops the statement with its message.
TEST_P(ServerReadersTest, TheWaitsForSlowRowsAddUpToTheLimit)
{
    if (!IsServer())
        GTEST_SKIP() << "SQLite has no sleeping function";
    m_observer.SetStatementTimeLimit(1s);
    const QString statement = GetParam() == DatabaseEngine::PostgreSQL
        ? QStringLiteral("SELECT n, pg_sleep(0.05) FROM generate_series(1, 200) AS s(n)")
        : QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 200) "
                         "SELECT n, SLEEP(0.05) FROM c");
    QElapsedTimer timer;
    timer.start();
    int rows = 0;
    const std::string message = MessageOf([&] {
        QSqlQuery query = m_observer.RunInBlocks(m_name, statement, {}, 5);
        while (query.next())
            ++rows;
        if (query.lastError().isValid())
            throw Exception(m_observer.RunErrorText(m_name, query.lastError()).toStdString());
    });
    EXPECT_EQ(message, "The time limit of 1 second was reached: the statement was stopped");
    EXPECT_LT(rows, 200);
    EXPECT_LT(timer.elapsed(), 5000);
    // The kept connection runs on.
    QSqlQuery next = m_observer.Run(m_name, "SELECT 1");
    EXPECT_TRUE(next.next());
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerReadersTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
