#pragma once

#include <vector>

namespace tessera {

class TFilterBracket;
class TFilterRow;
class QueryModel;

/// Which part of a row changed; the view updates only that part.
enum class RowChange {
    RowNo, ///< RowNo (the view re-arranges the row).
    LineIndex, ///< LineIndex was set, changed or not: the view re-arranges the row.
    Visible, ///< Visible.
    LinkType, ///< Bracket: LinkType.
    Title, ///< Bracket: HeadText / TailText.
    /// Condition: Field (an Operat and both values follow as their own changes).
    Field,
    Operat, ///< Condition: Operat, sent also when the same operation is chosen again.
    Value1, ///< Condition: Value1.
    Value2, ///< Condition: Value2.
};

/// Whether a change of that kind alters what the query asks (and what its
/// text keeps): link words, fields, operations and values. Numbers, lines,
/// visibility and titles follow from the tree, its activation and the model.
constexpr bool ChangesQueryContent(RowChange what)
{
    switch (what) {
    case RowChange::LinkType:
    case RowChange::Field:
    case RowChange::Operat:
    case RowChange::Value1:
    case RowChange::Value2:
        return true;
    default:
        return false;
    }
}

/// Follows a query model (QueryModel::AddObserver). Only rows that belong
/// to the model's tree (the root bracket and what hangs below it) are
/// reported; rows being built aside, for example while a query text is read,
/// are reported once they are attached.
///
/// A view keeps what it shows of a row itself (keyed by the row), creating it
/// on RowCreated and dropping it on RowAboutToBeDeleted; the rows hold nothing
/// of any view, so several views can follow one model.
///
/// An observer may remove itself (or another one) from inside a notification;
/// the others still hear it. An observer leaves its models when it is
/// destroyed, and a model tells its observers when it is destroyed itself.
/// Observers must not delete rows from inside a notification. Notifications
/// come on the thread that changes the model; the model is not thread-safe.
///
/// Every handler does nothing by default.
class QueryObserver
{
public:
    QueryObserver() = default;
    QueryObserver(const QueryObserver &) = delete;
    QueryObserver &operator=(const QueryObserver &) = delete;
    /// Leaves every model it still follows, so that no model is left holding
    /// a destroyed observer.
    virtual ~QueryObserver();

    /// The row is in the tree: ParentBracket, RowNo and all its data are set.
    /// Sent parent first for a whole subtree that arrives at once. The root
    /// bracket is reported too (ParentBracket null) when it replaces another.
    virtual void RowCreated(TFilterRow &row) { (void)row; }
    /// A part of a row in the tree changed (what says which).
    virtual void RowChanged(TFilterRow &row, RowChange what)
    {
        (void)row;
        (void)what;
    }
    /// Sent for every row of a subtree that is about to be destroyed, children
    /// before their bracket; the row is still intact and still in its bracket.
    virtual void RowAboutToBeDeleted(TFilterRow &row) { (void)row; }
    /// After every change of the model's Active (the panel's OnActive).
    virtual void ActiveChanged(bool active) { (void)active; }
    /// Titles were assigned; shown texts stay as they are until used again.
    virtual void TitlesChanged() { }
    /// The main table, the structure, the description or the result fields
    /// changed as a whole (a structure assigned, a query read).
    virtual void QueryChanged() { }
    /// A result field was added, removed, moved or changed, or the list was
    /// read (TRFieldList tells the model). A query being read sends
    /// QueryChanged as well.
    virtual void ResultFieldsChanged() { }
    /// The description was set (QueryModel::SetDescription). It is kept
    /// with the query but takes no part in its statement.
    virtual void DescriptionChanged() { }
    /// The content of the model's structure was replaced
    /// (TOxDBStructure::ReadStruct) and the model has looked its main table,
    /// result fields and conditions up again by name in the new content (each
    /// condition reported as Field, Operat and its non-empty values; the
    /// rows themselves stay). Whatever the observer keeps of the old content
    /// (fields, operations, lists of their names, rows held outside the tree
    /// that refer to them) must be dropped now: it is destroyed once this
    /// returns. QueryChanged follows.
    virtual void StructureReplaced(QueryModel &model) { (void)model; }
    /// The model is being destroyed: its rows are still intact, and it drops
    /// its observers after this (no RowAboutToBeDeleted follows). An observer
    /// must not touch the model again.
    virtual void ModelDestroyed(QueryModel &model) { (void)model; }

private:
    friend class QueryModel;
    std::vector<QueryModel *> m_models; // Not owned: the models followed.
};

} // namespace tessera
