#include <tessera/resultgridmodel.h>

#include "databasetestsupport.h"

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
    ASSERT_TRUE(model.IsOpen());
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.ColumnTitle(1), QStringLiteral("label"));
    model.SetColumnTitle(0, QStringLiteral("Number"));
    model.SetColumnTitle(1, QStringLiteral("Nom de l'article"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nom de l'article"));
    EXPECT_EQ(MessageOf([&] { model.SetColumnTitle(2, QStringLiteral("x")); }),
              "List index out of bounds (2)");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("n1"));
}

TEST_P(ResultGridModelTest, FailedOpenLeavesTheModelEmpty)
{
    ResultGridModel model(m_connections);
    model.Open(m_database.Name(), { "SELECT n FROM dbtest_numbers" });
    const std::string message
        = MessageOf([&] { model.Open(m_database.Name(), { "SELECT nope FROM dbtest_numbers" }); });
    EXPECT_NE(message.find("nope"), std::string::npos) << message;
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(MessageOf([&] { model.Open(m_database.Name(), { "SELECT 1;", "DELETE FROM x" }); }),
              "Only one statement can be run: the text holds more than one");
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultGridModelTest, TESSERA_ALL_ENGINES, EngineParamName);

// SQLite's driver reads rows as they are asked for: the model holds a first
// block and fetches the next ones as a view scrolls.
TEST(ResultGridModelSqlite, RowsAreFetchedAsTheViewScrolls)
{
    TestDatabase database(DatabaseEngine::SQLite);
    database.Write({ "CREATE TABLE big (n INTEGER)",
                     "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 5000) "
                     "INSERT INTO big SELECT n FROM c" });
    ResultGridModel model(std::make_shared<DatabaseConnections>());
    model.Open(database.Name(), { "SELECT n FROM big ORDER BY n" });
    const int first = model.rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 256);
    ASSERT_TRUE(model.canFetchMore());
    model.fetchMore();
    EXPECT_GT(model.rowCount(), first);
    while (model.canFetchMore())
        model.fetchMore();
    EXPECT_EQ(model.rowCount(), 5000);
    EXPECT_EQ(model.data(model.index(4999, 0)).toInt(), 5000);
}

} // namespace
} // namespace tessera::testing
