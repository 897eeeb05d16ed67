#pragma once

#include <cstdint>
#include <string>

namespace tessera {

class TDSTable;
class TOxDBStructure;

/// A join between two tables. The structure owns it; it stands in the
/// structure's list and in the Links lists of both its tables. Create links
/// through TOxDBStructure::AddLink.
class TDSLink
{
public:
    /// A link of the structure between the two tables, added to both tables'
    /// Links lists (not to the structure's list).
    TDSLink(TOxDBStructure *structure, TDSTable *table1, TDSTable *table2);
    TDSLink(const TDSLink &) = delete;
    TDSLink &operator=(const TDSLink &) = delete;
    /// Removes itself from Table1's, Table2's and the structure's lists.
    ~TDSLink();

    TDSTable *Table1; ///< Not owned; the table the link is written under.
    TDSTable *Table2; ///< Not owned; the other table.
    std::string FldName1; ///< Join field of Table1.
    std::string FldName2; ///< Join field of Table2.
    std::uint8_t LinkType = 0; ///< Join kind, a TDSLinkType (0 inner to 3 full).

    /// "C.CustNo=O.CustNo": Table1's alias and field, "=", Table2's alias and field.
    std::string JoinText() const;

private:
    friend class TOxDBStructure; // re-points fields and links when a read swaps content in

    TOxDBStructure *m_structure; // Not owned.
};

} // namespace tessera
