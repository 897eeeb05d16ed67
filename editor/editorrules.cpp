/*
 * Keeps the editor's rules as plain functions over the structure, names and type sets. They build
 * list entry texts and sort names, choose which tables and operations to offer, and describe what
 * a table deletion takes along. They also convert between type sets and the checks of a types
 * list, and decide where selections and drops land in a list.
 */
#include "editorrules_p.h"

#include <tessera/dsfield.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/oxdbstructure.h>

#include <algorithm>
#include <cctype>

namespace tessera {

std::string LinkEntryText(const std::string &table1, const std::string &fldName1,
                          const std::string &table2, const std::string &fldName2)
{
    return table1 + "." + fldName1 + "->" + table2 + "." + fldName2;
}

std::string LinkEntryText(const TDSLink &link)
{
    // A link always has both tables while it is in a structure.
    return LinkEntryText(link.Table1->TableName(), link.FldName1, link.Table2->TableName(),
                         link.FldName2);
}

StringList TablesToOffer(const StringList &databaseTables, const TOxDBStructure &structure)
{
    StringList offered;
    for (const std::string &name : databaseTables)
        if (!structure.FindTable(name))
            offered.push_back(name);
    return offered;
}

int SelectionAfterDelete(int deleted, int remaining)
{
    if (remaining <= 0)
        return -1;
    // Example: deleting position 3 of four leaves three, and clamp(3, 0, 2) selects position 2;
    // deleting position 1 keeps 1 selected.
    return std::clamp(deleted, 0, remaining - 1);
}

void SortNames(StringList &names)
{
    const auto lower = [](const std::string &text) {
        std::string folded = text;
        for (char &c : folded)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return folded;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string &a, const std::string &b) {
        const std::string la = lower(a), lb = lower(b);
        // Names equal but for case fall back to a byte comparison, so "ABC" comes before "abc";
        // exact duplicates keep their order through stable_sort.
        return la != lb ? la < lb : a < b;
    });
}

void AddOperatsByType(const TOxDBStructure &structure, TDSField &field)
{
    for (int i = 0; i < structure.OperationCount(); ++i) {
        const TDSOperat *operat = structure.Operations(i);
        // Adds every matching operation by name, without looking at what the field already allows.
        if (HasType(operat->AppliedTypes, field.FieldType))
            field.AddOperat(operat->Name);
    }
}

StringList OperatorsToOffer(const TOxDBStructure &structure, const TDSField &field)
{
    StringList names;
    for (int i = 0; i < structure.OperationCount(); ++i) {
        const TDSOperat *operat = structure.Operations(i);
        // Operats holds catalogue positions.
        if (HasType(operat->AppliedTypes, field.FieldType)
            && std::find(field.Operats.begin(), field.Operats.end(), i) == field.Operats.end())
            names.push_back(operat->Name);
    }
    return names;
}

std::string DeleteTableDetails(const TOxDBStructure &structure, const TDSTable &table,
                               bool usedByQuery)
{
    int fields = 0;
    for (int i = 0; i < structure.FieldCount(); ++i)
        if (structure.Fields(i)->Table == &table)
            ++fields;
    const int links = table.LinkCount();
    const auto count = [](int n, const char *one, const char *many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text;
    // Example: 2 fields and 1 link give "Its 2 fields and 1 link go with it."; 1 field and no link
    // give "Its 1 field goes with it."
    if (fields > 0 && links > 0)
        text = "Its " + count(fields, "field", "fields") + " and " + count(links, "link", "links")
            + " go with it.";
    else if (fields > 0 || links > 0)
        text = "Its "
            + (fields > 0 ? count(fields, "field", "fields") : count(links, "link", "links"))
            + (fields + links == 1 ? " goes" : " go") + " with it.";
    if (usedByQuery)
        text += std::string(text.empty() ? "" : " ")
            + "The open query uses it: what the query takes from it stays as names and fails to "
              "build until it is changed.";
    return text;
}

int FieldTypeIndex(std::string_view caption)
{
    // A linear, case-sensitive search in which the first equal name wins.
    for (int code = 0; code < FieldTypeCount; ++code)
        if (FieldTypeNames[std::size_t(code)] == caption)
            return code;
    return -1;
}

std::vector<TypeCheck> ShowTypes(TFieldTypes types)
{
    std::vector<TypeCheck> items;
    for (int code = 0; code < FieldTypeCount; ++code)
        items.emplace_back(std::string(FieldTypeNames[std::size_t(code)]), HasType(types, code));
    return items;
}

TFieldTypes StoreTypes(TFieldTypes types, const std::vector<TypeCheck> &items)
{
    for (const auto &[caption, checked] : items) {
        const int code = FieldTypeIndex(caption);
        // An item whose caption matches no type code changes nothing in the set.
        if (code < 0)
            continue;
        if (checked)
            types |= TypeBit(code);
        else
            types &= ~TypeBit(code);
    }
    return types;
}

int DropTarget(int rowUnderMouse, int count)
{
    if (count <= 0)
        return -1;
    // A row past the end also counts as below the last entry; example: rowUnderMouse 7 with 5
    // entries gives 4.
    if (rowUnderMouse < 0 || rowUnderMouse >= count)
        return count - 1;
    return rowUnderMouse;
}

} // namespace tessera
