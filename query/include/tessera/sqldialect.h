#pragma once

#include <tessera/localeservices.h>

#include <memory>
#include <string>
#include <string_view>

namespace tessera {

// How literals are written into a statement. The default is standard SQL:
// a single quote inside a string is doubled and backslashes are ordinary
// characters. Engines that read backslash escapes (MySQL) derive from this
// and escape them too; nothing else in the core writes a literal.
//
// The Append forms are the ones to override: the build step writes
// thousands of values into one statement and should not pay for a
// temporary string per value.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // Appends the text as it goes between the single quotes of a string literal.
    virtual void AppendEscapedString(std::string &out, std::string_view text) const;
    // Appends the text as it goes between the double quotes of a quoted name.
    virtual void AppendEscapedName(std::string &out, std::string_view text) const;
    // Appends the text of a date and time value inside a string literal, by
    // field type: "1995-12-31" for Date (9), "12:00:00" for Time (10),
    // "1995-12-31 00:00:00" for DateTime (11) and any other type.
    virtual void AppendDateTimeText(std::string &out, const DateTimeValue &value,
                                    int fieldType) const;

    std::string EscapeString(std::string_view text) const;
    std::string EscapeQuotedName(std::string_view text) const;
    // A complete string literal: the escaped text in single quotes.
    std::string StringLiteral(std::string_view text) const;
    std::string DateTimeText(const DateTimeValue &value, int fieldType) const;

    // The shared standard dialect.
    static std::shared_ptr<const SqlDialect> Standard();
};

} // namespace tessera
