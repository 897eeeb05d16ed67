#pragma once

#include <tessera/localeservices.h>

#include <memory>
#include <string>
#include <string_view>

namespace tessera {

class TDSTable;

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
};

/// MySQL and MariaDB read a backslash inside a string literal as an escape
/// character (unless the session runs with NO_BACKSLASH_ESCAPES, which the
/// database layer clears), and a text between double quotes as a string
/// (unless ANSI_QUOTES, cleared too). So backslashes are doubled as well as
/// the quotes, and quoted table names take back-ticks.
class MySqlDialect : public SqlDialect
{
public:
    void AppendEscapedString(std::string &out, std::string_view text) const override;
    void AppendEscapedName(std::string &out, std::string_view text) const override;
    void AppendQuotedName(std::string &out, std::string_view name) const override;
};

} // namespace tessera
