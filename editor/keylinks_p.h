#pragma once

#include <string>
#include <vector>

namespace tessera {

class DatabaseConnections;
class TOxDBStructure;

/// A link that a foreign key of the database suggests: Table1 holds the key
/// column FldName1, which refers to FldName2 of Table2. Table names are
/// spelled as the structure spells them.
struct KeyLink
{
    std::string Table1; ///< The table holding the key.
    std::string FldName1; ///< The key's column.
    std::string Table2; ///< The table the key refers to.
    std::string FldName2; ///< The column the key refers to.
    /// Equal when all four names are, letter case counting.
    bool operator==(const KeyLink &) const = default;
};

/// The links that the foreign keys between tables of the structure suggest
/// and that the structure does not have yet, in the order of the structure's
/// tables and then of each table's keys. A key counts as linked when a link
/// joins the same two tables, in either direction, on the same two columns
/// (letter case ignored). Keys of several columns cannot be a link of one
/// field each and keys of a table to itself are left out. Throws
/// tessera::Exception with the database layer's message when a table cannot
/// be read.
std::vector<KeyLink> KeyLinksToAdd(const TOxDBStructure &structure,
                                    DatabaseConnections &connections);

/// Adds the links as inner joins; returns how many were added.
int AddKeyLinks(TOxDBStructure &structure, const std::vector<KeyLink> &links);

} // namespace tessera
