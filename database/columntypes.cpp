/*
 * Maps a column's declared SQL type text, as the servers write it, to a numeric field kind and,
 * for character types, a size. ColumnTypeFromDeclared lower-cases the text, reads a length from
 * the first bracket, strips brackets and sign or time-zone modifiers, collapses blanks, and looks
 * the result up by exact match in a fixed name table. A few rules after the lookup then override
 * the kind it found.
 */
#include <tessera/columntypes.h>

#include <QRegularExpression>

#include <array>

namespace tessera {

namespace {

// Kind codes stored into ColumnInfo::FieldType; the numbering has gaps, so each value is written
// out.
enum Code {
    Unknown = 0,
    String = 1,
    Smallint = 2,
    Integer = 3,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    BCD = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
};

// One normalised spelling and its kind; lookups compare Name exactly, so every entry must be
// lower-case with single blanks.
struct TypeName
{
    const char *Name;
    Code Type;
};

// Type names after lower-casing, dropping the bracketed length and the
// modifiers that do not change the kind (unsigned, zerofill, time zones).
constexpr std::array TypeNames{
    TypeName{ "char", String },
    TypeName{ "character", String },
    TypeName{ "varchar", String },
    TypeName{ "character varying", String },
    TypeName{ "nchar", String },
    TypeName{ "nvarchar", String },
    TypeName{ "national char", String },
    TypeName{ "national character", String },
    TypeName{ "national varchar", String },
    TypeName{ "national character varying", String },
    TypeName{ "varying character", String },
    TypeName{ "native character", String },
    TypeName{ "bpchar", String },
    TypeName{ "text", Memo },
    TypeName{ "tinytext", Memo },
    TypeName{ "mediumtext", Memo },
    TypeName{ "longtext", Memo },
    TypeName{ "clob", Memo },
    TypeName{ "smallint", Smallint },
    TypeName{ "int2", Smallint },
    TypeName{ "tinyint", Smallint },
    TypeName{ "integer", Integer },
    TypeName{ "int", Integer },
    TypeName{ "int4", Integer },
    TypeName{ "mediumint", Integer },
    TypeName{ "bigint", Integer },
    TypeName{ "int8", Integer },
    TypeName{ "big int", Integer },
    TypeName{ "serial", AutoInc },
    TypeName{ "serial4", AutoInc },
    TypeName{ "bigserial", AutoInc },
    TypeName{ "serial8", AutoInc },
    TypeName{ "smallserial", AutoInc },
    TypeName{ "serial2", AutoInc },
    TypeName{ "boolean", Boolean },
    TypeName{ "bool", Boolean },
    TypeName{ "real", Float },
    TypeName{ "double", Float },
    TypeName{ "double precision", Float },
    TypeName{ "float", Float },
    TypeName{ "float4", Float },
    TypeName{ "float8", Float },
    TypeName{ "money", Currency },
    TypeName{ "numeric", BCD },
    TypeName{ "decimal", BCD },
    TypeName{ "date", Date },
    TypeName{ "time", Time },
    TypeName{ "timetz", Time },
    TypeName{ "timestamp", DateTime },
    TypeName{ "timestamptz", DateTime },
    TypeName{ "datetime", DateTime },
    TypeName{ "blob", Blob },
    TypeName{ "tinyblob", Blob },
    TypeName{ "mediumblob", Blob },
    TypeName{ "longblob", Blob },
    TypeName{ "bytea", Blob },
};

} // namespace

// Example: "TIMESTAMP(3) WITH TIME ZONE" is lowered, loses "(3)" and the modifier, collapses to
// "timestamp" and yields DateTime; a name missing from the table keeps ColumnInfo's default type.
ColumnInfo ColumnTypeFromDeclared(const QString &declaredType, bool autoIncrement)
{
    static const QRegularExpression brackets(QStringLiteral("\\(([^)]*)\\)"));
    static const QRegularExpression modifiers(
        QStringLiteral("\\b(unsigned|signed|zerofill|with(out)? time zone)\\b"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));

    QString name = declaredType.toLower();
    // -1 means no usable number in brackets; only the first bracket is read, and only its part
    // before a comma, so numeric(10,2) gives 10.
    int length = -1;
    const QRegularExpressionMatch bracket = brackets.match(name);
    if (bracket.hasMatch()) {
        bool ok = false;
        const int value = bracket.captured(1).section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
        if (ok)
            length = value;
    }
    // Removed only after the length has been taken; every bracket goes, not just the first.
    name.remove(brackets);
    name.remove(modifiers);
    // Removing a modifier leaves doubled or trailing blanks, as "int unsigned" becomes "int ";
    // collapsing and trimming lets it match "int".
    name = name.replace(blanks, QStringLiteral(" ")).trimmed();

    ColumnInfo info;
    for (const TypeName &entry : TypeNames) {
        if (name == QLatin1String(entry.Name)) {
            info.FieldType = entry.Type;
            break;
        }
    }
    // MariaDB writes boolean columns as tinyint(1).
    if (name == QLatin1String("tinyint") && length == 1)
        info.FieldType = Boolean;
    // Only character types take a size; a bracket on numeric or decimal is read but dropped here.
    if (info.FieldType == String && length > 0)
        info.FieldSize = length;
    // Applied last, so it wins over every kind found above, Boolean included.
    if (autoIncrement)
        info.FieldType = AutoInc;
    return info;
}

} // namespace tessera
