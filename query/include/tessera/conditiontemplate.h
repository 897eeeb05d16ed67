#pragma once

#include <tessera/boundvalue.h>
#include <tessera/localeservices.h>
#include <tessera/sqldialect.h>

#include <string>
#include <vector>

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
///   in the pattern of LIKE or ILIKE (the quoted string right after the word),
///   where the dialect's LIKE escapes with a backslash, each backslash of the
///   value is doubled first, so that it matches a backslash on every engine;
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

/// The same condition with every value as a placeholder "?", its value
/// appended to values in the order of the placeholders:
/// - a value that stands alone between the template's quotes ('@1') is one
///   placeholder, bound as a date, time or date and time for those fields
///   and as text otherwise;
/// - quoted text that holds values together with other text ('%@1%') becomes
///   the dialect's concatenation of the text parts and one placeholder per
///   value, one term (('%' || ? || '%')); the values there are text (dates in
///   ISO form), backslashes in a LIKE pattern doubled as above;
/// - outside quotes each item is a placeholder ("in (?,?)"), numbers bound as
///   integers or reals after the same check, dates as dates; each placeholder
///   is the dialect's for its value (SqlDialect::AppendPlaceholder);
/// - a value inside a template's double quotes is part of a name, which no
///   engine binds: it is written as ConditionText writes it.
/// Every number the literal form takes is taken: one beyond the range of a
/// double is a Real of infinity, one too small for it a Real of 0, its Text
/// as typed in plain form. Throws as ConditionText does; values may be partly
/// appended then.
std::string BoundConditionText(const TDSOperat &operat, const TDSField &field,
                               const std::string &value1, const std::string &value2,
                               const SqlDialect &dialect, const LocaleServices &locale,
                               std::vector<BoundValue> &values);

} // namespace tessera
