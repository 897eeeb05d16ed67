#pragma once

#include <tessera/localeservices.h>
#include <tessera/sqldialect.h>

#include <string>

namespace tessera {

class TDSField;
class TDSOperat;

/// The SQL text of one condition row: the operation's template (SQLName) with
/// "@f" replaced by the field's AliasName and "@1" by value1, "@2" (and any
/// higher placeholder up to the operation's ValueCount) by value2. Placeholders
/// are whole numbers: "@1" is not the start of "@10". A numeric field
/// (NumericTypes) first loses every single quote of the template.
///
/// Values never change the structure of the statement:
/// - inside a quoted string of the template a value is escaped by the dialect
///   ("O'Brien" gives O''Brien); "%" and "_" stay, LIKE patterns are meant;
/// - outside quotes a value is one item, or a comma-separated list of items
///   where the placeholder stands in the list of "in (...)"; an item is a
///   single-quoted string ('' for a quote) or plain text, and is written back
///   as a literal: a number for numeric fields (otherwise EConvertError
///   "'%s' is not a valid number" with the whole value), a string literal
///   otherwise;
/// - for Date, Time and DateTime fields every value is read through the locale
///   and written in ISO form (EConvertError "'%s' is not a valid date and time").
///
/// The field must have a table (AliasName); throws Exception otherwise.
std::string ConditionText(const TDSOperat &operat, const TDSField &field, const std::string &value1,
                          const std::string &value2, const SqlDialect &dialect,
                          const LocaleServices &locale);

} // namespace tessera
