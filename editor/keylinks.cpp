/*
 * Finds the foreign keys between the structure's tables that no link covers yet, and adds chosen
 * ones as links. KeyLinksToAdd asks the connections for each table's keys, sorts them by their
 * column list and keeps only single-column keys that point to another table of the same structure.
 * It then drops keys it has already listed and keys an existing link covers. AddKeyLinks takes any
 * such list, or part of one, and turns each entry into an inner-join link.
 */
#include "keylinks_p.h"

#include <tessera/databaseconnections.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/oxdbstructure.h>
#include <tessera/qtstrings.h>

#include <algorithm>

namespace tessera {

namespace {

bool SameName(const std::string &a, const std::string &b)
{
    // Both names go through QString so that letter case is ignored, unlike KeyLink's operator==,
    // which counts case.
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) == 0;
}

bool Covers(const TDSLink &link, const KeyLink &key)
{
    const auto matches = [&](const TDSTable *t1, const std::string &f1, const TDSTable *t2,
                             const std::string &f2) {
        return SameName(t1->TableName(), key.Table1) && SameName(f1, key.FldName1)
            && SameName(t2->TableName(), key.Table2) && SameName(f2, key.FldName2);
    };
    // A link matches in either orientation: a link Orders.CustNo to Customer.CustNo covers a key
    // given as Customer.CustNo to Orders.CustNo.
    return matches(link.Table1, link.FldName1, link.Table2, link.FldName2)
        || matches(link.Table2, link.FldName2, link.Table1, link.FldName1);
}

bool HasLink(const TOxDBStructure &structure, const KeyLink &key)
{
    // Linear scan, so each key costs LinkCount comparisons.
    for (int i = 0; i < structure.LinkCount(); ++i)
        if (Covers(*structure.Links(i), key))
            return true;
    return false;
}

} // namespace

std::vector<KeyLink> KeyLinksToAdd(const TOxDBStructure &structure,
                                    DatabaseConnections &connections)
{
    const QString database = ToQString(structure.DatabaseName());
    std::vector<KeyLink> links;
    for (int i = 0; i < structure.TableCount(); ++i) {
        const TDSTable *table = structure.Tables(i);
        std::vector<ForeignKey> keys = connections.ForeignKeys(database, ToQString(table->TableName()));
        // Engines list a table's keys in orders of their own; the same
        // database must propose the same list on every engine.
        std::stable_sort(keys.begin(), keys.end(), [](const ForeignKey &a, const ForeignKey &b) {
            // stable_sort keeps the engine's own order among keys with equal column lists.
            return a.Columns.join(',').compare(b.Columns.join(','), Qt::CaseInsensitive) < 0;
        });
        for (const ForeignKey &key : keys) {
            if (key.Columns.size() != 1 || key.ReferencedColumns.size() != 1)
                continue;
            const TDSTable *referenced = structure.FindTable(ToStdString(key.ReferencedTable));
            // Keys to tables outside the structure, and keys of a table to itself, are left out.
            if (!referenced || referenced == table)
                continue;
            // The table names come from the structure's tables, so the link spells them as the
            // structure does; the column names are spelled as the engine reports them.
            KeyLink link { table->TableName(), ToStdString(key.Columns.constFirst()),
                            referenced->TableName(),
                            ToStdString(key.ReferencedColumns.constFirst()) };
            bool listed = false;
            // This check counts letter case, so it only catches keys listed twice with the same
            // spelling.
            for (const KeyLink &other : links)
                listed = listed || other == link;
            if (!listed && !HasLink(structure, link))
                links.push_back(std::move(link));
        }
    }
    return links;
}

int AddKeyLinks(TOxDBStructure &structure, const std::vector<KeyLink> &links)
{
    for (const KeyLink &link : links)
        structure.AddLink(link.Table1, link.Table2, link.FldName1, link.FldName2, ltInner);
    // The count is the size of the list; AddLink's outcome is not looked at.
    return int(links.size());
}

} // namespace tessera
