#pragma once

#include <string>
#include <vector>

namespace tessera {

class TDSLink;
class TOxDBStructure;

/// A table of the structure, as end users see it. Owned by the structure;
/// create tables through TOxDBStructure::AddTable.
class TDSTable
{
public:
    /// An unnamed table of the structure (not added to its list).
    explicit TDSTable(TOxDBStructure *structure);
    TDSTable(const TDSTable &) = delete;
    TDSTable &operator=(const TDSTable &) = delete;
    /// Destroys every link that touches the table and deletes the structure's
    /// fields that belong to it.
    ~TDSTable();

    /// The table's name in the database.
    const std::string &TableName() const { return m_tableName; }
    /// Sets the name and, when Alias is empty, the alias too.
    void SetTableName(const std::string &name);

    std::string DisplayName; ///< What users read.
    std::string Alias; ///< The table's name in SQL, "C" in "C.Company".
    /// Position in the structure's Tables; kept current by the structure.
    int Index = 0;
    /// Write the name between double quotes in FROM text. Not part of the structure text.
    bool Quoted = false;

    /// The structure that owns the table.
    TOxDBStructure *Structure() const { return m_structure; }

    /// The link at that position among the links whose Table1 or Table2 is
    /// this table, in the order they were added; throws EDBSError
    /// "Invalid link index " + index.
    TDSLink *Links(int index) const;
    /// Number of links that touch the table.
    int LinkCount() const { return int(m_links.size()); }
    /// The links that touch the table (owned by the structure).
    const std::vector<TDSLink *> &LinkList() const { return m_links; }

    /// First link whose Table1 or Table2 has the given Index, or nullptr.
    TDSLink *FindLinkTo(int tableIndex) const;
    /// Destroys the link at that position of this table's Links.
    void DeleteLink(int index);
    /// "CUSTOMER C", "\"COUNTRY.DB\" COUNTRY", or the bare name when Alias equals it.
    std::string FromText() const;

private:
    friend class TDSLink;
    friend class TOxDBStructure;

    TOxDBStructure *m_structure; // Not owned.
    std::string m_tableName;
    std::vector<TDSLink *> m_links; // Not owned: the structure owns links.
};

} // namespace tessera
