/*
 * An ordered list that owns the result fields of a query result. Access is bounds-checked, and a
 * change callback fires after each Insert, Delete, Clear, Move and LoadFromStrings.
 * LoadFromStrings and SaveToStrings share one sectioned text form: an [RFields] section with
 * Count, then an [RFieldN] section per field, numbered from 1, holding Formula, Fields, Name,
 * Caption and Sorting. Field names read back are looked up by full name in the owner's structure.
 * ResolveFields can redo that lookup later against another structure without firing the callback.
 */
#include <tessera/rfieldlist.h>

#include <tessera/queryresult.h>

#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/sectionindex.h>

namespace tessera {

// The owner may be null; loading then keeps field names unresolved, and FormulaProblem falls back
// to the built-in functions.
TRFieldList::TRFieldList(TQueryResult *owner)
    : m_owner(owner)
{ }

TRFieldList::~TRFieldList() = default;

// Both overloads throw EListError for an index outside 0 to Count()-1 instead of returning null.
TResultField *TRFieldList::Items(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_items[size_t(index)].get();
}

const TResultField *TRFieldList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_items[size_t(index)].get();
}

TResultField *TRFieldList::Insert(int index)
{
    return Insert(index, std::make_unique<TResultField>());
}

// The index may equal Count() to append. The list takes ownership and returns the raw pointer it
// now holds.
TResultField *TRFieldList::Insert(int index, std::unique_ptr<TResultField> field)
{
    if (index < 0 || index > Count())
        throw EListError(index);
    TResultField *inserted = m_items.insert(m_items.begin() + index, std::move(field))->get();
    Changed();
    return inserted;
}

// With no callback set, changes to the list go unreported.
void TRFieldList::Changed() const
{
    if (m_changed)
        m_changed();
}

std::unique_ptr<TResultField> TRFieldList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    // Ownership goes back to the caller, so a removed field can be kept and inserted again later.
    std::unique_ptr<TResultField> removed = std::move(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
    Changed();
    return removed;
}

void TRFieldList::Clear()
{
    m_items.clear();
    Changed();
}

// newIndex is the field's place in the final list: moving 0 to 2 in A, B, C gives B, C, A. Both
// indices must already be valid.
void TRFieldList::Move(int current, int newIndex)
{
    if (current < 0 || current >= Count())
        throw EListError(current);
    if (newIndex < 0 || newIndex >= Count())
        throw EListError(newIndex);
    std::unique_ptr<TResultField> moved = std::move(m_items[size_t(current)]);
    m_items.erase(m_items.begin() + current);
    m_items.insert(m_items.begin() + newIndex, std::move(moved));
    Changed();
}

void TRFieldList::LoadFromStrings(const StringList &lines)
{
    SectionIndex sections(lines);
    // Count comes from [RFields]; zero or a negative value reads no fields and leaves an empty
    // list.
    const int count = StrToInt(KeyValueIn(sections.Section("RFields"), "Count"));
    // Every result field takes at least its header line; a larger count is not a
    // text we wrote and would only make empty fields by the million.
    if (count > 0 && size_t(count) > lines.size())
        throw Exception("Invalid result field count " + std::to_string(count));

    TOxDBStructure *structure = m_owner ? m_owner->Structure() : nullptr;
    // Fields are built aside and swapped in only at the end. A bad count or sorting value
    // therefore throws with the old items untouched and no callback fired.
    std::vector<std::unique_ptr<TResultField>> read;
    for (int i = 1; i <= count; ++i) {
        const SectionLines section = sections.Section("RField" + std::to_string(i));
        auto field = std::make_unique<TResultField>();
        field->Formula = KeyValueIn(section, "Formula");
        field->SetName(KeyValueIn(section, "Name"));
        field->SetCaption(KeyValueIn(section, "Caption"));
        const std::string sorting = KeyValueIn(section, "Sorting");
        // A missing Sorting keeps the field's default. A value outside 0 to 255 does not fit the
        // byte and is refused.
        if (!sorting.empty()) {
            const int value = StrToInt(sorting);
            if (value < 0 || value > 255)
                throw Exception("'" + sorting + "' is not a valid sorting order");
            field->Sorting = std::uint8_t(value);
        }
        // Each name is kept even when it is not found, with the found field, or null, stored
        // alongside it.
        for (const std::string &name : SplitCommaList(KeyValueIn(section, "Fields")))
            field->AddFieldName(
                name, structure ? structure->FindField(TDSNameKind::nkFullName, name) : nullptr);
        read.push_back(std::move(field));
    }
    m_items = std::move(read);
    Changed();
}

void TRFieldList::ResolveFields(TOxDBStructure *structure)
{
    // Does not fire the change callback, because the items stay where they are.
    for (auto &field : m_items)
        field->ResolveFields(structure);
}

void TRFieldList::SaveToStrings(StringList &lines) const
{
    lines.push_back("[RFields]");
    // Count comes first so the reader knows how many RFieldN sections to look for; each section
    // ends with a blank line.
    lines.push_back("Count=" + std::to_string(Count()));
    lines.push_back("");
    for (int i = 0; i < Count(); ++i) {
        const TResultField &field = *m_items[size_t(i)];
        lines.push_back("[RField" + std::to_string(i + 1) + "]");
        lines.push_back("Formula=" + field.Formula);
        std::string names;
        for (int k = 0; k < field.FieldCount(); ++k) {
            if (k > 0)
                names += ',';
            // Quoted where needed, so every name, resolved or not, reads back as it was.
            names += NameListItem(field.FieldText(k));
        }
        lines.push_back("Fields=" + names);
        lines.push_back("Name=" + field.Name());
        lines.push_back("Caption=" + field.Caption());
        // Written as a number, so it reads back through the 0 to 255 check in LoadFromStrings.
        lines.push_back("Sorting=" + std::to_string(field.Sorting));
        lines.push_back("");
    }
}

} // namespace tessera
