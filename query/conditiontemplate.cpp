#include <tessera/conditiontemplate.h>
#include "conditiontemplate_p.h"
#include "templatetext_p.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <memory>
#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/fieldtypes.h>
#include <tessera/textroutines.h>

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

bool IsSpaceOrLineBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Optional sign, digits with an optional fraction, optional exponent; "." is
// the decimal separator whatever the locale, as in every stored text.
bool IsNumber(std::string_view s)
{
    return !s.empty() && DecimalNumberLength(s) == s.size();
}

// The power of ten of the first significant digit of a number in plain
// form ("120" 2, "0.05" -2, "1.5e3" 3); 0 for zero. Saturates far beyond the
// range of a double.
long long DecimalMagnitude(std::string_view plain)
{
    const size_t exponentAt = plain.find('e');
    const std::string_view mantissa = plain.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = plain.substr(exponentAt + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
        exponent = negative ? -exponent : exponent;
    }
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const long long position = first < point ? static_cast<long long>(point - first - 1)
                                             : -static_cast<long long>(first - point);
    return position + exponent;
}

// The number of a value that IsNumber accepts, in the plain form that SQL
// and JSON both read: no "+", no leading zeros, digits on both sides of a
// point. Whole numbers that fit 64 bits are integers, the rest reals, Real
// the nearest double: 0 below its range and infinity beyond it, as the
// engines that read such a literal as a double do.
BoundValue NumberValue(std::string_view item)
{
    BoundValue value;
    std::string &text = value.Text;
    size_t i = 0;
    if (item[i] == '+' || item[i] == '-') {
        if (item[i] == '-')
            text += '-';
        ++i;
    }
    const size_t digitsBegin = i;
    while (i < item.size() && IsDigit(item[i]))
        ++i;
    std::string_view whole = item.substr(digitsBegin, i - digitsBegin);
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    text += whole.empty() ? std::string_view("0") : whole;
    const bool real = i < item.size();
    if (i < item.size() && item[i] == '.') {
        const size_t fractionBegin = ++i;
        while (i < item.size() && IsDigit(item[i]))
            ++i;
        text += '.';
        text += i > fractionBegin ? item.substr(fractionBegin, i - fractionBegin) : "0";
    }
    if (i < item.size()) { // the exponent, as IsNumber read it
        text += 'e';
        text += item.substr(i + 1);
    }
    const char *begin = text.data();
    const char *end = text.data() + text.size();
    if (!real) {
        const auto [ptr, error] = std::from_chars(begin, end, value.Integer);
        if (error == std::errc() && ptr == end) {
            value.Type = BoundValueType::Integer;
            text = std::to_string(value.Integer);
            return value;
        }
    }
    value.Type = BoundValueType::Real;
    if (std::from_chars(begin, end, value.Real).ec == std::errc::result_out_of_range) {
        const double magnitude
            = DecimalMagnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        value.Real = text.front() == '-' ? -magnitude : magnitude;
    }
    return value;
}

// A single-quoted string starting at pos ('' stands for a quote) followed only
// by blanks up to the end or a comma. On success pos is left at that comma or end.
bool ReadQuotedItem(std::string_view value, size_t &pos, std::string &text)
{
    size_t i = pos + 1;
    text.clear();
    for (;;) {
        if (i >= value.size())
            return false;
        if (value[i] == '\'') {
            if (i + 1 < value.size() && value[i + 1] == '\'') {
                text += '\'';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        text += value[i++];
    }
    while (i < value.size() && IsSpaceOrLineBreak(value[i]))
        ++i;
    if (i < value.size() && value[i] != ',')
        return false;
    pos = i;
    return true;
}

// Calls each(item) for the items of the value: one item, or with list the
// comma-separated items. An item that is not a well-formed quoted string is
// plain text, whatever quotes it holds: it is written back as one literal either way.
template<typename Each> void ForEachItem(std::string_view value, bool list, Each each)
{
    std::string quoted;
    size_t pos = 0;
    for (;;) {
        while (pos < value.size() && IsSpaceOrLineBreak(value[pos]))
            ++pos;
        size_t quotedEnd = pos;
        if (pos < value.size() && value[pos] == '\'' && ReadQuotedItem(value, quotedEnd, quoted)
            && (list || quotedEnd == value.size())) {
            pos = quotedEnd;
            each(std::string_view(quoted));
        } else {
            const size_t end = list ? value.find(',', pos) : std::string_view::npos;
            each(TrimmedView(value.substr(pos, end == std::string_view::npos ? end : end - pos)));
            pos = end == std::string_view::npos ? value.size() : end;
        }
        if (pos >= value.size())
            break;
        ++pos; // the comma
    }
}

// Writes values into a template: as literals, or, with a list of values to
// fill, as placeholders whose values go into the list.
class TemplateFiller
{
public:
    TemplateFiller(const TDSField &field, const SqlDialect &dialect, const LocaleServices &locale,
                   std::vector<BoundValue> *values)
        : m_field(field)
        , m_kind(KindOf(field))
        , m_dialect(dialect)
        , m_locale(locale)
        , m_values(values)
    { }

    bool Binds() const { return m_values != nullptr; }

    bool IsDateKind() const
    {
        return m_kind == ValueKind::Date || m_kind == ValueKind::Time
            || m_kind == ValueKind::DateTime;
    }

    // text is an item of value, the whole value goes into the message.
    void AppendDateText(std::string &out, std::string_view text, const std::string &value) const
    {
        BoundValue date = DateValue(text, value);
        out += date.Text;
    }

    BoundValue DateValue(std::string_view text, const std::string &value) const
    {
        std::optional<DateTimeValue> parsed;
        int literalType = m_field.FieldType;
        switch (m_kind) {
        case ValueKind::Date:
            // A stored query may give a date a time of day, and the row shows
            // it; the statement then says the same rather than failing.
            parsed = m_locale.ParseDateTime(text);
            if (parsed && parsed->HasTime())
                literalType = 11;
            break;
        case ValueKind::Time:
            parsed = m_locale.ParseTime(text);
            if (!parsed)
                parsed = m_locale.ParseDateTime(text);
            break;
        default:
            parsed = m_locale.ParseDateTime(text);
            break;
        }
        if (!parsed)
            throw EConvertError("'" + value + "' is not a valid date and time");
        BoundValue date;
        date.Type = literalType == ftDate ? BoundValueType::Date
            : literalType == 10           ? BoundValueType::Time
                                          : BoundValueType::DateTime;
        date.DateTime = *parsed;
        m_dialect.AppendDateTimeText(date.Text, *parsed, literalType);
        return date;
    }

    // The text a value other than a date stands for inside the template's
    // quotes, the same for both forms. In a LIKE pattern (pattern), where
    // the dialect's LIKE reads a backslash as its escape character, each
    // backslash is doubled to stand for itself, as it does on SQLite; "%"
    // and "_" stay wildcards, as the templates mean them.
    std::string_view QuotedText(const std::string &value, bool pattern) const
    {
        if (!pattern || !m_dialect.LikeEscapesWithBackslash()
            || value.find('\\') == std::string::npos)
            return value;
        m_buffer.clear();
        for (char c : value) {
            m_buffer += c;
            if (c == '\\')
                m_buffer += c;
        }
        return m_buffer;
    }

    // A value standing alone between the template's quotes: one placeholder
    // with the whole value, a date as a date, anything else as text.
    void BindInString(std::string &out, const std::string &value, bool pattern) const
    {
        BoundValue bound;
        if (IsDateKind())
            bound = DateValue(value, value);
        else
            bound.Text = QuotedText(value, pattern);
        m_dialect.AppendPlaceholder(out, bound);
        m_values->push_back(std::move(bound));
    }

    // A value inside the template's quoted text: the text it stands for
    // there, bound as text.
    void BindInConcatenation(std::vector<ConcatPart> &parts, const std::string &value,
                             bool pattern) const
    {
        BoundValue text;
        if (IsDateKind())
            text.Text = DateValue(value, value).Text;
        else
            text.Text = QuotedText(value, pattern);
        m_values->push_back(std::move(text));
        parts.push_back({ true, {} });
    }

    void AppendInString(std::string &out, const std::string &value, bool pattern) const
    {
        if (IsDateKind())
            AppendDateText(out, value, value);
        else
            m_dialect.AppendEscapedString(out, QuotedText(value, pattern));
    }

    void AppendInQuotedName(std::string &out, const std::string &value) const
    {
        m_dialect.AppendEscapedName(out, value);
    }

    void AppendLiterals(std::string &out, const std::string &value, bool list) const
    {
        bool first = true;
        ForEachItem(value, list, [&](std::string_view item) {
            if (!first)
                out += ',';
            first = false;
            if (m_values) {
                m_values->push_back(ItemValue(item, value));
                m_dialect.AppendPlaceholder(out, m_values->back());
                return;
            }
            switch (m_kind) {
            case ValueKind::Number:
                if (!IsNumber(item))
                    throw EConvertError("'" + value + "' is not a valid number");
                // "@f-@1" with -5 must not become the comment marker "--".
                if (item.front() == '-' && !out.empty() && out.back() == '-')
                    out += ' ';
                out += item;
                break;
            case ValueKind::Date:
            case ValueKind::Time:
            case ValueKind::DateTime:
                out += '\'';
                AppendDateText(out, item, value);
                out += '\'';
                break;
            case ValueKind::Text:
                out += '\'';
                m_dialect.AppendEscapedString(out, item);
                out += '\'';
                break;
            }
        });
    }

private:
    BoundValue ItemValue(std::string_view item, const std::string &value) const
    {
        switch (m_kind) {
        case ValueKind::Number:
            if (!IsNumber(item))
                throw EConvertError("'" + value + "' is not a valid number");
            return NumberValue(item);
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::DateTime:
            return DateValue(item, value);
        case ValueKind::Text:
            break;
        }
        BoundValue text;
        text.Text = item;
        return text;
    }

    const TDSField &m_field;
    ValueKind m_kind;
    const SqlDialect &m_dialect;
    const LocaleServices &m_locale;
    std::vector<BoundValue> *m_values; // Not owned; nullptr for literals.
    mutable std::string m_buffer; // QuotedText's, when it changes the value
};

// Whether the placeholder at [begin, end) is an item of the list of "in (...)".
bool IsInListItem(std::string_view text, size_t begin, size_t end)
{
    size_t before = begin;
    while (before > 0 && IsSpaceOrLineBreak(text[before - 1]))
        --before;
    if (before == 0 || (text[before - 1] != '(' && text[before - 1] != ','))
        return false;
    size_t after = end;
    while (after < text.size() && IsSpaceOrLineBreak(text[after]))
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
    while (wordEnd > 0 && IsSpaceOrLineBreak(text[wordEnd - 1]))
        --wordEnd;
    if (wordEnd < 2)
        return false;
    const size_t wordBegin = wordEnd - 2;
    if (wordBegin > 0 && IsWordChar(text[wordBegin - 1]))
        return false;
    return SameText(text.substr(wordBegin, 2), "in");
}

} // namespace

// What FillTemplate reads from an operation's template before any value goes
// in; the same for every condition of the operation on fields of one kind.
struct ConditionTemplates::Prepared
{
    const TDSOperat *Operat; // Not owned.
    bool Numeric;
    int ValueCount;
    std::string Sql; // the template, without single quotes for a numeric field
    struct Span
    {
        int Kind; // a TemplatePiece
        bool Closed;
        std::size_t Begin;
        std::size_t End;
        bool LikePattern = false; // a quoted pattern operand of LIKE or ILIKE
    };
    std::vector<Span> Pieces;
};

namespace {

// Whether the SQL ends with the word LIKE or ILIKE ("not like" too), blanks aside.
bool EndsWithLike(std::string_view sql)
{
    sql = TrimmedView(sql);
    size_t wordBegin = sql.size();
    while (wordBegin > 0 && IsWordChar(sql[wordBegin - 1]))
        --wordBegin;
    const std::string_view word = sql.substr(wordBegin);
    return SameText(word, "like") || SameText(word, "ilike");
}

void Prepare(ConditionTemplates::Prepared &prepared, const TDSOperat &operat, bool numeric)
{
    prepared.Operat = &operat;
    prepared.Numeric = numeric;
    prepared.ValueCount = operat.ValueCount();
    if (numeric && operat.SQLName.find('\'') != std::string::npos)
        prepared.Sql = NumericTemplate(operat.SQLName, prepared.ValueCount);
    else
        prepared.Sql = operat.SQLName;
    std::string_view sql = prepared.Sql;
    // The plain SQL last seen, comments and blanks aside.
    std::string_view before;
    ForEachTemplatePiece(sql, [&](TemplatePiece kind, size_t begin, size_t end, bool closed) {
        const std::string_view piece = sql.substr(begin, end - begin);
        prepared.Pieces.push_back({ int(kind), closed, begin, end,
                                    kind == TemplatePiece::SingleQuoted && EndsWithLike(before) });
        if (kind == TemplatePiece::Comment || (kind == TemplatePiece::Plain && TrimmedView(piece).empty()))
            return;
        before = kind == TemplatePiece::Plain ? piece : std::string_view();
    });
}

void FillTemplate(std::string &out, const TDSOperat &operat, const TDSField &field,
                  const std::string &value1, const std::string &value2, const SqlDialect &dialect,
                  const LocaleServices &locale, std::vector<BoundValue> *values,
                  const ConditionTemplates::Prepared *prepared = nullptr)
{
    out.clear();
    if (!field.Table)
        throw Exception("Field " + field.FieldName + " belongs to no table");
    ConditionTemplates::Prepared once;
    if (!prepared) {
        Prepare(once, operat, HasType(NumericTypes, field.FieldType));
        prepared = &once;
    }
    const std::string &alias = field.Table->Alias;
    const int valueCount = prepared->ValueCount;
    const std::string_view sql = prepared->Sql;
    const TemplateFiller filler(field, dialect, locale, values);

    // Writes [i, stop) of a piece into target with "@f" filled in and
    // onValue(target, value, begin, end) writing each placeholder's value.
    const auto fillText = [&](std::string &target, TemplatePiece kind, size_t i, size_t stop,
                              auto onValue) {
        while (i < stop) {
            const size_t at = sql.find('@', i);
            const size_t copyEnd = at == std::string_view::npos || at >= stop ? stop : at;
            target.append(sql, i, copyEnd - i);
            i = copyEnd;
            if (i >= stop)
                break;
            if (i + 1 < stop && sql[i + 1] == 'f') {
                if (kind == TemplatePiece::Plain) {
                    target += alias;
                    target += '.';
                    target += field.FieldName;
                } else {
                    const std::string aliasName = field.AliasName();
                    if (kind == TemplatePiece::SingleQuoted)
                        dialect.AppendEscapedString(target, aliasName);
                    else
                        dialect.AppendEscapedName(target, aliasName);
                }
                i += 2;
                continue;
            }
            size_t placeholderEnd = i;
            const long long number
                = TemplatePlaceholderAt(sql.substr(0, stop), i, valueCount, placeholderEnd);
            if (number == 0)
                target.append(sql, i, placeholderEnd - i);
            else
                onValue(target, number == 1 ? value1 : value2, i, placeholderEnd);
            i = placeholderEnd;
        }
    };

    out.reserve(sql.size() + alias.size() + field.FieldName.size() + value1.size() + value2.size()
                + 8);
    const auto writePiece = [&](const ConditionTemplates::Prepared::Span &span) {
        const TemplatePiece kind = TemplatePiece(span.Kind);
        const size_t begin = span.Begin;
        const size_t end = span.End;
        const bool closed = span.Closed;
        // Comments are copied as they stand: a value written into one could end it.
        if (kind == TemplatePiece::Comment) {
            out.append(sql, begin, end - begin);
            return;
        }
        if (kind == TemplatePiece::Plain) {
            fillText(out, kind, begin, end,
                     [&](std::string &target, const std::string &value, size_t at, size_t after) {
                         filler.AppendLiterals(target, value, IsInListItem(sql, at, after));
                     });
            return;
        }
        // The text between a quoted piece's quotes is what its values go into.
        const size_t stop = closed ? end - 1 : end;
        if (kind == TemplatePiece::SingleQuoted && closed && filler.Binds()) {
            const std::string_view run = sql.substr(begin + 1, stop - begin - 1);
            size_t runEnd = 0;
            if (!run.empty()) {
                const long long number = TemplatePlaceholderAt(run, 0, valueCount, runEnd);
                if (number != 0 && runEnd == run.size()) {
                    filler.BindInString(out, number == 1 ? value1 : value2, span.LikePattern);
                    return;
                }
            }
            // Text and values: the text parts and a placeholder for each value.
            std::vector<ConcatPart> parts;
            std::string text;
            fillText(text, kind, begin + 1, stop,
                     [&](std::string &, const std::string &value, size_t, size_t) {
                         parts.push_back({ false, std::move(text) });
                         text.clear();
                         filler.BindInConcatenation(parts, value, span.LikePattern);
                     });
            if (parts.empty()) {
                out += '\'';
                out += text;
                out += '\'';
            } else {
                parts.push_back({ false, std::move(text) });
                dialect.AppendConcatenation(out, parts);
            }
            return;
        }
        out += sql[begin];
        fillText(out, kind, begin + 1, stop,
                 [&](std::string &target, const std::string &value, size_t, size_t) {
                     if (kind == TemplatePiece::SingleQuoted)
                         filler.AppendInString(target, value, span.LikePattern);
                     else
                         filler.AppendInQuotedName(target, value);
                 });
        out.append(sql, stop, end - stop);
    };
    for (const ConditionTemplates::Prepared::Span &piece : prepared->Pieces)
        writePiece(piece);
}

} // namespace

ConditionTemplates::ConditionTemplates() = default;

ConditionTemplates::~ConditionTemplates() = default;

void ConditionTemplates::Write(std::string &out, const TDSOperat &operat, const TDSField &field,
                               const std::string &value1, const std::string &value2,
                               const SqlDialect &dialect, const LocaleServices &locale,
                               std::vector<BoundValue> *values)
{
    const bool numeric = HasType(NumericTypes, field.FieldType);
    const Prepared *prepared = nullptr;
    for (const auto &candidate : m_prepared)
        if (candidate->Operat == &operat && candidate->Numeric == numeric)
            prepared = candidate.get();
    if (!prepared) {
        auto made = std::make_unique<Prepared>();
        Prepare(*made, operat, numeric);
        prepared = made.get();
        m_prepared.push_back(std::move(made));
    }
    FillTemplate(out, operat, field, value1, value2, dialect, locale, values, prepared);
}

std::string ConditionText(const TDSOperat &operat, const TDSField &field, const std::string &value1,
                          const std::string &value2, const SqlDialect &dialect,
                          const LocaleServices &locale)
{
    std::string out;
    FillTemplate(out, operat, field, value1, value2, dialect, locale, nullptr);
    return out;
}

std::string BoundConditionText(const TDSOperat &operat, const TDSField &field,
                               const std::string &value1, const std::string &value2,
                               const SqlDialect &dialect, const LocaleServices &locale,
                               std::vector<BoundValue> &values)
{
    std::string out;
    FillTemplate(out, operat, field, value1, value2, dialect, locale, &values);
    return out;
}

} // namespace tessera
