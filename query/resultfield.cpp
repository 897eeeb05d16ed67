/*
 * Builds the select-list item of a result field: each @n placeholder in its formula becomes the
 * alias name of the field at position n, and "as" plus the field's name follows unless the first
 * field already has that name. The fields are kept as a list of pointers with a parallel list of
 * full names, so a field with no pointer or no table can still be named in messages and found
 * again through ResolveFields.
 */
#include <tessera/resultfield.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <tessera/dsfield.h>
#include <tessera/exceptions.h>
#include <tessera/formulacheck.h>
#include <tessera/oxdbstructure.h>
#include <tessera/sqlkeywords.h>
#include <tessera/textroutines.h>

namespace tessera {

namespace {

// A caption made into a name that every engine reads after "as" and in
// ORDER BY: captions come from display names, which may be anything a
// database calls a column ("e-mail", "order").
std::string NameFromCaption(const std::string &caption)
{
    // Bytes of 128 and above are kept, so non-ASCII letters pass unchanged. "e-mail" becomes
    // "e_mail" and "1st" becomes "_1st".
    std::string name = caption;
    for (char &c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (!(std::isalnum(byte) || c == '_' || byte >= 128))
            c = '_';
    }
    if (!name.empty() && IsDigit(name.front()))
        name.insert(name.begin(), '_');
    // A name that is a keyword or that CheckResultFieldName rejects gets one trailing "_": "order"
    // becomes "order_".
    bool refused = IsSqlKeyword(name);
    try {
        CheckResultFieldName(name);
    } catch (const Exception &) {
        refused = true;
    }
    if (refused)
        name += '_';
    return name;
}

} // namespace

void TResultField::SetCaption(const std::string &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // A caption sets the name only while the name is empty, so a name set earlier stays.
    if (m_name.empty())
        SetName(NameFromCaption(caption));
}

void TResultField::SetName(const std::string &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // "my col" is stored as "my_col".
    std::replace(m_name.begin(), m_name.end(), ' ', '_');
}

void TResultField::AddField(TDSField *field)
{
    AddFieldName(field ? field->FullName() : std::string(), field);
}

void TResultField::AddFieldName(const std::string &fullName, TDSField *field)
{
    // Entries added to Fields alone (by older code) get empty names first.
    FieldNames.resize(size_t(Fields.Count()));
    Fields.Add(field);
    FieldNames.push_back(fullName);
}

void TResultField::ClearFields()
{
    Fields.Clear();
    FieldNames.clear();
}

std::string TResultField::FieldText(int index) const
{
    if (index < 0 || index >= Fields.Count())
        return {};
    // A field that has a table gives its current full name. Otherwise the stored name is used, or
    // an empty string.
    if (const TDSField *field = Fields.Items(index); field && field->Table)
        return field->FullName();
    return size_t(index) < FieldNames.size() ? FieldNames[size_t(index)] : std::string();
}

std::string TResultField::MessageName() const
{
    return m_caption.empty() ? m_name : m_caption;
}

std::string TResultField::MessageCaption(int position) const
{
    if (!m_caption.empty())
        return m_caption;
    // Position 0 without a caption or name gives "#1".
    return m_name.empty() ? "#" + std::to_string(position + 1) : m_name;
}

TDSField *TResultField::ResolvedField(int index) const
{
    if (index < 0 || index >= Fields.Count())
        throw Exception("Result field \"" + MessageName() + "\" has no field for @"
                        + std::to_string(index + 1));
    TDSField *field = Fields.Items(index);
    if (!field || !field->Table)
        throw Exception("Result field \"" + MessageName() + "\" refers to a missing field "
                        + FieldText(index));
    return field;
}

void TResultField::CheckFields() const
{
    for (int i = 0; i < Fields.Count(); ++i)
        ResolvedField(i);
}

void TResultField::ResolveFields(TOxDBStructure *structure)
{
    // The names are collected before ClearFields, because FieldText reads Fields. With a null
    // structure each name is kept with a null field, so CheckFields later reports it by that name.
    StringList names;
    names.reserve(size_t(FieldCount()));
    for (int i = 0; i < FieldCount(); ++i)
        names.push_back(FieldText(i));
    ClearFields();
    for (const std::string &name : names)
        AddFieldName(name,
                     structure ? structure->FindField(TDSNameKind::nkFullName, name) : nullptr);
}

std::string TResultField::GetSelectItem() const
{
    std::string text = ReplacePlaceholders(
        Formula, [this](int number, std::string_view) { return ResolvedField(number - 1)->AliasName(); });
    if (!m_name.empty()) {
        const TDSField *first = Fields.Count() > 0 ? ResolvedField(0) : nullptr;
        if (!first || first->FieldName != m_name)
            text += " as " + m_name;
    }
    return text;
}

std::string ReplacePlaceholders(
    std::string_view formula,
    const std::function<std::string(int number, std::string_view placeholder)> &replace)
{
    std::string text;
    text.reserve(formula.size() + 16);
    size_t i = 0;
    while (i < formula.size()) {
        // "@12+" calls replace with 12 and "@12". "@0" is copied as plain text.
        if (formula[i] == '@' && i + 1 < formula.size() && IsDigit(formula[i + 1])) {
            size_t end = i + 1;
            long long number = 0;
            while (end < formula.size() && IsDigit(formula[end])) {
                // Digits past the cap are skipped, not added, so a long run of digits cannot
                // overflow. The number passed on is at most 1000000.
                if (number < 1000000)
                    number = number * 10 + (formula[end] - '0');
                ++end;
            }
            if (number >= 1) {
                text += replace(int(std::min(number, 1000000LL)), formula.substr(i, end - i));
                i = end;
                continue;
            }
        }
        text += formula[i++];
    }
    return text;
}

bool TResultField::IsAggregate() const
{
    static constexpr std::array<std::string_view, 5> words { "sum", "count", "max", "min", "avg" };
    // Lowering the formula makes the match case-blind. A word counts wherever it occurs in the
    // text.
    const std::string lower = LowerCase(Formula);
    return std::any_of(words.begin(), words.end(), [&lower](std::string_view word) {
        return lower.find(word) != std::string::npos;
    });
}

} // namespace tessera
