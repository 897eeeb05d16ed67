#include <tessera/columntypes.h>

#include "databasetestsupport.h"

namespace tessera::testing {
namespace {

// The spellings that the engines report; the live engines are checked in
// test_databaseschema.cpp.
TEST(ColumnTypes, DeclaredTypesMapToTypeCodes)
{
    struct Row
    {
        const char *Declared;
        int Type;
        int Size;
    };
    const Row rows[] = {
        { "VARCHAR(30)", 1, 30 },
        { "character varying(20)", 1, 20 },
        { "CHAR(5)", 1, 5 },
        { "character(1)", 1, 1 },
        { "varchar", 1, 0 },
        { "NVARCHAR(12)", 1, 12 },
        { "TEXT", 16, 0 },
        { "longtext", 16, 0 },
        { "SMALLINT", 2, 0 },
        { "smallint(6)", 2, 0 },
        { "INTEGER", 3, 0 },
        { "int(11)", 3, 0 },
        { "int(10) unsigned", 3, 0 },
        { "BIGINT", 3, 0 },
        { "bigint(20) unsigned zerofill", 3, 0 },
        { "SERIAL", 14, 0 },
        { "bigserial", 14, 0 },
        { "BOOLEAN", 5, 0 },
        { "tinyint(1)", 5, 0 },
        { "tinyint(4)", 2, 0 },
        { "REAL", 6, 0 },
        { "DOUBLE PRECISION", 6, 0 },
        { "double", 6, 0 },
        { "FLOAT", 6, 0 },
        { "MONEY", 7, 0 },
        { "NUMERIC(10,2)", 8, 0 },
        { "decimal(8,3)", 8, 0 },
        { "DATE", 9, 0 },
        { "TIME", 10, 0 },
        { "time without time zone", 10, 0 },
        { "TIMESTAMP", 11, 0 },
        { "timestamp(6) with time zone", 11, 0 },
        { "DATETIME", 11, 0 },
        { "BLOB", 15, 0 },
        { "bytea", 15, 0 },
        { "longblob", 15, 0 },
        { "", 0, 0 },
        { "GEOMETRY", 0, 0 },
        { "uuid", 0, 0 },
        { "enum('a','b')", 0, 0 },
        { "VARCHAR2(10)", 0, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Declared);
        const ColumnInfo info = ColumnTypeFromDeclared(QString::fromUtf8(row.Declared));
        EXPECT_EQ(info.FieldType, row.Type);
        EXPECT_EQ(info.FieldSize, row.Size);
    }
}

TEST(ColumnTypes, AutoIncrementWinsOverTheDeclaredType)
{
    EXPECT_EQ(ColumnTypeFromDeclared(QStringLiteral("INTEGER"), true).FieldType, 14);
    EXPECT_EQ(ColumnTypeFromDeclared(QStringLiteral("bigint(20) unsigned"), true).FieldType, 14);
}

} // namespace
} // namespace tessera::testing
