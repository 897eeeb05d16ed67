#include <tessera/dslink.h>

#include <tessera/dstable.h>

#include <algorithm>

namespace tessera {

namespace {

void RemoveFrom(std::vector<TDSLink *> &list, TDSLink *link)
{
    // Links are usually destroyed in the order they were added to a table,
    // but any position must work.
    const auto it = std::find(list.begin(), list.end(), link);
    if (it != list.end())
        list.erase(it);
}

} // namespace

TDSLink::TDSLink(TDSTable *table1, TDSTable *table2)
    : Table1(table1)
    , Table2(table2)
{ }

TDSLink::~TDSLink()
{
    // A link to its own table stands twice in that table's list.
    if (Table1)
        RemoveFrom(Table1->m_links, this);
    if (Table2)
        RemoveFrom(Table2->m_links, this);
}

std::string TDSLink::JoinText() const
{
    return Table1->Alias + "." + FldName1 + "=" + Table2->Alias + "." + FldName2;
}

} // namespace tessera
