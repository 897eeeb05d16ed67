/*
 * Checks that ColumnTypeFromDeclared turns a column's declared type text, as SQLite, PostgreSQL
 * and MariaDB write it, into a field type number and a field size. Each test hands CheckTypes a
 * list of declared texts with the pair it expects, and CheckTypes calls the function once per
 * case, so the cases share no state and their order does not matter. Empty and unrecognised names
 * are expected to give 0 for both numbers. A true second argument is expected to override whatever
 * type the text names.
 */
#include <tessera/columntypes.h>

#include "databasetestsupport.h"

namespace tessera::testing {
namespace {

// One expected mapping: the declared text as an engine reports it, and the FieldType and FieldSize
// that ColumnTypeFromDeclared must return for it.
struct TypeCase
{
    const char *Declared;
    int Type;
    int Size;
};

// Calls ColumnTypeFromDeclared without the second argument and checks type and size separately, so
// a wrong size is reported even when the type is right.
void CheckTypes(std::initializer_list<TypeCase> cases)
{
    for (const TypeCase &c : cases) {
        // Labels each failure with its declared text, because the cases otherwise differ only by
        // their place in the list.
        SCOPED_TRACE(c.Declared);
        const ColumnInfo info = ColumnTypeFromDeclared(QString::fromUtf8(c.Declared));
        EXPECT_EQ(info.FieldType, c.Type);
        EXPECT_EQ(info.FieldSize, c.Size);
    }
}

// SQLite reports a column's type as its CREATE TABLE wrote it: any name of
// any engine, in any letter case, with any blanks. The live engines are
// checked in test_databaseschema.cpp.
TEST(ColumnTypes, NamesWrittenInSqliteTables)
{
    // A size is expected only from a single length in parentheses on a type that maps to 1.
    // "varchar" without a length gives 0, and the two numbers of "DECIMAL(10,5)" give none. Letter
    // case and the doubled blank in "NATIONAL  CHAR(3)" must not change the result, while
    // "VARCHAR2(10)" and "STRING" fall to 0.
    CheckTypes({
        { "CHARACTER(20)", 1, 20 },
        { "VARCHAR(255)", 1, 255 },
        { "varchar", 1, 0 },
        { "VARYING CHARACTER(255)", 1, 255 },
        { "NCHAR(55)", 1, 55 },
        { "NATIVE CHARACTER(70)", 1, 70 },
        { "NVARCHAR(100)", 1, 100 },
        { "NATIONAL  CHAR(3)", 1, 3 },
        { "national character varying(9)", 1, 9 },
        { "TEXT", 16, 0 },
        { "CLOB", 16, 0 },
        { "INT", 3, 0 },
        { "INTEGER", 3, 0 },
        { "TINYINT", 2, 0 },
        { "SMALLINT", 2, 0 },
        { "MEDIUMINT", 3, 0 },
        { "BIGINT", 3, 0 },
        { "UNSIGNED BIG INT", 3, 0 },
        { "INT2", 2, 0 },
        { "INT8", 3, 0 },
        { "BLOB", 15, 0 },
        { "REAL", 6, 0 },
        { "DOUBLE", 6, 0 },
        { "DOUBLE PRECISION", 6, 0 },
        { "FLOAT", 6, 0 },
        { "NUMERIC", 8, 0 },
        { "DECIMAL(10,5)", 8, 0 },
        { "BOOLEAN", 5, 0 },
        { "DATE", 9, 0 },
        { "DATETIME", 11, 0 },
        { "", 0, 0 },
        { "GEOMETRY", 0, 0 },
        { "VARCHAR2(10)", 0, 0 },
        { "STRING", 0, 0 },
    });
}

// As format_type() writes them, and the aliases a domain or a table written
// for PostgreSQL by hand may use.
TEST(ColumnTypes, NamesPostgreSqlReports)
{
    // Precision and time zone words, as in "time(3) with time zone", must not change the type. The
    // array "character varying[]" is expected to give 0, not the number of its element type.
    CheckTypes({
        { "character varying(20)", 1, 20 },
        { "character varying", 1, 0 },
        { "character(1)", 1, 1 },
        { "bpchar", 1, 0 },
        { "text", 16, 0 },
        { "smallint", 2, 0 },
        { "int2", 2, 0 },
        { "integer", 3, 0 },
        { "int4", 3, 0 },
        { "bigint", 3, 0 },
        { "int8", 3, 0 },
        { "serial", 14, 0 },
        { "serial2", 14, 0 },
        { "smallserial", 14, 0 },
        { "serial4", 14, 0 },
        { "serial8", 14, 0 },
        { "bigserial", 14, 0 },
        { "boolean", 5, 0 },
        { "bool", 5, 0 },
        { "real", 6, 0 },
        { "float4", 6, 0 },
        { "double precision", 6, 0 },
        { "float8", 6, 0 },
        { "money", 7, 0 },
        { "numeric(10,2)", 8, 0 },
        { "numeric", 8, 0 },
        { "date", 9, 0 },
        { "time without time zone", 10, 0 },
        { "time(3) with time zone", 10, 0 },
        { "timetz", 10, 0 },
        { "timestamp without time zone", 11, 0 },
        { "timestamp(6) with time zone", 11, 0 },
        { "timestamptz", 11, 0 },
        { "bytea", 15, 0 },
        { "uuid", 0, 0 },
        { "interval", 0, 0 },
        { "jsonb", 0, 0 },
        { "character varying[]", 0, 0 },
    });
}

// As information_schema.COLUMNS.COLUMN_TYPE gives them: lower case, with
// display widths and modifiers.
TEST(ColumnTypes, NamesMariaDbReports)
{
    // For tinyint the width decides: "tinyint(1)" must give BOOLEAN's number and any other width
    // SMALLINT's. Modifiers such as unsigned and zerofill after the width are ignored, and enum,
    // set, year, bit and varbinary give 0.
    CheckTypes({
        { "varchar(30)", 1, 30 },
        { "char(5)", 1, 5 },
        { "tinytext", 16, 0 },
        { "text", 16, 0 },
        { "mediumtext", 16, 0 },
        { "longtext", 16, 0 },
        { "tinyint(1)", 5, 0 },
        { "tinyint(4)", 2, 0 },
        { "tinyint(3) unsigned", 2, 0 },
        { "smallint(6)", 2, 0 },
        { "mediumint(9)", 3, 0 },
        { "int(11)", 3, 0 },
        { "int(10) unsigned", 3, 0 },
        { "bigint(20)", 3, 0 },
        { "bigint(20) unsigned zerofill", 3, 0 },
        { "float", 6, 0 },
        { "double", 6, 0 },
        { "double unsigned", 6, 0 },
        { "decimal(8,3)", 8, 0 },
        { "date", 9, 0 },
        { "time", 10, 0 },
        { "time(3)", 10, 0 },
        { "datetime", 11, 0 },
        { "datetime(6)", 11, 0 },
        { "timestamp", 11, 0 },
        { "tinyblob", 15, 0 },
        { "blob", 15, 0 },
        { "mediumblob", 15, 0 },
        { "longblob", 15, 0 },
        { "enum('a','b')", 0, 0 },
        { "set('a','b')", 0, 0 },
        { "year(4)", 0, 0 },
        { "bit(1)", 0, 0 },
        { "varbinary(16)", 0, 0 },
    });
}

// True as the second argument gives 14, the number the serial names give, even for text that alone
// maps to another type.
TEST(ColumnTypes, AutoIncrementWinsOverTheDeclaredType)
{
    EXPECT_EQ(ColumnTypeFromDeclared(QStringLiteral("INTEGER"), true).FieldType, 14);
    EXPECT_EQ(ColumnTypeFromDeclared(QStringLiteral("bigint(20) unsigned"), true).FieldType, 14);
}

} // namespace
} // namespace tessera::testing
