#pragma once

#include <tessera/fieldtypes.h>
#include <tessera/textroutines.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessera {

/// @file
/// The rules the structure editor's widgets follow, kept apart from the
/// widgets so that they are tested without a screen.

class TDSField;
class TDSLink;
class TDSTable;
class TOxDBStructure;

/// The entry of a link in the links list: Table1 "." FldName1 "->" Table2
/// "." FldName2, as in "CUSTOMER.CustNo->ORDERS.CustNo".
std::string LinkEntryText(const std::string &table1, const std::string &fldName1,
                          const std::string &table2, const std::string &fldName2);
/// The same for a link of a structure.
std::string LinkEntryText(const TDSLink &link);

/// The database's tables that "Add Table" offers: those for which the
/// structure has no table of that name, letter case ignored, in the order given.
StringList TablesToOffer(const StringList &databaseTables, const TOxDBStructure &structure);

/// The entry to select in a list after the entry at a position was deleted
/// and that many entries remain: the same position, or the last entry when
/// the deleted one was the last; -1 when none remain.
int SelectionAfterDelete(int deleted, int remaining);

/// Names sorted as the editor's sorted lists keep them: ignoring letter case,
/// names equal but for case in a fixed order.
void SortNames(StringList &names);

/// Gives the field every operation of the structure, in catalogue order,
/// whose AppliedTypes holds the field's type.
void AddOperatsByType(const TOxDBStructure &structure, TDSField &field);

/// The operations "Add Operator" offers the field, by name in catalogue
/// order: those whose AppliedTypes holds the field's type and that the field
/// does not allow yet. A second entry would show twice in the panel's
/// menu, and an operation made for other types writes SQL that compares the
/// field as what it is not.
StringList OperatorsToOffer(const TOxDBStructure &structure, const TDSField &field);

/// What deleting the table takes with it, for the question before: its
/// fields and links, and whether the open query uses it; empty when it
/// takes nothing and no query uses it.
std::string DeleteTableDetails(const TOxDBStructure &structure, const TDSTable &table,
                               bool usedByQuery);

/// The type code whose FieldTypeNames entry equals the caption exactly, or
/// -1 when there is none.
int FieldTypeIndex(std::string_view caption);

/// One item of the operation's types list: its caption and check.
using TypeCheck = std::pair<std::string, bool>;

/// The items of the types list: one per type code in code order, captioned
/// with FieldTypeNames, checked when the code belongs to the set.
std::vector<TypeCheck> ShowTypes(TFieldTypes types);
/// The set after storing the checks: each item's code (FieldTypeIndex of its
/// caption) is added when checked and removed when not; codes that no item
/// names keep their state.
TFieldTypes StoreTypes(TFieldTypes types, const std::vector<TypeCheck> &items);

/// The target position of an entry dropped in a list of that many entries:
/// the entry under the mouse, or the last entry when the mouse is below the
/// last one (rowUnderMouse -1).
int DropTarget(int rowUnderMouse, int count);

} // namespace tessera
