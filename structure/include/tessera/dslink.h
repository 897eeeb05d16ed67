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
    /// A link between the two tables, added to both tables' Links lists (not
    /// to the structure's list, which owns it).
    TDSLink(TDSTable *table1, TDSTable *table2);
    TDSLink(const TDSLink &) = delete;
    TDSLink &operator=(const TDSLink &) = delete;
    /// Removes itself from Table1's and Table2's lists; the structure has
    /// taken it out of its own list before.
    ~TDSLink();

    TDSTable *Table1; ///< Not owned; the table the link is written under.
    TDSTable *Table2; ///< Not owned; the other table.
    std::string FldName1; ///< Join field of Table1.
    std::string FldName2; ///< Join field of Table2.
    std::uint8_t LinkType = 0; ///< Join kind, a TDSLinkType (0 inner to 3 full).

    /// "C.CustNo=O.CustNo": Table1's alias and field, "=", Table2's alias and field.
    std::string JoinText() const;
};

} // namespace tessera
