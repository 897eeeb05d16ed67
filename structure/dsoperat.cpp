/*
 * Checks an operation's SQL template before values are filled in. FindFault reads one form of the
 * template in two passes: first it scans the plain spans for parameter tokens of any engine while
 * noting where the values @1 to @N stand, then it checks what stands beside each value.
 * TemplateProblem runs it on the template as written and, when that passes and a single quote
 * appears, on the number-field form. It turns the first fault found into a message naming the
 * operation.
 */
#include <tessera/dsoperat.h>

#include <tessera/textroutines.h>

#include "templatetext_p.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace tessera {

// The '@' of "@f" is counted too, hence the minus one: "@f between @1 and @2" gives 3 - 1 = 2.
int TDSOperat::ValueCount() const
{
    return CountChar(SQLName, '@') - 1;
}

namespace {

bool IsNameStart(char c)
{
    // Bytes from 0x80 up count as letters, so multibyte UTF-8 names read as one word.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_'
        || static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c) || c == '$';
}

bool IsQuote(char c)
{
    return c == '\'' || c == '"' || c == '`';
}

// The number of "@N" at pos (saturated), or -1 when no digit follows the
// '@'; end is left after the digits.
long long NumberAt(std::string_view text, std::size_t pos, std::size_t &end)
{
    end = pos + 1;
    if (end >= text.size() || !IsDigit(text[end]))
        return -1;
    long long number = 0;
    while (end < text.size() && IsDigit(text[end])) {
        // Saturating at a million keeps a long run of digits from overflowing, and such a number
        // is still far above any value count, so it reads as out of range.
        number = std::min(number * 10 + (text[end] - '0'), 1000000LL);
        ++end;
    }
    return number;
}

struct Fault
{
    enum Kind { None, Parameter, SideBySide, AgainstQuote, AgainstWord } What = None;
    std::string Token;
};

// Reads the plain SQL of one form of the template for parameter tokens of
// any engine (SQLite's ?, ?N, :name, @name, $name, #name; PostgreSQL's $N;
// Qt's ? and :name) and for values that would run into what stands beside
// them in one form and not in the other (a literal, a placeholder).
Fault FindFault(std::string_view sql, int valueCount)
{
    // Characters no piece covers stay Plain; the second pass uses kindAt to tell literals and
    // comments beside a value.
    std::vector<TemplatePiece> kindAt(sql.size(), TemplatePiece::Plain);
    std::vector<std::pair<std::size_t, std::size_t>> plainSpans;
    ForEachTemplatePiece(sql, [&](TemplatePiece kind, std::size_t begin, std::size_t end, bool) {
        std::fill(kindAt.begin() + std::ptrdiff_t(begin), kindAt.begin() + std::ptrdiff_t(end),
                  kind);
        if (kind == TemplatePiece::Plain)
            plainSpans.emplace_back(begin, end);
    });
    // The values' places in the plain SQL.
    std::vector<std::pair<std::size_t, std::size_t>> values;
    // Past the end this gives '\0', which is no digit, name character or quote, so look-ahead
    // needs no bounds checks.
    const auto at = [&sql](std::size_t k) { return k < sql.size() ? sql[k] : '\0'; };
    for (const auto &[spanBegin, spanEnd] : plainSpans) {
        for (std::size_t i = spanBegin; i < spanEnd; ++i) {
            const char c = sql[i];
            const char before = i > 0 ? sql[i - 1] : '\0';
            std::size_t end = i + 1;
            if (c == '@') {
                // "@f" is the field, not a value.
                if (at(i + 1) == 'f')
                    continue;
                const long long number = NumberAt(sql, i, end);
                // Only @1 to @valueCount are values, so with one value "@2" falls through and is
                // reported; i then resumes after the digits.
                if (number >= 1 && number <= valueCount) {
                    values.emplace_back(i, end);
                    i = end - 1;
                    continue;
                }
                // Falling through here reports "@0", "@name", "@$x" and '@' before a quote.
                if (number < 0 && !IsNameStart(at(i + 1)) && at(i + 1) != '$'
                    && !IsQuote(at(i + 1)))
                    continue; // an operator: @>, <@, @@ ...
            } else if (c == '?') {
                // "?", "?1" and "?12" are all reported.
                while (IsDigit(at(end)))
                    ++end;
            } else if (c == ':' || c == '#') {
                if (!IsNameStart(at(i + 1)) || (c == ':' && before == ':'))
                    continue; // "::type" is a cast, "#" alone an operator
            } else if (c == '$') {
                if (IsNameChar(before) || !(IsNameChar(at(i + 1))))
                    continue; // inside a name, or no parameter
            } else {
                continue;
            }
            // The token grows over name characters but never past its plain span, so "$name" or
            // "@abc" is reported whole.
            while (end < spanEnd && IsNameChar(sql[end]))
                ++end;
            return { Fault::Parameter, std::string(sql.substr(i, end - i)) };
        }
    }
    // Where the value that ends at end begins, or npos.
    const auto valueEndingAt = [&values](std::size_t end) {
        for (const auto &value : values)
            if (value.second == end)
                return value.first;
        return std::string_view::npos;
    };
    const auto skippable = [&](std::size_t k) {
        return kindAt[k] == TemplatePiece::Comment
            || (kindAt[k] == TemplatePiece::Plain && std::isspace(static_cast<unsigned char>(sql[k])));
    };
    for (const auto &[begin, end] : values) {
        const std::string token(sql.substr(begin, end - begin));
        // What stands next to the value, blanks and comments aside.
        std::size_t previous = begin;
        while (previous > 0 && skippable(previous - 1))
            --previous;
        std::size_t next = end;
        while (next < sql.size() && skippable(next))
            ++next;
        if (const std::size_t first = valueEndingAt(previous); first != std::string_view::npos)
            return { Fault::SideBySide, std::string(sql.substr(first, end - first)) };
        const auto quoted = [&kindAt](std::size_t k) {
            return kindAt[k] == TemplatePiece::SingleQuoted || kindAt[k] == TemplatePiece::DoubleQuoted;
        };
        const char before = begin > 0 ? sql[begin - 1] : '\0';
        const char after = at(end);
        // A quote touching the value, or a literal or quoted name as its nearest neighbour across
        // blanks: "'a' @1" is reported though a blank stands between.
        if (IsQuote(before) || IsQuote(after) || (previous > 0 && quoted(previous - 1))
            || (next < sql.size() && quoted(next)))
            return { Fault::AgainstQuote, token };
        // Only the characters touching the value count here: "x@1", "@1x" and ":@1" are reported,
        // "x @1" is not.
        if (IsNameChar(before) || IsNameChar(after) || before == '@' || before == ':'
            || before == '?' || before == '#')
            return { Fault::AgainstWord, token };
    }
    return {};
}

} // namespace

std::string TDSOperat::TemplateProblem() const
{
    const int count = ValueCount();
    Fault fault = FindFault(SQLName, count);
    bool numeric = false;
    // The first read skips everything inside quotes, so a value written as '@1' is seen only in
    // the number-field form; only templates holding a single quote get this second read.
    if (fault.What == Fault::None && SQLName.find('\'') != std::string::npos) {
        fault = FindFault(NumericTemplate(SQLName, count), count);
        numeric = true;
    }
    const std::string operation = "The SQL template of operation \"" + Name + "\" "
        + (numeric ? "on a number field, where it loses its quotes, " : "");
    std::string problem;
    switch (fault.What) {
    case Fault::None:
        return {};
    case Fault::Parameter:
        problem = operation + "holds " + fault.Token
            + ", which the database would read as a parameter: values are @1, @2 and so on up to "
              "the operation's number of values, the field is @f";
        break;
    case Fault::SideBySide:
        problem = operation + "writes two values side by side (" + fault.Token
            + "): the database would read them as one";
        break;
    case Fault::AgainstQuote:
        problem = operation + "writes a value right beside quoted text (" + fault.Token
            + "): the database would read them as one";
        break;
    case Fault::AgainstWord:
        problem = operation + "writes a value right against other text (" + fault.Token
            + "): the database would read them as one";
        break;
    }
    return problem;
}

} // namespace tessera
