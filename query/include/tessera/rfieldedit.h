#pragma once

#include <tessera/textroutines.h>

#include <string>
#include <vector>

namespace tessera {

class TDSField;
class TResultField;
class TRFieldList;

/// @file
/// The result fields editor's commands on a result field list, apart from the
/// widgets that offer them: what the create menu offers, what a new result
/// field or expression holds, which line is selected after a delete or a drop,
/// and how a formula reads to people.

/// The items of the create menu, numbered as the menu numbers them.
enum MakeItem : int {
    MakeAsIs = 0, ///< "as is": the field itself.
    MakePlus = 1, ///< "+" over the selected fields.
    MakeMinus = 2, ///< "- " over the selected fields.
    MakeTimes = 3, ///< "*" over the selected fields.
    MakeDivide = 4, ///< "/" over the selected fields.
    MakeMin = 5, ///< "MIN" of the field.
    MakeMax = 6, ///< "MAX" of the field.
    MakeAverage = 7, ///< "AVERAGE" of the field (SQL AVG).
    MakeCount = 8, ///< "COUNT" of the field.
    MakeSum = 9, ///< "SUM" of the field.
};

/// Whether the item joins several fields with an operator ("+", "- ", "*", "/").
bool IsOperatorItem(MakeItem item);

/// Whether the create menu offers the item while that many fields are
/// selected: the four operators for two or more, "as is" and the aggregates
/// for one or none.
bool MakeItemOffered(MakeItem item, int selectedCount);

/// Appends a result field over the one structure field (not owned): formula
/// "@1" for MakeAsIs, "MIN(@1)" ... "SUM(@1)" for an aggregate, the field's
/// DisplayName as caption (and so as name), not sorted. Returns its position.
/// Throws Exception for an operator item.
int AddResultField(TRFieldList &list, TDSField &field, MakeItem item);

/// Appends an expression joining the fields, in the given order, with the
/// item's operator ("@1 + @2 + @3"), captioned "Caption" followed by the
/// number of result fields before it. Returns its position, or -1 without
/// fields (nothing is added). Throws Exception for an item that is not an
/// operator.
int AddResultExpression(TRFieldList &list, const std::vector<TDSField *> &fields, MakeItem item);

/// The line selected after deleting line `deleted` when `remaining` lines are
/// left: the same position, or the last line when that is past the end; -1
/// when no line remains.
int LineAfterDelete(int deleted, int remaining);

/// Where a dragged line ends up among `count` lines: dropped on line `target`
/// it takes the place before it (so dropping it on the line just below it
/// changes nothing); dropped on no line (`target` below 0 or past the end) it
/// goes last.
int DropPosition(int dragged, int target, int count);

/// The formula as people read it: "= " and the formula with every placeholder
/// of an entry of the field's list (matched as a whole number, so "@1" never
/// changes "@10") replaced by that field's DisplayName, or by its stored name
/// when the field is missing from the structure. Other placeholders stay as
/// typed.
std::string FormulaCaption(const TResultField &field);

/// One line "@1=Company" per entry of the field's list, in order.
StringList PlaceholderLines(const TResultField &field);

/// Why building the statement would refuse the formula of the list's result
/// field at position (the build's own message, naming the field by its
/// MessageCaption), or empty when it would take it. Calls are checked against
/// the AllowedFunctions of the list's owner, BuiltInFunctions without one.
/// EListError on a bad position.
std::string FormulaProblem(const TRFieldList &list, int position);

/// The name of a sorting from the panel's titles: entry 14, 15 or 16 for
/// sorting 0, 1 or 2. Other values, which a query file may hold, build as not
/// sorted and are named so. EListError when the titles are too short.
const std::string &SortingTitle(const StringList &titles, int sorting);

} // namespace tessera
