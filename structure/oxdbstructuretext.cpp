// The structure text: reading, writing and the files that hold it.
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/sectionindex.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

namespace tessera {

namespace {

constexpr const char *LinkTypeWords[] = { "Inner", "Left", "Right", "Full" };

constexpr std::array<std::string_view, 9> FieldKeys = {
    "FieldName", "TableName", "DisplayName", "EditType", "FieldType",
    "FieldSize", "Items",     "Values",      "Operats",
};

std::uint8_t LinkTypeFromText(std::string_view text)
{
    if (SameText(text, "left"))
        return ltLeft;
    if (SameText(text, "right"))
        return ltRight;
    if (SameText(text, "full"))
        return ltFull;
    return ltInner;
}

// Writes lines into a list in place: a list written again (the usual case
// for a structure saved repeatedly) keeps its strings' storage, which on
// large structures saves most of the writer's time in the allocator.
class LineWriter
{
public:
    explicit LineWriter(StringList &lines)
        : m_lines(lines)
    { }
    std::string &Put(std::initializer_list<std::string_view> pieces)
    {
        if (m_count == m_lines.size())
            m_lines.emplace_back();
        std::string &line = m_lines[m_count++];
        line.clear();
        for (std::string_view piece : pieces)
            line += piece;
        return line;
    }
    void Finish() { m_lines.resize(m_count); }

private:
    StringList &m_lines;
    std::size_t m_count = 0;
};

// Table lookups of the reader: the first table of a name ignoring letter
// case, as FindTable gives it, without a scan of all tables per lookup.
class TableLookup
{
public:
    explicit TableLookup(TOxDBStructure &structure)
    {
        for (int i = 0; i < structure.TableCount(); ++i) {
            TDSTable *table = structure.Tables(i);
            m_tables.try_emplace(LowerCase(table->TableName()), table);
        }
    }
    TDSTable *Find(const std::string &name) const
    {
        const auto it = m_tables.find(LowerCase(name));
        return it == m_tables.end() ? nullptr : it->second;
    }
    TDSTable *Require(const std::string &name) const
    {
        TDSTable *table = Find(name);
        if (!table)
            throw EDBSError("No such table " + name);
        return table;
    }

private:
    std::unordered_map<std::string, TDSTable *> m_tables;
};

bool SameContent(const TDSOperat &a, const TDSOperat &b)
{
    return a.DisplayName == b.DisplayName && a.SQLName == b.SQLName && a.ValFormat == b.ValFormat
        && a.AppliedTypes == b.AppliedTypes;
}

bool SameContent(const TDSLink &a, const TDSLink &b)
{
    return a.FldName1 == b.FldName1 && a.FldName2 == b.FldName2 && a.LinkType == b.LinkType;
}

bool SameContent(const TDSField &a, const TDSField &b)
{
    if (a.DisplayName != b.DisplayName || a.EditType() != b.EditType()
        || a.FieldType != b.FieldType || a.FieldSize != b.FieldSize
        || a.OperatCount() != b.OperatCount())
        return false;
    for (int i = 0; i < a.OperatCount(); ++i) {
        if (a.Operat(i)->Name != b.Operat(i)->Name)
            return false;
    }
    const TDSListEditor *listA = a.ListEditor();
    const TDSListEditor *listB = b.ListEditor();
    return !listA || (listA->Items == listB->Items && listA->Values == listB->Values);
}

// The text holds one section per name, and the reader gives every entry of a
// name the content of the first section. A structure whose entries of one
// name differ would come back changed, so it is refused before anything is
// written; entries that repeat a name with the same content read back as
// they are and stay allowed. Two tables of one name are refused whatever
// they hold: each would read the links of both, doubling them on every save.
void CheckNamesReadBack(const TOxDBStructure &structure)
{
    std::unordered_map<std::string, const TDSTable *> tables;
    for (int i = 0; i < structure.TableCount(); ++i) {
        const TDSTable *table = structure.Tables(i);
        if (!tables.try_emplace(LowerCase(table->TableName()), table).second)
            throw EDBSError("Two tables are named " + table->TableName());
    }
    // Display names are looked up ignoring letter case, so operations whose
    // names differ only in case share one.
    std::unordered_map<std::string, const TDSOperat *> operations;
    for (int i = 0; i < structure.OperationCount(); ++i) {
        const TDSOperat *operat = structure.Operations(i);
        const auto [it, added] = operations.try_emplace(LowerCase(operat->Name), operat);
        if (!added && !SameContent(*it->second, *operat))
            throw EDBSError("Two operations are named " + operat->Name);
    }
    std::unordered_map<std::string, const TDSLink *> links;
    for (int i = 0; i < structure.LinkCount(); ++i) {
        const TDSLink *link = structure.Links(i);
        std::string name = link->Table1->TableName() + "-" + link->Table2->TableName();
        const auto [it, added] = links.try_emplace(name, link);
        if (!added && !SameContent(*it->second, *link))
            throw EDBSError("Two links are named " + name);
    }
    std::unordered_map<std::string, const TDSField *> fields;
    for (int i = 0; i < structure.FieldCount(); ++i) {
        const TDSField *field = structure.Fields(i);
        std::string name = field->FullName();
        const auto [it, added] = fields.try_emplace(name, field);
        if (!added && !SameContent(*it->second, *field))
            throw EDBSError("Two fields are named " + name);
    }
}

} // namespace

std::string TOxDBStructure::TypesToText(TFieldTypes types)
{
    std::string text;
    for (int code = 0; code < FieldTypeCount; ++code) {
        if (HasType(types, code)) {
            text += std::to_string(code);
            text += ',';
        }
    }
    return text;
}

TFieldTypes TOxDBStructure::TextToTypes(const std::string &text)
{
    TFieldTypes types = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        // Every code, the last one too, is followed by ","; without it the
        // code converts as the empty text and fails.
        const auto comma = rest.find(',');
        const std::string_view item
            = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        const int code = StrToInt(item);
        if (code < 0 || code >= FieldTypeCount)
            throw EDBSError("Invalid field type code " + std::string(item));
        rest.remove_prefix(comma + 1);
        types |= TypeBit(code);
    }
    return types;
}

void TOxDBStructure::ReadStruct(const StringList &lines)
{
    // Built aside and swapped in whole: a text that fails half way must not
    // cost the structure its content (the editor's unsaved work).
    TOxDBStructure fresh;
    fresh.m_operations.clear();
    fresh.ReadContent(lines);
    ReplaceContent(fresh);
}

void TOxDBStructure::ReadContent(const StringList &lines)
{
    SectionIndex sections(lines);

    const auto [versionText, defaultMainName]
        = KeyValuesIn(sections.Section("Main"),
                      std::array<std::string_view, 2> { "Version", "DefaultMainTable" });
    Version = versionText.empty() ? 1.1 : StrToFloat(versionText);

    const SectionLines operations = sections.Section("Operations");
    if (Version < 1.2) {
        for (const std::string &line : operations) {
            if (Trim(line).empty())
                continue;
            // Newer texts skip a nameless entry too; read here, it would be
            // written in the newer form and then lost.
            std::string name = TextBefore(line, '=');
            if (name.empty())
                continue;
            const std::string rest = TextAfter(line, '=');
            AddOperation(name, TextBefore(rest, ','), TextAfter(rest, ','), "", 0);
        }
    } else {
        const KeyIndex displayNames(operations);
        for (const std::string &line : operations) {
            const std::string name = EntryName(line);
            if (name.empty())
                continue;
            const auto [sqlName, valFormat, appliedTypes] = KeyValuesIn(
                sections.Section("Operation:" + name),
                std::array<std::string_view, 3> { "SQLName", "ValFormat", "AppliedTypes" });
            AddOperation(name, displayNames.Value(name), std::string(sqlName),
                         std::string(valFormat), TextToTypes(std::string(appliedTypes)));
        }
    }

    // A template the engines would read otherwise than the builder writes
    // it is refused here, before any query is built on it.
    for (int i = 0; i < OperationCount(); ++i) {
        const std::string problem = Operations(i)->TemplateProblem();
        if (!problem.empty())
            throw EDBSError(problem);
    }

    for (const std::string &line : sections.Section("Tables")) {
        if (!Trim(line).empty())
            AddTable(TextBefore(line, '='), TextAfter(line, '='));
    }
    const TableLookup tables(*this);

    // All tables exist before the first link is read: links may name tables
    // that come later.
    for (int i = 0; i < TableCount(); ++i) {
        TDSTable *table = m_tables[std::size_t(i)].get();
        const auto [alias, linkNames]
            = KeyValuesIn(sections.Section("Table:" + table->TableName()),
                          std::array<std::string_view, 2> { "Alias", "Links" });
        table->Alias = std::string(alias);
        for (const std::string &other : SplitCommaList(linkNames)) {
            const auto [fldName1, fldName2, linkType] = KeyValuesIn(
                sections.Section("Link:" + table->TableName() + "-" + other),
                std::array<std::string_view, 3> { "FldName1", "FldName2", "LinkType" });
            TDSTable *table1 = tables.Require(table->TableName());
            TDSTable *table2 = tables.Require(other);
            const int position = AddLinkBetween(table1, table2, std::string(fldName1),
                                                std::string(fldName2), ltInner);
            m_links[std::size_t(position)]->LinkType = LinkTypeFromText(linkType);
        }
    }

    DefaultMainTable = tables.Find(std::string(defaultMainName));

    std::unordered_map<std::string, int> operatPositions;
    for (int i = OperationCount() - 1; i >= 0; --i)
        operatPositions[m_operations[std::size_t(i)]->Name] = i;

    for (const std::string &line : sections.Section("Fields")) {
        if (Trim(line).empty())
            continue;
        const bool keyHoldsDisplayName = Version <= 1.21;
        const std::string key = keyHoldsDisplayName ? TextBefore(line, '=') : line;
        const std::string displayName = keyHoldsDisplayName ? TextAfter(line, '=') : std::string();
        const auto [fieldNameValue, tableName, displayNameValue, editTypeText, fieldType, fieldSize,
                    items, values, operats]
            = KeyValuesIn(sections.Section("Field:" + key), FieldKeys);
        const std::string fieldName = Version < 1.21 ? key : std::string(fieldNameValue);
        TDSField *field = m_fields[std::size_t(AddField(fieldName, displayName, nullptr))].get();
        field->Table = tables.Require(std::string(tableName));
        if (Version > 1.21)
            field->DisplayName = std::string(displayNameValue);

        const int editType = StrToInt(editTypeText);
        if (editType < 0 || editType > 255)
            throw EDBSError("Invalid edit type " + std::string(editTypeText));
        field->SetEditType(std::uint8_t(editType));
        field->FieldType = StrToInt(fieldType);
        field->FieldSize = StrToInt(fieldSize);
        if (TDSListEditor *list = field->ListEditor()) {
            list->Items = SplitCommaList(items);
            list->Values = SplitCommaList(values);
        }
        for (const std::string &name : SplitCommaList(operats)) {
            const auto it = operatPositions.find(name);
            if (it == operatPositions.end())
                throw EDBSError("Operator not found " + name);
            field->Operats.push_back(it->second);
        }
    }
}

void TOxDBStructure::WriteStruct(StringList &lines) const
{
    // Everything that could fail is checked first, so that a failure leaves
    // the list as it was even though it is then written in place.
    for (const auto &field : m_fields) {
        if (!field->Table)
            throw EDBSError("Field without table " + field->FieldName);
        Tables(field->Table->Index);
        for (int i = 0; i < field->OperatCount(); ++i)
            field->Operat(i);
    }
    CheckNamesReadBack(*this);

    lines.reserve(32 + m_operations.size() * 8 + m_tables.size() * 6 + m_links.size() * 5
                  + m_fields.size() * 11);
    LineWriter out(lines);
    out.Put({ "[Main]" });
    out.Put({ "Version=1.23" });
    out.Put({ "DefaultMainTable=",
              DefaultMainTable ? std::string_view(DefaultMainTable->TableName()) : "" });
    out.Put({ " " });

    out.Put({ "[Operations]" });
    for (const auto &operat : m_operations)
        out.Put({ operat->Name, "=", operat->DisplayName });
    for (const auto &operat : m_operations) {
        out.Put({ " " });
        out.Put({ "[Operation:", operat->Name, "]" });
        out.Put({ "DisplayName=", operat->DisplayName });
        out.Put({ "SQLName=", operat->SQLName });
        out.Put({ "ValFormat=", operat->ValFormat });
        out.Put({ "AppliedTypes=", TypesToText(operat->AppliedTypes) });
    }
    out.Put({ " " });

    out.Put({ "[Tables]" });
    for (const auto &table : m_tables)
        out.Put({ table->TableName(), "=", table->DisplayName });
    std::vector<const TDSLink *> ownLinks;
    for (const auto &table : m_tables) {
        ownLinks.clear();
        const auto &list = table->m_links;
        for (auto it = list.begin(); it != list.end(); ++it) {
            const TDSLink *link = *it;
            if (link->Table1->Index != table->Index)
                continue;
            // A link from a table to itself stands twice in its list but is
            // one link: writing it twice would double it on every save.
            if (link->Table2 == link->Table1 && std::find(list.begin(), it, link) != it)
                continue;
            ownLinks.push_back(link);
        }
        out.Put({ " " });
        out.Put({ "[Table:", table->TableName(), "]" });
        out.Put({ "Alias=", table->Alias });
        std::string &names = out.Put({ "Links=" });
        for (std::size_t i = 0; i < ownLinks.size(); ++i) {
            if (i > 0)
                names += ',';
            names += NameListItem(ownLinks[i]->Table2->TableName());
        }
        for (const TDSLink *link : ownLinks) {
            out.Put({ " " });
            out.Put({ "[Link:", table->TableName(), "-", link->Table2->TableName(), "]" });
            out.Put({ "FldName1=", link->FldName1 });
            out.Put({ "FldName2=", link->FldName2 });
            if (link->LinkType <= ltFull)
                out.Put({ "LinkType=", LinkTypeWords[link->LinkType] });
        }
    }
    out.Put({ " " });

    out.Put({ "[Fields]" });
    for (const auto &field : m_fields)
        out.Put({ field->Table->TableName(), ".", field->FieldName });
    for (const auto &field : m_fields) {
        out.Put({ " " });
        out.Put({ "[Field:", field->Table->TableName(), ".", field->FieldName, "]" });
        out.Put({ "FieldName=", field->FieldName });
        out.Put({ "DisplayName=", field->DisplayName });
        out.Put({ "TableName=", Tables(field->Table->Index)->TableName() });
        out.Put({ "EditType=", std::to_string(field->EditType()) });
        out.Put({ "FieldType=", std::to_string(field->FieldType) });
        out.Put({ "FieldSize=", std::to_string(field->FieldSize) });
        if (const TDSListEditor *list = field->ListEditor()) {
            out.Put({ "Items=", QuotedList(list->Items) });
            out.Put({ "Values=", QuotedList(list->Values) });
        }
        std::string &operats = out.Put({ "Operats=" });
        for (int i = 0; i < field->OperatCount(); ++i) {
            if (i > 0)
                operats += ',';
            operats += field->Operat(i)->Name;
        }
    }
    out.Finish();
}

void TOxDBStructure::LoadFromFile(const std::string &fileName)
{
    ReadStruct(ReadLinesFromFile(fileName));
}

void TOxDBStructure::SaveToFile(const std::string &fileName) const
{
    StringList lines;
    WriteStruct(lines);
    WriteLinesToFile(lines, fileName);
}

} // namespace tessera
