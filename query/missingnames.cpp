/*
 * Gathers the names a query refers to that its structure did not resolve: the main table, the
 * fields and operations of filter conditions, and the fields of result field entries, each
 * recorded once ignoring case. FindMissingNames walks the query; MissingNamesMessage turns the
 * result into one sentence for people, shortening long lists.
 */
#include <algorithm>
#include <tessera/filterrow.h>
#include <tessera/missingnames.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/resultfield.h>
#include <tessera/rfieldlist.h>
#include <vector>

namespace tessera {

namespace {

// Empty names are skipped; a name differing only in case from one already listed is dropped, so
// the first spelling and first-seen order are kept.
void AddOnce(StringList &names, const std::string &name)
{
    if (name.empty())
        return;
    if (std::none_of(names.begin(), names.end(),
                     [&name](const std::string &known) { return SameText(known, name); }))
        names.push_back(name);
}

void CollectConditions(const TFilterBracket &bracket, MissingNames &missing)
{
    // A walk with a stack of its own: trees from files can be deep.
    std::vector<const TFilterBracket *> pending { &bracket };
    while (!pending.empty()) {
        const TFilterBracket *current = pending.back();
        pending.pop_back();
        // Children pushed in reverse come off the stack in tree order.
        const auto &rows = current->RowList();
        std::vector<const TFilterBracket *> children;
        for (const auto &row : rows) {
            if (row->IsBracket()) {
                children.push_back(static_cast<const TFilterBracket *>(row.get()));
                continue;
            }
            const auto &cond = static_cast<const TFilterCond &>(*row);
            if (!cond.Field())
                AddOnce(missing.Fields, cond.UnresolvedFieldName());
            if (!cond.Operat())
                AddOnce(missing.Operations, cond.UnresolvedOperatName());
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

std::string Listed(const StringList &names, int maxNames)
{
    // A maxNames below 1 counts as 1. Four names with maxNames 2 give "A, B and 2 more"; three
    // with maxNames 3 give "A, B and C".
    const int shown = std::min<int>(int(names.size()), std::max(maxNames, 1));
    const int rest = int(names.size()) - shown;
    std::string text;
    for (int i = 0; i < shown; ++i) {
        if (i > 0)
            text += (i == shown - 1 && rest == 0) ? " and " : ", ";
        text += names[std::size_t(i)];
    }
    if (rest > 0)
        text += " and " + std::to_string(rest) + " more";
    return text;
}

} // namespace

MissingNames FindMissingNames(const QueryModel &query)
{
    MissingNames missing;
    if (!query.MainTable())
        missing.MainTable = query.MainTableName();
    if (const TFilterBracket *root = query.RootBracket())
        CollectConditions(*root, missing);
    const TRFieldList &fields = query.QResult().RFields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TResultField &field = *fields.Items(i);
        // An unresolved entry has nullptr in Fields; its name is in FieldNames at the same
        // position. Filter and result fields share one list, so a name missing from both is listed
        // once.
        for (int entry = 0; entry < field.FieldCount(); ++entry)
            if (!field.Fields.Items(entry))
                AddOnce(missing.Fields, field.FieldNames.at(std::size_t(entry)));
    }
    return missing;
}

std::string MissingNamesMessage(const MissingNames &missing, int maxNames)
{
    if (missing.Empty())
        return {};
    StringList parts;
    if (!missing.MainTable.empty())
        parts.push_back("the main table " + missing.MainTable);
    // Singular or plural by count: one main table and fields A and B read "...lacks: the main
    // table X; the fields A and B. It was made for another structure."
    if (!missing.Fields.empty())
        parts.push_back((missing.Fields.size() == 1 ? "the field " : "the fields ")
                        + Listed(missing.Fields, maxNames));
    if (!missing.Operations.empty())
        parts.push_back((missing.Operations.size() == 1 ? "the operation " : "the operations ")
                        + Listed(missing.Operations, maxNames));
    std::string text = "The query names what the structure lacks: ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? "; " : "") + parts[i];
    return text + ". It was made for another structure.";
}

} // namespace tessera
