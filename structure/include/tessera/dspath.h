#pragma once

#include <vector>

namespace tessera {

class TDSTable;
class TOxDBStructure;

// A chain of tables, each linked to the next; the result of FindPath.
class TDSPath
{
public:
    explicit TDSPath(TOxDBStructure *structure)
        : m_structure(structure)
    {
    }

    int Count() const { return int(m_tables.size()); }
    TDSTable *Tables(int index) const; // EDBSError "Invalid table index" + index (no blank)
    TDSTable *LastTable() const { return m_tables.empty() ? nullptr : m_tables.back(); }
    // First table of the path with that Index, or nullptr.
    TDSTable *FindTable(int tableIndex) const;
    void Assign(const TDSPath &other);
    // Appends the structure's table at that index; the structure's
    // EDBSError "Invalid table index " + index on a bad one.
    int AddTable(int tableIndex);
    const std::vector<TDSTable *> &TableList() const { return m_tables; }
    TOxDBStructure *Structure() const { return m_structure; }

private:
    TOxDBStructure *m_structure; // Not owned.
    std::vector<TDSTable *> m_tables; // Not owned.
};

} // namespace tessera
