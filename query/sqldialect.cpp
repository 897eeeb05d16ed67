/*
 * Writes literals, names, dates, placeholders and concatenations into SQL text for three dialects.
 * SqlDialect gives the standard forms; MySqlDialect and PostgreSqlDialect override only the pieces
 * that differ. Each dialect is a single shared, immutable instance. The Append methods write into
 * the caller's string, so a large statement is built without temporaries. The string-returning
 * methods wrap them, so overriding an Append method changes both.
 */
#include <tessera/sqldialect.h>

#include <algorithm>

#include <tessera/dstable.h>
#include <tessera/fieldtypes.h>
#include <tessera/textroutines.h>

#include "paddeddigits_p.h"

namespace tessera {

namespace {

void AppendDoubled(std::string &out, std::string_view text, char quote)
{
    // Copies the text in runs and writes the quote character twice wherever it occurs, so it's
    // becomes it''s.
    size_t start = 0;
    for (size_t at = text.find(quote); at != std::string_view::npos;
         at = text.find(quote, at + 1)) {
        out.append(text, start, at + 1 - start);
        out += quote;
        start = at + 1;
    }
    out.append(text, start);
}

// Doubles the quote and every backslash.
void AppendBackslashDoubled(std::string &out, std::string_view text, char quote)
{
    // Each special character is written twice as it stands, so a\b becomes a\\b, and the quote is
    // doubled as in AppendDoubled.
    const char specials[] = { quote, '\\' };
    const std::string_view special(specials, 2);
    size_t start = 0;
    for (size_t at = text.find_first_of(special); at != std::string_view::npos;
         at = text.find_first_of(special, at + 1)) {
        out.append(text, start, at + 1 - start);
        out += text[at];
        start = at + 1;
    }
    out.append(text, start);
}

// Appends the parts that are not empty text, each after the separator
// unless it is the first and nothing stands before it; true when any was
// appended.
bool AppendParts(std::string &out, const std::vector<ConcatPart> &parts, std::string_view separator,
                 bool separatorFirst)
{
    bool any = false;
    for (const ConcatPart &part : parts) {
        // Empty text parts are skipped, but a placeholder always counts because its value is
        // unknown here.
        if (!part.Placeholder && part.Text.empty())
            continue;
        if (any || separatorFirst)
            out += separator;
        any = true;
        if (part.Placeholder) {
            out += '?';
        } else {
            out += '\'';
            out += part.Text;
            out += '\'';
        }
    }
    return any;
}

} // namespace

void SqlDialect::AppendEscapedString(std::string &out, std::string_view text) const
{
    AppendDoubled(out, text, '\'');
}

void SqlDialect::AppendEscapedName(std::string &out, std::string_view text) const
{
    AppendDoubled(out, text, '"');
}

void SqlDialect::AppendQuotedName(std::string &out, std::string_view name) const
{
    out += '"';
    AppendDoubled(out, name, '"');
    out += '"';
}

// A quoted table gets this dialect's name quoting. The alias follows only when it differs from the
// name, as in orders o.
std::string SqlDialect::TableText(const TDSTable &table) const
{
    std::string text;
    if (table.Quoted)
        AppendQuotedName(text, table.TableName());
    else
        text = table.TableName();
    if (table.Alias != table.TableName()) {
        text += ' ';
        text += table.Alias;
    }
    return text;
}

void SqlDialect::AppendDateTimeText(std::string &out, const DateTimeValue &value,
                                    int fieldType) const
{
    // Made in a buffer and appended once: a large query writes many dates.
    char buffer[80];
    char *end = buffer;
    // Time (10) writes only the clock part and Date only the date. Every other type writes both
    // with a space between, as in 1995-12-31 00:00:00.
    if (fieldType != 10) {
        end = WritePadded<4>(end, value.Year);
        *end++ = '-';
        end = WritePadded<2>(end, value.Month);
        *end++ = '-';
        end = WritePadded<2>(end, value.Day);
        if (fieldType == ftDate) {
            out.append(buffer, end);
            return;
        }
        *end++ = ' ';
    }
    end = WritePadded<2>(end, value.Hour);
    *end++ = ':';
    end = WritePadded<2>(end, value.Minute);
    *end++ = ':';
    end = WritePadded<2>(end, value.Second);
    out.append(buffer, end);
}

// The value is ignored here; the derived dialects look at its type.
void SqlDialect::AppendPlaceholder(std::string &out, const BoundValue &) const
{
    out += '?';
}

void SqlDialect::AppendConcatenation(std::string &out, const std::vector<ConcatPart> &parts) const
{
    // A leading '' makes the whole a string on engines that type a lone "?"
    // from its neighbours.
    const auto first = std::find_if(parts.begin(), parts.end(), [](const ConcatPart &part) {
        return part.Placeholder || !part.Text.empty();
    });
    // This is also true when every part is empty, which gives (''). A placeholder then 'x' gives
    // ('' || ? || 'x'), while 'x' then a placeholder gives ('x' || ?).
    const bool leadingValue = first == parts.end() || first->Placeholder;
    out += '(';
    if (leadingValue)
        out += "''";
    AppendParts(out, parts, " || ", leadingValue);
    out += ')';
}

bool SqlDialect::LikeEscapesWithBackslash() const
{
    return false;
}

std::string SqlDialect::EscapeString(std::string_view text) const
{
    std::string out;
    AppendEscapedString(out, text);
    return out;
}

std::string SqlDialect::EscapeQuotedName(std::string_view text) const
{
    std::string out;
    AppendEscapedName(out, text);
    return out;
}

std::string SqlDialect::StringLiteral(std::string_view text) const
{
    std::string out = "'";
    AppendEscapedString(out, text);
    out += '\'';
    return out;
}

std::string SqlDialect::DateTimeText(const DateTimeValue &value, int fieldType) const
{
    std::string out;
    AppendDateTimeText(out, value, fieldType);
    return out;
}

// A function-local static, built once on the first call even when several threads call at once,
// and the same pointer goes to every caller.
std::shared_ptr<const SqlDialect> SqlDialect::Standard()
{
    static const auto standard = std::make_shared<const SqlDialect>();
    return standard;
}

std::shared_ptr<const SqlDialect> SqlDialect::MySql()
{
    static const auto mySql = std::make_shared<const MySqlDialect>();
    return mySql;
}

// The backslash is doubled along with the quote, so a backslash in the text stays a single literal
// character inside the string.
void MySqlDialect::AppendEscapedString(std::string &out, std::string_view text) const
{
    AppendBackslashDoubled(out, text, '\'');
}

std::shared_ptr<const SqlDialect> SqlDialect::PostgreSql()
{
    static const auto postgreSql = std::make_shared<const PostgreSqlDialect>();
    return postgreSql;
}

void PostgreSqlDialect::AppendPlaceholder(std::string &out, const BoundValue &value) const
{
    // Integer and real values get an explicit type; strings and other types are left for the
    // engine to infer.
    switch (value.Type) {
    case BoundValueType::Integer:
        out += "CAST(? AS BIGINT)";
        return;
    case BoundValueType::Real:
        out += "CAST(? AS NUMERIC)";
        return;
    default:
        out += '?';
    }
}

bool PostgreSqlDialect::LikeEscapesWithBackslash() const
{
    return true;
}

void MySqlDialect::AppendPlaceholder(std::string &out, const BoundValue &value) const
{
    if (value.Type != BoundValueType::Real) {
        out += '?';
        return;
    }
    // The type MariaDB gives the literal: a DECIMAL as wide as its digits
    // when one holds them, a double otherwise (and always with an exponent).
    int digits = 0;
    int scale = -1;
    // For example, "-12.345": a sign is allowed before any digit and '.' starts the scale, giving
    // 5 digits and scale 3, so DECIMAL(5,3). "12" gives DECIMAL(2,0), and "1e5" stops at 'e' and
    // falls back to DOUBLE.
    for (char c : value.Text) {
        if (IsDigit(c)) {
            ++digits;
            scale += scale >= 0 ? 1 : 0;
        } else if (c == '.' && scale < 0) {
            scale = 0;
        } else if (c != '-' || digits > 0) {
            digits = 0; // an exponent, or not a plain number
            break;
        }
    }
    scale = std::max(scale, 0);
    // Text with no digits, more than 65 digits or a scale above 38 is sent as DOUBLE.
    if (digits == 0 || digits > 65 || scale > 38) {
        out += "CAST(? AS DOUBLE)";
        return;
    }
    out += "CAST(? AS DECIMAL(";
    out += std::to_string(digits);
    out += ',';
    out += std::to_string(scale);
    out += "))";
}

bool MySqlDialect::LikeEscapesWithBackslash() const
{
    return true;
}

void MySqlDialect::AppendConcatenation(std::string &out,
                                       const std::vector<ConcatPart> &parts) const
{
    out += "CONCAT(";
    // When no part is written, CONCAT('') keeps the call valid and its result an empty string.
    if (!AppendParts(out, parts, ", ", false))
        out += "''";
    out += ')';
}

void MySqlDialect::AppendEscapedName(std::string &out, std::string_view text) const
{
    AppendBackslashDoubled(out, text, '"');
}

// Names are quoted with backticks, and any backtick inside the name is doubled.
void MySqlDialect::AppendQuotedName(std::string &out, std::string_view name) const
{
    out += '`';
    AppendDoubled(out, name, '`');
    out += '`';
}

} // namespace tessera
