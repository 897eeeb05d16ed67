#pragma once

// The join path search written the plain way: every loop-free chain is
// expanded level by level with no memory of visited tables. Tests compare
// FindPath against it; the benchmark times it. Exponential by design.

#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tessera::testing {

// Thrown when the search created more chains than it was allowed to.
struct PlainPathBudgetExceeded
{
};

// The number of chains the last search created is left in *chainsCreated.
inline std::vector<const TDSTable *> PlainFindPath(const TOxDBStructure &structure,
                                                   const std::string &firstName,
                                                   const std::string &secondName,
                                                   std::size_t chainBudget = std::size_t(-1),
                                                   std::size_t *chainsCreated = nullptr)
{
    using Chain = std::vector<const TDSTable *>;
    std::size_t created = 1;
    struct Report
    {
        std::size_t &created;
        std::size_t *out;
        ~Report()
        {
            if (out)
                *out = created;
        }
    } report { created, chainsCreated };

    const TDSTable *first = structure.FindTable(firstName);
    if (!first)
        throw EDBSError("No such table " + firstName);
    const TDSTable *second = structure.FindTable(secondName);
    if (!second)
        throw EDBSError("No such table " + secondName);

    std::vector<Chain> frontier { Chain { first } };
    for (;;) {
        std::vector<Chain> next;
        for (const Chain &chain : frontier) {
            const TDSTable *last = chain.back();
            for (int i = 0; i < last->LinkCount(); ++i) {
                const TDSLink *link = last->Links(i);
                const TDSTable *other
                    = link->Table1->Index == last->Index ? link->Table2 : link->Table1;
                if (other->Index == second->Index) {
                    Chain hit = chain;
                    hit.push_back(second);
                    return hit;
                }
                bool contained = false;
                for (const TDSTable *table : chain)
                    contained = contained || table->Index == other->Index;
                if (!contained) {
                    if (++created > chainBudget)
                        throw PlainPathBudgetExceeded();
                    Chain longer = chain;
                    longer.push_back(other);
                    next.push_back(std::move(longer));
                }
            }
        }
        if (next.empty())
            throw Exception("Cann't find path between tabels");
        frontier = std::move(next);
    }
}

} // namespace tessera::testing
