#include "conditiontemplate.h"

#include <dsfield.h>
#include <dsoperat.h>
#include <exceptions.h>
#include <fieldtypes.h>
#include <textroutines.h>

#include <cctype>
#include <vector>

namespace tessera {

namespace {

enum class ValueKind { Text, Number, Date, Time, DateTime };

ValueKind KindOf(const TDSField &field)
{
    if (HasType(NumericTypes, field.FieldType))
        return ValueKind::Number;
    switch (field.FieldType) {
    case 9:
        return ValueKind::Date;
    case 10:
        return ValueKind::Time;
    case 11:
        return ValueKind::DateTime;
    default:
        return ValueKind::Text;
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Optional sign, digits with an optional fraction, optional exponent; "." is
// the decimal separator whatever the locale, as in every stored text.
bool IsNumber(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

struct Item
{
    std::string Text;
};

// A single-quoted string starting at pos ('' stands for a quote) followed only
// by blanks up to the end or a comma. On success pos is left at that comma or end.
bool ReadQuotedItem(std::string_view value, size_t &pos, std::string &text)
{
    size_t i = pos + 1;
    std::string content;
    for (;;) {
        if (i >= value.size())
            return false;
        if (value[i] == '\'') {
            if (i + 1 < value.size() && value[i + 1] == '\'') {
                content += '\'';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        content += value[i++];
    }
    while (i < value.size() && IsBlank(value[i]))
        ++i;
    if (i < value.size() && value[i] != ',')
        return false;
    pos = i;
    text = std::move(content);
    return true;
}

// An item that is not a well-formed quoted string is plain text, whatever
// quotes it holds: it is written back as one literal either way.
std::vector<Item> SplitItems(std::string_view value, bool list)
{
    std::vector<Item> items;
    size_t pos = 0;
    for (;;) {
        while (pos < value.size() && IsBlank(value[pos]))
            ++pos;
        Item item;
        size_t quotedEnd = pos;
        if (pos < value.size() && value[pos] == '\''
            && ReadQuotedItem(value, quotedEnd, item.Text)
            && (list || quotedEnd == value.size())) {
            pos = quotedEnd;
        } else {
            const size_t end = list ? value.find(',', pos) : std::string_view::npos;
            item.Text = Trim(value.substr(pos, end == std::string_view::npos ? end : end - pos));
            pos = end == std::string_view::npos ? value.size() : end;
        }
        items.push_back(std::move(item));
        if (pos >= value.size())
            break;
        ++pos; // the comma
    }
    return items;
}

class TemplateFiller
{
public:
    TemplateFiller(const TDSField &field, const SqlDialect &dialect, const LocaleServices &locale)
        : m_field(field)
        , m_kind(KindOf(field))
        , m_dialect(dialect)
        , m_locale(locale)
    {
    }

    std::string DateText(const std::string &value) const
    {
        std::optional<DateTimeValue> parsed;
        switch (m_kind) {
        case ValueKind::Date:
            parsed = m_locale.ParseDateTime(value);
            if (parsed && parsed->HasTime())
                parsed.reset();
            break;
        case ValueKind::Time:
            parsed = m_locale.ParseTime(value);
            if (!parsed)
                parsed = m_locale.ParseDateTime(value);
            break;
        default:
            parsed = m_locale.ParseDateTime(value);
            break;
        }
        if (!parsed)
            throw EConvertError("'" + value + "' is not a valid date and time");
        return m_dialect.DateTimeText(*parsed, m_field.FieldType);
    }

    std::string InString(const std::string &value) const
    {
        if (m_kind == ValueKind::Date || m_kind == ValueKind::Time || m_kind == ValueKind::DateTime)
            return m_dialect.EscapeString(DateText(value));
        return m_dialect.EscapeString(value);
    }

    std::string InQuotedName(const std::string &value) const
    {
        return m_dialect.EscapeQuotedName(value);
    }

    std::string Literals(const std::string &value, bool list) const
    {
        std::string result;
        bool first = true;
        for (const Item &item : SplitItems(value, list)) {
            if (!first)
                result += ',';
            first = false;
            switch (m_kind) {
            case ValueKind::Number:
                if (!IsNumber(item.Text))
                    throw EConvertError("'" + value + "' is not a valid number");
                result += item.Text;
                break;
            case ValueKind::Date:
            case ValueKind::Time:
            case ValueKind::DateTime:
                if (item.Text.empty())
                    throw EConvertError("'" + value + "' is not a valid date and time");
                result += m_dialect.StringLiteral(DateText(item.Text));
                break;
            case ValueKind::Text:
                result += m_dialect.StringLiteral(item.Text);
                break;
            }
        }
        return result;
    }

private:
    const TDSField &m_field;
    ValueKind m_kind;
    const SqlDialect &m_dialect;
    const LocaleServices &m_locale;
};

// Whether the placeholder at [begin, end) is an item of the list of "in (...)".
bool IsInListItem(std::string_view text, size_t begin, size_t end)
{
    size_t before = begin;
    while (before > 0 && IsBlank(text[before - 1]))
        --before;
    if (before == 0 || (text[before - 1] != '(' && text[before - 1] != ','))
        return false;
    size_t after = end;
    while (after < text.size() && IsBlank(text[after]))
        ++after;
    if (after >= text.size() || (text[after] != ')' && text[after] != ','))
        return false;
    // The opening parenthesis of the enclosing list.
    int depth = 0;
    size_t open = begin;
    for (;;) {
        if (open == 0)
            return false;
        const char c = text[--open];
        if (c == ')')
            ++depth;
        else if (c == '(') {
            if (depth == 0)
                break;
            --depth;
        }
    }
    size_t wordEnd = open;
    while (wordEnd > 0 && IsBlank(text[wordEnd - 1]))
        --wordEnd;
    if (wordEnd < 2)
        return false;
    const size_t wordBegin = wordEnd - 2;
    if (wordBegin > 0 && IsNameChar(text[wordBegin - 1]))
        return false;
    return SameText(text.substr(wordBegin, 2), "in");
}

enum class Context { Plain, SingleQuoted, DoubleQuoted, LineComment, BlockComment };

} // namespace

std::string ConditionText(const TDSOperat &operat, const TDSField &field, const std::string &value1,
                          const std::string &value2, const SqlDialect &dialect,
                          const LocaleServices &locale)
{
    if (!field.Table)
        throw Exception("Field " + field.FieldName + " belongs to no table");
    const std::string alias = field.AliasName();
    std::string sql = operat.SQLName;
    if (HasType(NumericTypes, field.FieldType))
        sql = ReplaceAll(sql, "'", "");
    const int valueCount = operat.ValueCount();
    const TemplateFiller filler(field, dialect, locale);

    std::string out;
    out.reserve(sql.size() + alias.size() + value1.size() + value2.size() + 8);
    Context context = Context::Plain;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        // Comments are copied as they stand: a value written into one could end it.
        if (context == Context::LineComment) {
            out += c;
            ++i;
            if (c == '\n')
                context = Context::Plain;
            continue;
        }
        if (context == Context::BlockComment) {
            out += c;
            ++i;
            if (c == '*' && next == '/') {
                out += next;
                ++i;
                context = Context::Plain;
            }
            continue;
        }
        if (c == '@' && next == 'f') {
            out += context == Context::SingleQuoted ? dialect.EscapeString(alias)
                : context == Context::DoubleQuoted  ? dialect.EscapeQuotedName(alias)
                                                    : alias;
            i += 2;
            continue;
        }
        if (c == '@' && IsDigit(next)) {
            size_t end = i + 1;
            long long number = 0;
            while (end < sql.size() && IsDigit(sql[end])) {
                if (number < 1000000)
                    number = number * 10 + (sql[end] - '0');
                ++end;
            }
            if (number < 1 || number > valueCount) {
                out.append(sql, i, end - i);
                i = end;
                continue;
            }
            const std::string &value = number == 1 ? value1 : value2;
            if (context == Context::SingleQuoted) {
                out += filler.InString(value);
            } else if (context == Context::DoubleQuoted) {
                out += filler.InQuotedName(value);
            } else {
                const std::string literal = filler.Literals(value, IsInListItem(sql, i, end));
                // "@f-@1" with -5 must not become the comment marker "--".
                if (!out.empty() && out.back() == '-' && !literal.empty() && literal.front() == '-')
                    out += ' ';
                out += literal;
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
        switch (context) {
        case Context::Plain:
            if (c == '\'')
                context = Context::SingleQuoted;
            else if (c == '"')
                context = Context::DoubleQuoted;
            else if (c == '-' && next == '-') {
                out += next;
                ++i;
                context = Context::LineComment;
            } else if (c == '/' && next == '*') {
                out += next;
                ++i;
                context = Context::BlockComment;
            }
            break;
        case Context::SingleQuoted:
            // A doubled quote inside the string is copied as a pair and stays inside.
            if (c == '\'') {
                if (next == '\'') {
                    out += next;
                    ++i;
                } else {
                    context = Context::Plain;
                }
            }
            break;
        case Context::DoubleQuoted:
            if (c == '"') {
                if (next == '"') {
                    out += next;
                    ++i;
                } else {
                    context = Context::Plain;
                }
            }
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace tessera
