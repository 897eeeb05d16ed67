// The search for a chain of links between two tables.
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>

#include <algorithm>

namespace tessera {

namespace {

// Tables are compared by identity, which within one structure is the same
// as comparing their Index, without touching the table object: on large
// structures the search is bound by memory latency.
TDSTable *OtherEnd(const TDSLink *link, const TDSTable *from)
{
    return link->Table1 == from ? link->Table2 : link->Table1;
}

} // namespace

// A breadth-first search over tables, each table visited once, that returns
// the same chain as expanding every loop-free chain level by level would:
// the chains in that order that reach a table first are exactly the ones a
// queue in discovery order produces, since each level's chains are ordered by
// their parent chain and then by the position of the link in the last table's
// list. Only the table-to-itself case needs its own answer, because there the
// target is the starting table.
TDSPath &TOxDBStructure::FindPath(const std::string &firstName, const std::string &secondName)
{
    TDSTable *first = FindTable(firstName);
    if (!first)
        throw EDBSError("No such table " + firstName);
    TDSTable *second = FindTable(secondName);
    if (!second)
        throw EDBSError("No such table " + secondName);

    std::vector<TDSTable *> chain;
    if (first == second) {
        // The first table reached again ends the search: a link to itself
        // anywhere in the table's list is found while the start is expanded,
        // otherwise the first link's other table leads straight back.
        for (const TDSLink *link : first->m_links) {
            if (OtherEnd(link, first) == first) {
                chain.assign(2, first);
                break;
            }
        }
        if (chain.empty() && !first->m_links.empty()) {
            chain.assign(3, first);
            chain[1] = OtherEnd(first->m_links.front(), first);
        }
    } else {
        const std::size_t count = m_tables.size();
        std::vector<int> parent(count, -1);
        std::vector<char> seen(count, 0);
        std::vector<TDSTable *> queue;
        queue.reserve(count);
        queue.push_back(first);
        seen[std::size_t(first->Index)] = 1;
        TDSTable *reachedFrom = nullptr;
        for (std::size_t head = 0; head < queue.size() && !reachedFrom; ++head) {
            TDSTable *last = queue[head];
            for (const TDSLink *link : last->m_links) {
                TDSTable *other = OtherEnd(link, last);
                if (other == second) {
                    reachedFrom = last;
                    break;
                }
                const auto index = std::size_t(other->Index);
                if (!seen[index]) {
                    seen[index] = 1;
                    parent[index] = last->Index;
                    queue.push_back(other);
                }
            }
        }
        if (reachedFrom) {
            chain.push_back(second);
            for (int index = reachedFrom->Index; index >= 0; index = parent[std::size_t(index)])
                chain.push_back(m_tables[std::size_t(index)].get());
            std::reverse(chain.begin(), chain.end());
        }
    }
    if (chain.empty())
        throw Exception("Cann't find path between tabels");

    TDSPath found(this);
    for (TDSTable *table : chain)
        found.AddTable(table->Index);
    m_path.Assign(found);
    return m_path;
}

} // namespace tessera
