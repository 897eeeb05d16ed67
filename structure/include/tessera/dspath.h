#pragma once

#include <vector>

namespace tessera {

class TDSTable;
class TOxDBStructure;

/// A chain of tables, each linked to the next; the result of
/// TOxDBStructure::FindPath. Refers to the structure's tables without owning
/// them, so it must not outlive the structure or a read that replaces it.
class TDSPath
{
public:
    /// An empty path over the structure's tables.
    explicit TDSPath(TOxDBStructure *structure)
        : m_structure(structure)
    {
    }

    /// Number of tables in the path.
    int Count() const { return int(m_tables.size()); }
    /// The table at that position; throws EDBSError "Invalid table index" +
    /// index (no blank before the number).
    TDSTable *Tables(int index) const;
    /// The last table, or nullptr for an empty path.
    TDSTable *LastTable() const { return m_tables.empty() ? nullptr : m_tables.back(); }
    /// First table of the path with that Index, or nullptr.
    TDSTable *FindTable(int tableIndex) const;
    /// Makes this path a copy of the other one's tables.
    void Assign(const TDSPath &other);
    /// Appends the structure's table at that index and returns its position in
    /// the path; throws the structure's EDBSError "Invalid table index " +
    /// index on a bad one.
    int AddTable(int tableIndex);
    /// The tables in order.
    const std::vector<TDSTable *> &TableList() const { return m_tables; }
    /// The structure whose tables the path holds (not owned).
    TOxDBStructure *Structure() const { return m_structure; }

private:
    TOxDBStructure *m_structure; // Not owned.
    std::vector<TDSTable *> m_tables; // Not owned.
};

} // namespace tessera
