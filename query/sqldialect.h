#pragma once

#include "localeservices.h"

#include <memory>
#include <string>
#include <string_view>

namespace tessera {

// How literals are written into a statement. The default is standard SQL:
// a single quote inside a string is doubled and backslashes are ordinary
// characters. Engines that read backslash escapes (MySQL) derive from this
// and escape them too; nothing else in the core writes a literal.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // The text to put between the single quotes of a string literal.
    virtual std::string EscapeString(std::string_view text) const;
    // The text to put between the double quotes of a quoted name.
    virtual std::string EscapeQuotedName(std::string_view text) const;
    // A complete string literal: the escaped text in single quotes.
    std::string StringLiteral(std::string_view text) const;

    // The text of a date and time value inside a string literal, by field
    // type: "1995-12-31" for Date (9), "12:00:00" for Time (10),
    // "1995-12-31 00:00:00" for DateTime (11) and any other type.
    virtual std::string DateTimeText(const DateTimeValue &value, int fieldType) const;

    // The shared standard dialect.
    static std::shared_ptr<const SqlDialect> Standard();
};

} // namespace tessera
