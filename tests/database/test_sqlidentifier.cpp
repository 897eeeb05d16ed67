/*
 * Checks, engine by engine, whether SqlIdentifier writes a name bare or quoted, and that
 * NameFromSqlIdentifier turns the written form back into the name. Each row of the table runs as
 * one case named by its Case field. SqlTableName is checked for a schema and a name, each quoted
 * as it needs.
 */
#include <tessera/sqlidentifier.h>

#include "databasetestsupport.h"

namespace tessera::testing {
namespace {

struct IdentifierRow
{
    // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
    const char *Case;
    DatabaseEngine Engine;
    const char *Name;
    const char *Written;
};

// PostgreSQL and SQLite quote with a double quote, MariaDB with a backtick. A quote sign inside
// the name is doubled: a"b becomes "a""b".
const IdentifierRow IdentifierRows[] = {
    { "plain", DatabaseEngine::SQLite, "order_no", "order_no" },
    { "plain_capitals", DatabaseEngine::SQLite, "OrderNo", "OrderNo" },
    { "capitals_fold_on_postgresql", DatabaseEngine::PostgreSQL, "OrderNo", "\"OrderNo\"" },
    { "small_letters_on_postgresql", DatabaseEngine::PostgreSQL, "order_no", "order_no" },
    { "capitals_on_mariadb", DatabaseEngine::MariaDB, "OrderNo", "OrderNo" },
    { "blank", DatabaseEngine::SQLite, "Order No", "\"Order No\"" },
    { "blank_on_mariadb", DatabaseEngine::MariaDB, "Order No", "`Order No`" },
    { "keyword", DatabaseEngine::PostgreSQL, "order", "\"order\"" },
    { "keyword_any_case", DatabaseEngine::SQLite, "Select", "\"Select\"" },
    { "keyword_of_another_engine", DatabaseEngine::SQLite, "user", "\"user\"" },
    { "non_ascii", DatabaseEngine::SQLite, "Größe", "\"Größe\"" },
    { "leading_digit", DatabaseEngine::MariaDB, "2nd", "`2nd`" },
    { "leading_underscore", DatabaseEngine::PostgreSQL, "_id", "_id" },
    { "dollar", DatabaseEngine::PostgreSQL, "a$b", "\"a$b\"" },
    { "quote_doubled", DatabaseEngine::PostgreSQL, "a\"b", "\"a\"\"b\"" },
    { "backtick_doubled", DatabaseEngine::MariaDB, "a`b", "`a``b`" },
    { "empty", DatabaseEngine::SQLite, "", "\"\"" },
};

class SqlIdentifierTest : public ::testing::TestWithParam<IdentifierRow>
{
};

TEST_P(SqlIdentifierTest, WrittenAndReadBack)
{
    const IdentifierRow &row = GetParam();
    const QString name = QString::fromUtf8(row.Name);
    EXPECT_EQ(SqlIdentifier(row.Engine, name).toStdString(), row.Written);
    // Round trip: even the empty name, written as "", reads back as given.
    EXPECT_EQ(NameFromSqlIdentifier(SqlIdentifier(row.Engine, name)), name);
}

INSTANTIATE_TEST_SUITE_P(Rows, SqlIdentifierTest, ::testing::ValuesIn(IdentifierRows),
                         [](const auto &info) { return std::string(info.param.Case); });

TEST(SqlTableName, SchemaAndNameEachAsTheyNeed)
{
    EXPECT_EQ(SqlTableName(DatabaseEngine::PostgreSQL, "sales", "Order Lines"),
              "sales.\"Order Lines\"");
    // An empty schema gives the name alone, with no dot.
    EXPECT_EQ(SqlTableName(DatabaseEngine::PostgreSQL, "", "orders"), "orders");
    EXPECT_EQ(SqlTableName(DatabaseEngine::PostgreSQL, "Sales", "a.b"), "\"Sales\".\"a.b\"");
    // The quotes go and the parts join with a dot, so the schema Sales and the name a.b read back
    // as Sales.a.b.
    EXPECT_EQ(NameFromSqlIdentifier("\"Sales\".\"a.b\""), "Sales.a.b");
    EXPECT_EQ(NameFromSqlIdentifier("sales.orders"), "sales.orders");
}

} // namespace
} // namespace tessera::testing
