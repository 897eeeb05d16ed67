#pragma once

#include <tessera/boundvalue.h>
#include <tessera/localeservices.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

class TDSTable;

/// One part of a string literal that a statement with placeholders puts
/// together from template text and values.
struct ConcatPart
{
    bool Placeholder = false; ///< A "?" for a value; otherwise template text.
    std::string Text; ///< Template text as it goes between a literal's single quotes.
};

/// How literals are written into a statement. The default is standard SQL:
/// a single quote inside a string is doubled and backslashes are ordinary
/// characters. Engines that read backslash escapes (MySQL) derive from this
/// and escape them too; nothing else in the core writes a literal.
///
/// The Append forms are the ones to override: the build step writes
/// thousands of values into one statement and should not pay for a
/// temporary string per value.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    /// Appends the text as it goes between the single quotes of a string literal.
    virtual void AppendEscapedString(std::string &out, std::string_view text) const;
    /// Appends the text as it goes between the double quotes of an operation
    /// template ("@1"): a quoted name in standard SQL.
    virtual void AppendEscapedName(std::string &out, std::string_view text) const;
    /// Appends a table name quoted as a name, quotes included: "CUSTOMER".
    virtual void AppendQuotedName(std::string &out, std::string_view name) const;
    /// Appends the text of a date and time value inside a string literal, by
    /// field type: "1995-12-31" for Date (9), "12:00:00" for Time (10),
    /// "1995-12-31 00:00:00" for DateTime (11) and any other type.
    virtual void AppendDateTimeText(std::string &out, const DateTimeValue &value,
                                    int fieldType) const;

    /// Appends the placeholder for the value, which is then bound beside the
    /// statement: "?". A dialect may wrap it so that the engine reads the
    /// value as it reads the literal, to every digit of a number.
    virtual void AppendPlaceholder(std::string &out, const BoundValue &value) const;
    /// Appends the parts joined into one string, as a string even when the
    /// first part is a value, and as one term, so that an operator beside it
    /// applies to the whole: ('' || ? || '%') in standard SQL. Empty text
    /// parts are left out.
    virtual void AppendConcatenation(std::string &out, const std::vector<ConcatPart> &parts) const;
    /// Whether LIKE reads a backslash in a pattern as its escape character
    /// (PostgreSQL, MySQL and MariaDB do, SQLite does not): a value written
    /// into a pattern then has each backslash doubled, so that it matches a
    /// backslash on every engine. False here.
    virtual bool LikeEscapesWithBackslash() const;

    /// The text as it goes between the single quotes of a string literal.
    std::string EscapeString(std::string_view text) const;
    /// The text as AppendEscapedName appends it.
    std::string EscapeQuotedName(std::string_view text) const;
    /// A complete string literal: the escaped text in single quotes.
    std::string StringLiteral(std::string_view text) const;
    /// The text AppendDateTimeText appends.
    std::string DateTimeText(const DateTimeValue &value, int fieldType) const;

    /// The table's text in FROM and JOIN lines: its name, quoted when the
    /// table is Quoted, then its alias when that differs from the name.
    std::string TableText(const TDSTable &table) const;

    /// The shared standard dialect.
    static std::shared_ptr<const SqlDialect> Standard();
    /// The shared MySQL / MariaDB dialect.
    static std::shared_ptr<const SqlDialect> MySql();
    /// The shared PostgreSQL dialect.
    static std::shared_ptr<const SqlDialect> PostgreSql();
};

/// Standard literals; a number's placeholder carries its type, since
/// PostgreSQL types a bare "?" from the column it meets: 2.5 compared with an
/// integer column would be rounded to a whole number, and a whole number
/// beyond 32 bits refused. An integer is CAST(? AS BIGINT), a real
/// CAST(? AS NUMERIC), which holds every digit when the real is bound as its
/// text, as the literal does. LIKE escapes with a backslash.
class PostgreSqlDialect : public SqlDialect
{
public:
    void AppendPlaceholder(std::string &out, const BoundValue &value) const override;
    bool LikeEscapesWithBackslash() const override;
};

/// MySQL and MariaDB read a backslash inside a string literal as an escape
/// character (unless the session runs with NO_BACKSLASH_ESCAPES, which the
/// database layer clears), and a text between double quotes as a string
/// (unless ANSI_QUOTES, cleared too). So backslashes are doubled as well as
/// the quotes, and quoted table names take back-ticks. "||" is OR there, so
/// strings are joined with CONCAT. LIKE escapes with a backslash.
///
/// A real is read as the engine reads its literal: without an exponent, and
/// with at most 65 digits of which at most 38 after the point, a DECIMAL of
/// its own digits (CAST(? AS DECIMAL(4,2)) for 12.50), otherwise a double
/// (CAST(? AS DOUBLE)); bound as its text it then keeps every digit.
class MySqlDialect : public SqlDialect
{
public:
    void AppendPlaceholder(std::string &out, const BoundValue &value) const override;
    bool LikeEscapesWithBackslash() const override;
    void AppendConcatenation(std::string &out,
                             const std::vector<ConcatPart> &parts) const override;
    void AppendEscapedString(std::string &out, std::string_view text) const override;
    void AppendEscapedName(std::string &out, std::string_view text) const override;
    void AppendQuotedName(std::string &out, std::string_view name) const override;
};

} // namespace tessera
