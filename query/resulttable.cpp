/*
 * Keeps the query's result tables in an owned list. A table added through a link is placed right
 * after the table at the link's other end, so it follows its partner. Tables are found by pointer
 * or by name, and names are compared without regard to letter case.
 */
#include <tessera/resulttable.h>

#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/textroutines.h>

namespace tessera {

TResultTable *TRTableList::Items(int index)
{
    // An index out of range throws instead of returning null.
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_items[size_t(index)].get();
}

const TResultTable *TRTableList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_items[size_t(index)].get();
}

int TRTableList::AddTable(TDSTable *table, TDSLink *link)
{
    if (!table)
        throw Exception("Can't add result table: no table");
    auto entry = std::make_unique<TResultTable>(TResultTable { table, link });
    if (!link) {
        m_items.push_back(std::move(entry));
        return Count() - 1;
    }
    if (link->Table1 != table && link->Table2 != table)
        throw Exception("Can't add result table: wrong link");
    const TDSTable *partner = link->Table1 == table ? link->Table2 : link->Table1;
    const int partnerIndex = IndexOfTable(partner);
    // The partner must already be in the list.
    if (partnerIndex < 0)
        throw Exception("Can't add result table: wrong link");
    // With [A, B], adding C linked to A gives [A, C, B] and returns 1. Later entries move up by
    // one.
    m_items.insert(m_items.begin() + partnerIndex + 1, std::move(entry));
    return partnerIndex + 1;
}

int TRTableList::IndexOfTable(const TDSTable *table) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->Table == table)
            return i;
    }
    return -1;
}

int TRTableList::TablePosition(const std::string &name) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The first table whose name matches, ignoring case, wins.
        if (SameText(m_items[i]->Table->TableName(), name))
            return int(i);
    }
    return -1;
}

TResultTable *TRTableList::FindTable(const std::string &name)
{
    const int i = TablePosition(name);
    return i < 0 ? nullptr : m_items[std::size_t(i)].get();
}

const TResultTable *TRTableList::FindTable(const std::string &name) const
{
    const int i = TablePosition(name);
    return i < 0 ? nullptr : m_items[std::size_t(i)].get();
}

} // namespace tessera
