#pragma once

#include <string>
#include <vector>

namespace tessera {

class TDSLink;
class TOxDBStructure;

class TDSTable
{
public:
    explicit TDSTable(TOxDBStructure *structure);
    TDSTable(const TDSTable &) = delete;
    TDSTable &operator=(const TDSTable &) = delete;
    // Destroys every link that touches the table and deletes the structure's
    // fields that belong to it.
    ~TDSTable();

    const std::string &TableName() const { return m_tableName; }
    // Sets the name and, when Alias is empty, the alias too.
    void SetTableName(const std::string &name);

    std::string DisplayName;
    std::string Alias;
    // Position in the structure's Tables; kept current by the structure.
    int Index = 0;
    // Write the name between double quotes in FROM text. Not part of the structure text.
    bool Quoted = false;

    TOxDBStructure *Structure() const { return m_structure; }

    // Links whose Table1 or Table2 is this table, in the order they were added.
    TDSLink *Links(int index) const; // EDBSError "Invalid link index " + index
    int LinkCount() const { return int(m_links.size()); }
    const std::vector<TDSLink *> &LinkList() const { return m_links; }

    // First link whose Table1 or Table2 has the given Index, or nullptr.
    TDSLink *FindLinkTo(int tableIndex) const;
    // Destroys the link at that position of this table's Links.
    void DeleteLink(int index);
    // "CUSTOMER C", "\"COUNTRY.DB\" COUNTRY", or the bare name when Alias equals it.
    std::string FromText() const;

private:
    friend class TDSLink;
    friend class TOxDBStructure;

    TOxDBStructure *m_structure; // Not owned.
    std::string m_tableName;
    std::vector<TDSLink *> m_links; // Not owned: the structure owns links.
};

} // namespace tessera
