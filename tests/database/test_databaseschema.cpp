#include <tessera/databaseconnections.h>

#include "databasetestsupport.h"

#include <algorithm>

namespace tessera::testing {
namespace {

class DatabaseSchema : public ::testing::TestWithParam<DatabaseEngine>
{
protected:
    void SetUp() override
    {
        if (!m_database.Available())
            GTEST_SKIP() << m_database.SkipReason();
        m_database.Write({ "DROP VIEW IF EXISTS dbtest_view" });
        m_database.Drop({ "dbtest_child", "dbtest_parent", "dbtest_pair", "dbtest_types" });
        m_database.Write(
            { "CREATE TABLE dbtest_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))",
              "CREATE TABLE dbtest_pair (a INTEGER NOT NULL, b INTEGER NOT NULL, "
              "PRIMARY KEY (a, b))",
              "CREATE TABLE dbtest_child (id INTEGER PRIMARY KEY, parent_id INTEGER, "
              "pa INTEGER, pb INTEGER, "
              "CONSTRAINT fk_child_parent FOREIGN KEY (parent_id) REFERENCES dbtest_parent (id), "
              "CONSTRAINT fk_child_pair FOREIGN KEY (pa, pb) REFERENCES dbtest_pair (a, b))",
              "CREATE VIEW dbtest_view AS SELECT id, name FROM dbtest_parent" });
    }

    TestDatabase m_database{ GetParam() };
    DatabaseConnections m_connections;
};

struct TypeRow
{
    const char *Column;
    // Declared per engine (SQLite, PostgreSQL, MariaDB); nullptr where the
    // engine has no such type.
    const char *Declared[3];
    int Type;
    int Size;
};

const TypeRow TypeRows[] = {
    { "c_auto", { "INTEGER PRIMARY KEY AUTOINCREMENT", "SERIAL PRIMARY KEY", "SERIAL" }, 14, 0 },
    { "c_char", { "CHAR(5)", "CHAR(5)", "CHAR(5)" }, 1, 5 },
    { "c_varchar", { "VARCHAR(30)", "VARCHAR(30)", "VARCHAR(30)" }, 1, 30 },
    { "c_text", { "TEXT", "TEXT", "TEXT" }, 16, 0 },
    { "c_smallint", { "SMALLINT", "SMALLINT", "SMALLINT" }, 2, 0 },
    { "c_integer", { "INTEGER", "INTEGER", "INTEGER" }, 3, 0 },
    { "c_int", { "INT", "INT", "INT" }, 3, 0 },
    { "c_bigint", { "BIGINT", "BIGINT", "BIGINT" }, 3, 0 },
    { "c_boolean", { "BOOLEAN", "BOOLEAN", "BOOLEAN" }, 5, 0 },
    { "c_real", { "REAL", "REAL", "REAL" }, 6, 0 },
    { "c_double", { "DOUBLE PRECISION", "DOUBLE PRECISION", "DOUBLE" }, 6, 0 },
    { "c_float", { "FLOAT", "FLOAT", "FLOAT" }, 6, 0 },
    { "c_money", { "MONEY", "MONEY", nullptr }, 7, 0 },
    { "c_numeric", { "NUMERIC(10,2)", "NUMERIC(10,2)", "NUMERIC(10,2)" }, 8, 0 },
    { "c_decimal", { "DECIMAL(8,3)", "DECIMAL(8,3)", "DECIMAL(8,3)" }, 8, 0 },
    { "c_date", { "DATE", "DATE", "DATE" }, 9, 0 },
    { "c_time", { "TIME", "TIME", "TIME" }, 10, 0 },
    { "c_timestamp", { "TIMESTAMP", "TIMESTAMP", "TIMESTAMP NULL" }, 11, 0 },
    { "c_datetime", { "DATETIME", "TIMESTAMP WITH TIME ZONE", "DATETIME" }, 11, 0 },
    { "c_blob", { "BLOB", "BYTEA", "BLOB" }, 15, 0 },
    { "c_nchar", { "NCHAR(4)", "NCHAR(4)", "NCHAR(4)" }, 1, 4 },
    { "c_nvarchar", { "NVARCHAR(12)", "NATIONAL CHARACTER VARYING(12)", "NVARCHAR(12)" }, 1, 12 },
    { "c_tinytext", { "TINYTEXT", nullptr, "TINYTEXT" }, 16, 0 },
    { "c_longtext", { "CLOB", nullptr, "LONGTEXT" }, 16, 0 },
    { "c_tinyint", { "TINYINT", nullptr, "TINYINT" }, 2, 0 },
    { "c_int2", { "INT2", "INT2", "INT2" }, 2, 0 },
    { "c_mediumint", { "MEDIUMINT", nullptr, "MEDIUMINT" }, 3, 0 },
    { "c_int8", { "INT8", "INT8", "INT8" }, 3, 0 },
    { "c_unsigned", { "UNSIGNED BIG INT", nullptr, "INT UNSIGNED ZEROFILL" }, 3, 0 },
    { "c_bigserial", { nullptr, "BIGSERIAL", nullptr }, 14, 0 },
    { "c_bool", { "BOOL", "BOOL", "BOOL" }, 5, 0 },
    { "c_float4", { "FLOAT4", "FLOAT4", "FLOAT4" }, 6, 0 },
    { "c_float8", { "FLOAT8", "FLOAT8", "FLOAT8" }, 6, 0 },
    { "c_timetz", { nullptr, "TIME WITH TIME ZONE", nullptr }, 10, 0 },
    { "c_mediumblob", { "MEDIUMBLOB", nullptr, "MEDIUMBLOB" }, 15, 0 },
    { "c_other", { "GEOMETRY", "UUID", "ENUM('a','b')" }, 0, 0 },
};

int EngineIndex(DatabaseEngine engine)
{
    return engine == DatabaseEngine::SQLite ? 0 : engine == DatabaseEngine::PostgreSQL ? 1 : 2;
}

TEST_P(DatabaseSchema, ColumnsOfEveryKindMapToTheirTypeCodes)
{
    const int e = EngineIndex(GetParam());
    QStringList definitions;
    std::vector<const TypeRow *> expected;
    for (const TypeRow &row : TypeRows) {
        if (!row.Declared[e])
            continue;
        definitions << QStringLiteral("%1 %2").arg(QLatin1String(row.Column),
                                                   QLatin1String(row.Declared[e]));
        expected.push_back(&row);
    }
    m_database.Write({ "CREATE TABLE dbtest_types (" + definitions.join(", ") + ")" });

    const std::vector<ColumnDescription> columns
        = m_connections.Columns(m_database.Name(), QStringLiteral("dbtest_types"));
    ASSERT_EQ(columns.size(), expected.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(expected[i]->Column + (" declared " + columns[i].DeclaredType.toStdString()));
        EXPECT_EQ(columns[i].Name.toStdString(), expected[i]->Column);
        EXPECT_EQ(columns[i].Type.FieldType, expected[i]->Type);
        EXPECT_EQ(columns[i].Type.FieldSize, expected[i]->Size);
    }
}

TEST_P(DatabaseSchema, TablesIncludeViewsButNoSystemTables)
{
    const QStringList tables = m_connections.Tables(m_database.Name());
    for (const char *name : { "dbtest_child", "dbtest_pair", "dbtest_parent", "dbtest_view" })
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << name;
    for (const QString &table : tables) {
        EXPECT_FALSE(table.startsWith(QLatin1String("sqlite_"))) << table.toStdString();
        EXPECT_FALSE(table.startsWith(QLatin1String("pg_"))) << table.toStdString();
        EXPECT_FALSE(table.startsWith(QLatin1String("information_schema")))
            << table.toStdString();
    }
    QStringList sorted = tables;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(tables, sorted);
}

TEST_P(DatabaseSchema, ViewColumnsInOrder)
{
    const std::vector<ColumnDescription> columns
        = m_connections.Columns(m_database.Name(), QStringLiteral("dbtest_view"));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Name, QStringLiteral("id"));
    EXPECT_EQ(columns[1].Name, QStringLiteral("name"));
    EXPECT_EQ(columns[1].Type.FieldType, 1);
    EXPECT_EQ(columns[1].Type.FieldSize, 20);
}

TEST_P(DatabaseSchema, TablesAreFoundIgnoringCase)
{
    EXPECT_EQ(m_connections.FindTable(m_database.Name(), QStringLiteral("DBTEST_PARENT")),
              QStringLiteral("dbtest_parent"));
    EXPECT_EQ(m_connections.Columns(m_database.Name(), QStringLiteral("DbTest_Parent")).size(), 2u);
}

TEST_P(DatabaseSchema, ForeignKeysWithTheirColumns)
{
    std::vector<ForeignKey> keys
        = m_connections.ForeignKeys(m_database.Name(), QStringLiteral("dbtest_child"));
    std::sort(keys.begin(), keys.end(), [](const ForeignKey &a, const ForeignKey &b) {
        return a.ReferencedTable < b.ReferencedTable;
    });
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ReferencedTable, QStringLiteral("dbtest_pair"));
    EXPECT_EQ(keys[0].Columns, QStringList({ "pa", "pb" }));
    EXPECT_EQ(keys[0].ReferencedColumns, QStringList({ "a", "b" }));
    EXPECT_EQ(keys[1].ReferencedTable, QStringLiteral("dbtest_parent"));
    EXPECT_EQ(keys[1].Columns, QStringList({ "parent_id" }));
    EXPECT_EQ(keys[1].ReferencedColumns, QStringList({ "id" }));

    EXPECT_TRUE(m_connections.ForeignKeys(m_database.Name(), QStringLiteral("dbtest_parent"))
                    .empty());
}

TEST_P(DatabaseSchema, MissingTableIsNamed)
{
    const std::string name = m_database.Name().toStdString();
    EXPECT_EQ(MessageOf([&] { m_connections.Columns(m_database.Name(), "no_such_table"); }),
              "Table no_such_table not found in database " + name);
    EXPECT_EQ(MessageOf([&] { m_connections.ForeignKeys(m_database.Name(), "no_such_table"); }),
              "Table no_such_table not found in database " + name);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseSchema, TESSERA_ALL_ENGINES, EngineParamName);

// SQLite: a key that names no columns refers to the primary key.
TEST(SqliteSchema, ForeignKeyToThePrimaryKeyByDefault)
{
    TestDatabase database(DatabaseEngine::SQLite);
    database.Write({ "CREATE TABLE p (a INTEGER, b INTEGER, PRIMARY KEY (a, b))",
                     "CREATE TABLE c (x INTEGER, y INTEGER, FOREIGN KEY (x, y) REFERENCES p)" });
    DatabaseConnections connections;
    const std::vector<ForeignKey> keys = connections.ForeignKeys(database.Name(), "c");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].ReferencedColumns, QStringList({ "a", "b" }));
}

} // namespace
} // namespace tessera::testing
