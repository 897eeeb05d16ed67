// A query run through the database layer is built for the engine it runs on,
// whatever dialect its result held before: the sample query finds the same
// rows on every engine, through DatabaseConnections and the grid model.
#include <tessera/databaseconnections.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/resultgridmodel.h>

#include "databasetestsupport.h"

#include <QSqlQuery>

namespace tessera::testing {
namespace {

const std::string Data = TESSERA_TEST_DATA;

// The name under which the engine holds the sample data: the built SQLite
// file, or the servers' databases that scripts/test.sh loads with it.
QString SampleOn(DatabaseEngine engine)
{
    switch (engine) {
    case DatabaseEngine::SQLite:
        return QStringLiteral("DBDEMOS");
    case DatabaseEngine::PostgreSQL:
        return qEnvironmentVariable("TESSERA_TEST_PGSQL_URL");
    case DatabaseEngine::MariaDB:
        return qEnvironmentVariable("TESSERA_TEST_MARIADB_URL");
    }
    return {};
}

int CountRows(QSqlQuery &query)
{
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

class QueryDialectTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (SampleOn(GetParam()).isEmpty())
            GTEST_SKIP() << "the test servers are not running: scripts/test.sh starts them";
        m_structure.LoadFromFile(Data + "/sampledb.dbs");
        m_query.SetDbStruct(&m_structure);
        m_query.LoadFromFile(Data + "/sample.qry");
        // Left in the dialect of another engine, as a caller might leave it.
        m_query.QResult().SetDialect(DialectForEngine(
            GetParam() == DatabaseEngine::MariaDB ? DatabaseEngine::PostgreSQL : DatabaseEngine::MariaDB));
    }

    // The sample query's rows on SQLite, built and run there.
    int ReferenceCount()
    {
        QueryModel reference;
        reference.SetDbStruct(&m_structure);
        reference.LoadFromFile(Data + "/sample.qry");
        QSqlQuery query = m_connections->Run(QStringLiteral("DBDEMOS"), reference);
        return CountRows(query);
    }

    TOxDBStructure m_structure;
    QueryModel m_query;
    std::shared_ptr<DatabaseConnections> m_connections = std::make_shared<DatabaseConnections>();
};

TEST_P(QueryDialectTest, TheQueryIsBuiltForTheEngineItRunsOn)
{
    const int expected = ReferenceCount();
    ASSERT_GT(expected, 0);
    QSqlQuery query = m_connections->Run(SampleOn(GetParam()), m_query);
    EXPECT_EQ(CountRows(query), expected);
    EXPECT_EQ(&m_query.QResult().Dialect(), m_connections->Dialect(SampleOn(GetParam())).get());
    EXPECT_FALSE(m_query.QResult().Parameters.empty());
}

TEST_P(QueryDialectTest, TheGridOpensTheQueryWithItsCaptions)
{
    const int expected = ReferenceCount();
    ResultGridModel model(m_connections);
    model.Open(SampleOn(GetParam()), m_query);
    ASSERT_TRUE(model.WaitForRows());
    ASSERT_TRUE(model.IsOpen()) << model.lastError().text().toStdString();
    while (model.canFetchMore()) {
        model.fetchMore();
        ASSERT_TRUE(model.WaitForRows());
    }
    EXPECT_EQ(model.rowCount(), expected);
    const TRFieldList &fields = m_query.QResult().RFields();
    ASSERT_EQ(model.columnCount(), fields.Count());
    for (int i = 0; i < fields.Count(); ++i)
        EXPECT_EQ(model.ColumnTitle(i).toStdString(), fields.Items(i)->Caption());

    // A query that does not build is an Open that fails, not a throw.
    QueryModel unbuilt;
    EXPECT_FALSE(model.Open(SampleOn(GetParam()), unbuilt));
    EXPECT_EQ(model.lastError().type(), QSqlError::StatementError);
    EXPECT_EQ(model.lastError().text(), QStringLiteral("Main table must be set"));
    EXPECT_FALSE(model.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryDialectTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
