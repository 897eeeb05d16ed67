#pragma once

namespace tessera {

class TFilterBracket;
class TFilterRow;

// What a GUI layer hangs on a row: its controls. A row owns its view, so the
// controls go when the row goes (with its bracket, a Delete or a Clear).
class RowView
{
public:
    virtual ~RowView() = default;
};

// Which part of a row changed; the view updates only that part.
enum class TRowChange {
    rcRowNo, // RowNo (the view re-arranges the row)
    rcLineIndex, // LineIndex was set, changed or not: the view re-arranges the row
    rcVisible, // Visible
    rcLinkType, // bracket: LinkType
    rcTitle, // bracket: HeadText / TailText
    rcField, // condition: Field (an Operat and both values follow as their own changes)
    rcOperat, // condition: Operat, sent also when the same operation is chosen again
    rcValue1, // condition: Value1
    rcValue2, // condition: Value2
};

// Follows a query model. Only rows that belong to the model's tree (the root
// bracket and what hangs below it) are reported; rows being built aside, for
// example while a query text is read, are reported once they are attached.
//
// Observers must not delete rows from inside a notification.
class QueryObserver
{
public:
    virtual ~QueryObserver() = default;

    // The row is in the tree: ParentBracket, RowNo and all its data are set.
    // Sent parent first for a whole subtree that arrives at once. The root
    // bracket is reported too (ParentBracket null) when it replaces another.
    virtual void RowCreated(TFilterRow &row) { (void)row; }
    virtual void RowChanged(TFilterRow &row, TRowChange what)
    {
        (void)row;
        (void)what;
    }
    // Sent for every row of a subtree that is about to be destroyed, children
    // before their bracket; the row is still intact and still in its bracket.
    virtual void RowAboutToBeDeleted(TFilterRow &row) { (void)row; }
    // After every change of the model's Active (the panel's OnActive).
    virtual void ActiveChanged(bool active) { (void)active; }
    // Titles were assigned; shown texts stay as they are until used again.
    virtual void TitlesChanged() { }
    // The main table, the structure, the description or the result fields
    // changed as a whole (a structure assigned, a query read).
    virtual void QueryChanged() { }
};

} // namespace tessera
