#include <tessera/dsoperat.h>

#include <tessera/textroutines.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace tessera {

int TDSOperat::ValueCount() const
{
    return CountChar(SQLName, '@') - 1;
}

namespace {

// How a template's text is read: plain SQL, a '' literal, a "" name or a
// comment, as the statement builder reads it when it fills the template.
enum class Piece : char { Plain, SingleQuoted, DoubleQuoted, Comment };

struct Span
{
    Piece Kind;
    std::size_t Begin;
    std::size_t End;
    bool Closed;
};

std::vector<Span> Pieces(std::string_view sql)
{
    std::vector<Span> pieces;
    std::size_t plain = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        std::size_t end = i;
        Piece kind = Piece::Plain;
        bool closed = true;
        if (c == '\'' || c == '"') {
            kind = c == '\'' ? Piece::SingleQuoted : Piece::DoubleQuoted;
            end = i + 1;
            for (;;) {
                const std::size_t close = sql.find(c, end);
                if (close == std::string_view::npos) {
                    end = sql.size();
                    closed = false;
                    break;
                }
                end = close + 1;
                if (end < sql.size() && sql[end] == c) {
                    ++end;
                    continue;
                }
                break;
            }
        } else if (c == '-' && next == '-') {
            kind = Piece::Comment;
            const std::size_t lineEnd = sql.find('\n', i + 2);
            end = lineEnd == std::string_view::npos ? sql.size() : lineEnd + 1;
        } else if (c == '/' && next == '*') {
            kind = Piece::Comment;
            const std::size_t close = sql.find("*/", i + 2);
            end = close == std::string_view::npos ? sql.size() : close + 2;
        } else {
            ++i;
            continue;
        }
        if (plain < i)
            pieces.push_back({ Piece::Plain, plain, i, true });
        pieces.push_back({ kind, i, end, closed });
        i = plain = end;
    }
    if (plain < sql.size())
        pieces.push_back({ Piece::Plain, plain, sql.size(), true });
    return pieces;
}

bool IsNameStart(char c)
{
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
        number = std::min(number * 10 + (text[end] - '0'), 1000000LL);
        ++end;
    }
    return number;
}

// The template as the builder writes it for a number field: a quoted run
// loses its quotes unless it holds a value together with other text, and
// every other single quote goes too.
std::string NumericForm(std::string_view sql, int valueCount)
{
    std::string out;
    const auto withoutQuotes = [&out](std::string_view text) {
        for (char c : text)
            if (c != '\'')
                out += c;
    };
    for (const Span &span : Pieces(sql)) {
        const std::string_view piece = sql.substr(span.Begin, span.End - span.Begin);
        if (span.Kind != Piece::SingleQuoted || !span.Closed) {
            withoutQuotes(piece);
            continue;
        }
        const std::string_view run = piece.substr(1, piece.size() - 2);
        bool value = false;
        bool otherText = false;
        for (std::size_t k = 0; k < run.size();) {
            std::size_t end = k;
            const long long number = run[k] == '@' ? NumberAt(run, k, end) : -1;
            if (number >= 1 && number <= valueCount) {
                value = true;
                k = end;
                continue;
            }
            otherText = otherText || !std::isspace(static_cast<unsigned char>(run[k]));
            ++k;
        }
        if (value && otherText)
            out += piece;
        else
            withoutQuotes(run);
    }
    return out;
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
    const std::vector<Span> pieces = Pieces(sql);
    std::vector<Piece> kindAt(sql.size(), Piece::Plain);
    for (const Span &span : pieces)
        for (std::size_t k = span.Begin; k < span.End; ++k)
            kindAt[k] = span.Kind;
    // The values' places in the plain SQL.
    std::vector<std::pair<std::size_t, std::size_t>> values;
    const auto at = [&sql](std::size_t k) { return k < sql.size() ? sql[k] : '\0'; };
    for (const Span &span : pieces) {
        if (span.Kind != Piece::Plain)
            continue;
        for (std::size_t i = span.Begin; i < span.End; ++i) {
            const char c = sql[i];
            const char before = i > 0 ? sql[i - 1] : '\0';
            std::size_t end = i + 1;
            if (c == '@') {
                if (at(i + 1) == 'f')
                    continue;
                const long long number = NumberAt(sql, i, end);
                if (number >= 1 && number <= valueCount) {
                    values.emplace_back(i, end);
                    i = end - 1;
                    continue;
                }
                if (number < 0 && !IsNameStart(at(i + 1)) && at(i + 1) != '$'
                    && !IsQuote(at(i + 1)))
                    continue; // an operator: @>, <@, @@ ...
            } else if (c == '?') {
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
            while (end < span.End && IsNameChar(sql[end]))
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
        return kindAt[k] == Piece::Comment
            || (kindAt[k] == Piece::Plain && std::isspace(static_cast<unsigned char>(sql[k])));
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
            return kindAt[k] == Piece::SingleQuoted || kindAt[k] == Piece::DoubleQuoted;
        };
        const char before = begin > 0 ? sql[begin - 1] : '\0';
        const char after = at(end);
        if (IsQuote(before) || IsQuote(after) || (previous > 0 && quoted(previous - 1))
            || (next < sql.size() && quoted(next)))
            return { Fault::AgainstQuote, token };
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
    if (fault.What == Fault::None && SQLName.find('\'') != std::string::npos) {
        fault = FindFault(NumericForm(SQLName, count), count);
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
