#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tessera {

class TDSLink;
class TDSTable;

/// A table of the FROM part and the link that joins it to a table listed before it.
struct TResultTable
{
    TDSTable *Table = nullptr; ///< Not owned.
    TDSLink *Link = nullptr; ///< Not owned; nullptr for the main table.
};

/// The tables of the FROM part in order; entry 0 is the main table. Owns its
/// entries, not the tables and links they refer to.
class TRTableList
{
public:
    /// Number of tables.
    int Count() const { return int(m_items.size()); }
    /// The entry at that position; throws EListError on a bad position.
    TResultTable *Items(int index);
    /// The same, read-only.
    const TResultTable *Items(int index) const;
    /// Forgets every table.
    void Clear() { m_items.clear(); }
    /// Without a link: appended. With one: inserted directly after the link's
    /// other table, which must be listed already, otherwise Exception
    /// "Can't add result table: wrong link" and nothing is added (also for a
    /// link that does not touch the table). Returns the new entry's position.
    int AddTable(TDSTable *table, TDSLink *link = nullptr);
    /// Position of the entry holding this very table object, -1 if none.
    int IndexOfTable(const TDSTable *table) const;
    /// First entry whose table's TableName equals the name ignoring case, or nullptr.
    TResultTable *FindTable(const std::string &name);
    /// The same, read-only.
    const TResultTable *FindTable(const std::string &name) const;

private:
    int TablePosition(const std::string &name) const;

    std::vector<std::unique_ptr<TResultTable>> m_items;
};

} // namespace tessera
