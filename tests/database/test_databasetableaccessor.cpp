#include <tessera/databasetableaccessor.h>
#include <tessera/oxdbstructure.h>

#include "databasetestsupport.h"

namespace tessera::testing {
namespace {

class TableAccessorTest : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        m_database.Drop({ "dbtest_orders" });
        m_database.Write({ "CREATE TABLE dbtest_orders (OrderNo INTEGER PRIMARY KEY, "
                           "Terms VARCHAR(6), SaleDate TIMESTAMP NULL, AmountPaid NUMERIC(12,2))" });
        m_structure.SetDatabaseName(m_database.Name().toStdString());
        m_table = m_structure.Tables(m_structure.AddTable("dbtest_orders", "Orders"));
    }

    TestDatabase m_database{ GetParam() };
    std::shared_ptr<DatabaseConnections> m_connections = std::make_shared<DatabaseConnections>();
    TOxDBStructure m_structure{ std::make_unique<DatabaseTableAccessor>(m_connections) };
    TDSTable *m_table = nullptr;
};

TEST_P(TableAccessorTest, AddFieldReadsTheColumnsTypeAndSize)
{
    struct Row
    {
        const char *Field;
        int Type;
        int Size;
    };
    for (const Row &row : { Row{ "Terms", 1, 6 }, Row{ "SaleDate", 11, 0 },
                            Row{ "AmountPaid", 8, 0 }, Row{ "OrderNo", 3, 0 } }) {
        SCOPED_TRACE(row.Field);
        const TDSField *field = m_structure.Fields(m_structure.AddField(row.Field, row.Field, m_table));
        EXPECT_EQ(field->FieldType, row.Type);
        EXPECT_EQ(field->FieldSize, row.Size);
    }
}

// PostgreSQL folds the unquoted names above to lower case; the structure
// keeps the names as the person typed them.
TEST_P(TableAccessorTest, NamesMatchIgnoringCase)
{
    DatabaseTableAccessor accessor(m_connections);
    const ColumnInfo info = accessor.FieldInfo(m_database.Name().toStdString(), "DBTEST_ORDERS",
                                               "terms");
    EXPECT_EQ(info.FieldType, 1);
    EXPECT_EQ(info.FieldSize, 6);
}

TEST_P(TableAccessorTest, MissingColumnKeepsTheFieldUntyped)
{
    EXPECT_EQ(MessageOf([&] { m_structure.AddField("Discount", "Discount", m_table); }),
              "Field Discount not found in table dbtest_orders");
    ASSERT_EQ(m_structure.FieldCount(), 1);
    EXPECT_EQ(m_structure.Fields(0)->FieldType, 0);
    EXPECT_EQ(m_structure.Fields(0)->FieldSize, 0);
}

TEST_P(TableAccessorTest, MissingTableIsNamed)
{
    TDSTable *missing = m_structure.Tables(m_structure.AddTable("NOPE", "Nope"));
    EXPECT_EQ(MessageOf([&] { m_structure.AddField("Terms", "Terms", missing); }),
              "Table NOPE not found in database " + m_database.Name().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Engines, TableAccessorTest, TESSERA_ALL_ENGINES, EngineParamName);

} // namespace
} // namespace tessera::testing
