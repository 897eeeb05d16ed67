/*
 * Holds a chain of table pointers taken from a structure: AddTable looks each one up by its index
 * in the structure, and Tables and FindTable read the chain back by position or by table Index.
 */
#include <tessera/dspath.h>

#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>

namespace tessera {

TDSTable *TDSPath::Tables(int index) const
{
    if (index < 0 || index >= Count())
        throw EDBSError("Invalid table index" + std::to_string(index));
    return m_tables[std::size_t(index)];
}

TDSTable *TDSPath::FindTable(int tableIndex) const
{
    for (TDSTable *table : m_tables) {
        if (table->Index == tableIndex)
            return table;
    }
    return nullptr;
}

void TDSPath::Assign(const TDSPath &other)
{
    if (&other == this)
        return;
    m_structure = other.m_structure;
    m_tables = other.m_tables;
}

int TDSPath::AddTable(int tableIndex)
{
    // A path made without a structure has no tables to take.
    if (!m_structure)
        throw EDBSError("Invalid table index " + std::to_string(tableIndex));
    // The structure's Tables throws on a bad index, so the path is then left unchanged.
    m_tables.push_back(m_structure->Tables(tableIndex));
    return Count() - 1;
}

} // namespace tessera
