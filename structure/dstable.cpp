/*
 * Keeps a table's name, alias and the links that touch it; destroying a table asks its structure
 * to destroy those links and delete its fields.
 */
#include <tessera/dstable.h>

#include <tessera/dslink.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>

namespace tessera {

TDSTable::TDSTable(TOxDBStructure *structure)
    : m_structure(structure)
{ }

TDSTable::~TDSTable()
{
    if (!m_structure)
        return;
    // Each DestroyLink ends in TDSLink's destructor, which erases the link from this list, so
    // taking the front each time empties it.
    while (!m_links.empty())
        m_structure->DestroyLink(m_links.front());
    m_structure->DeleteFieldsOfTable(this);
}

void TDSTable::SetTableName(const std::string &name)
{
    m_tableName = name;
    // An alias already set stays, so renaming a table keeps its SQL alias.
    if (Alias.empty())
        Alias = name;
}

TDSLink *TDSTable::Links(int index) const
{
    if (index < 0 || index >= LinkCount())
        throw EDBSError("Invalid link index " + std::to_string(index));
    return m_links[std::size_t(index)];
}

TDSLink *TDSTable::FindLinkTo(int tableIndex) const
{
    for (TDSLink *link : m_links) {
        if (link->Table1->Index == tableIndex || link->Table2->Index == tableIndex)
            return link;
    }
    return nullptr;
}

void TDSTable::DeleteLink(int index)
{
    if (index < 0 || index >= LinkCount())
        throw EListError(index);
    m_structure->DestroyLink(m_links[std::size_t(index)]);
}

std::string TDSTable::FromText() const
{
    std::string text = Quoted ? "\"" + m_tableName + "\"" : m_tableName;
    if (Alias != m_tableName)
        text += " " + Alias;
    return text;
}

} // namespace tessera
