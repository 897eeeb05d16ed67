#pragma once

#include <tessera/oxquerypanel.h>
#include <tessera/queryobserver.h>

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QKeyEvent;
class QMenu;
class QUndoStack;
class QWidget;

namespace tessera {

class FilterRowControls;

// What the panel keeps out of its public interface: the model it follows,
// the row controls it keeps for the model's rows, and what those controls
// call back.
class TOxQueryPanelPrivate : public QueryObserver
{
public:
    explicit TOxQueryPanelPrivate(TOxQueryPanel &panel);
    ~TOxQueryPanelPrivate() override;
    // Sets up content and menus and follows the model; null makes one of the
    // panel's own. Apart from the constructor, since the row controls made
    // here reach the panel through its d-pointer.
    void Init(QueryModel *model);

    static TOxQueryPanelPrivate &Get(TOxQueryPanel &panel) { return *panel.d; }
    static const TOxQueryPanelPrivate &Get(const TOxQueryPanel &panel) { return *panel.d; }

    TOxQueryPanel &Panel() const { return q; }
    QueryModel &Model() const { return *m_model; }

    // The controls this panel keeps for a row of its model's tree; null for a
    // row that is not in the tree.
    FilterRowControls *Controls(const TFilterRow &row) const;
    // Where the row controls live: the scrolled content. Owned by the scroll area.
    QWidget *Content() const { return m_content; }

    // A click on a row button: the header's opens HeaderMenu, every other
    // RowMenu, at the button's bottom-left corner. Does not wait for a pick.
    void OpenMenu(TFilterBtn *button);
    // Raise the events on behalf of the rows. CustomEdit returns false, leaving
    // the value alone, when no handler is connected.
    bool CustomEdit(TDSField *field, QString &value);
    void ChangeValue(TDSField *field, const QString &value, QString &caption);
    // A row was placed; the scroll range grows to take it in.
    void RowPlaced(const QRect &bounds);
    // Whether content between the two heights is near enough to the visible
    // area for its controls to exist as shown widgets.
    bool IsInView(int top, int bottom) const;

    // The scroll range follows the shown rows; shrinking waits for the event
    // loop so that a command touching many rows measures them once.
    void ScheduleContentFit();
    void UpdateShownRows();
    bool EditBoxEvent(QObject *watched, QEvent *event);

    // --- undo (querypanelundo.cpp) ---
    // Every change the user makes through the panel goes through these: it is
    // made on the model at once and then pushed, done, on UndoStack. A change
    // of the tree that does not come from here (the application working on
    // the model) empties the stack, whose commands would no longer fit.
    void ChangeCondition(TFilterCond &cond, const std::function<void()> &change);
    void ChangeLinkType(TFilterBracket &bracket, int linkType);
    // The menu commands and the keyboard's Insert; the focus follows them.
    void RunRowCommand(QueryModel::RowCommand command, TFilterRow &current);
    void InsertCondition(TFilterRow &current);
    // Reading a query: undone by reading back the query that was shown.
    void LoadQuery(const std::function<void()> &load);
    // A run of the result fields editor: one step, undone by reading back
    // the result fields it started from.
    void EditResultFields(const std::function<void()> &edit);
    // An undo or redo step that failed: the stack no longer fits the model.
    void UndoFailed();
    bool OwnChange() const { return m_ownChanges > 0; }
    // Counts changes made by the panel while it lives.
    class OwnChangeScope
    {
    public:
        explicit OwnChangeScope(TOxQueryPanelPrivate &d)
            : m_d(d)
        {
            ++m_d.m_ownChanges;
        }
        ~OwnChangeScope() { --m_d.m_ownChanges; }
        OwnChangeScope(const OwnChangeScope &) = delete;
        OwnChangeScope &operator=(const OwnChangeScope &) = delete;

    private:
        TOxQueryPanelPrivate &m_d;
    };

    // --- keyboard and focus (querypanelkeys.cpp) ---
    // The controls of a row that Tab stops at, in reading order: the button,
    // then its drop-down labels.
    std::vector<QWidget *> FocusControls(const TFilterRow &row) const;
    // The rows shown, in line order (the header first); empty when inactive.
    std::vector<TFilterRow *> ShownRows() const;
    // The row and the position among its FocusControls of a control (or of
    // an open edit box); false for anything else.
    bool FindFocusControl(QWidget *widget, TFilterRow *&row, int &slot) const;
    // Scrolls the row into view and gives the focus to its control at the
    // position (or the last one it has).
    void FocusRow(TFilterRow &row, int slot, Qt::FocusReason reason = Qt::OtherFocusReason);
    void ScrollToRow(const TFilterRow &row);
    // After a row left the tree: the row now on its line, or the one above.
    void FocusLine(int line);
    bool FocusNextPrevious(bool next);
    bool KeyPress(QKeyEvent *event);
    bool IsUndoKey(QKeyEvent *event) const;
    // The value label of a row that failed to build, until the value changes.
    void MarkValueError(const TFilterCond &cond, int valueNumber, const QString &message);

    QUndoStack *UndoStack = nullptr; // Owned by the panel (Qt parent).
    QMenu *HeaderMenu = nullptr; // Owned by the panel (Qt parent).
    QMenu *RowMenu = nullptr; // Owned by the panel (Qt parent).
    QPointer<TFilterBtn> CurrentButton;

private:
    // QueryObserver
    void RowCreated(TFilterRow &row) override;
    void RowChanged(TFilterRow &row, RowChange what) override;
    void RowAboutToBeDeleted(TFilterRow &row) override;
    void ActiveChanged(bool active) override;
    void QueryChanged() override;
    void ResultFieldsChanged() override;
    void DescriptionChanged() override;
    void StructureReplaced(QueryModel &model) override;
    void ModelDestroyed(QueryModel &model) override;

    // Binding again (an observer already added stays once) makes controls
    // for every row of the model's tree.
    void Bind(QueryModel *model);
    // The row controls and the undo history, which holds rows aside.
    void DropRows();
    QMenu *NewMenu(const QString &objectName, std::initializer_list<QueryModel::RowCommand> commands);
    void RefreshMenuCaptions(QMenu *menu);
    void FitContent();
    // The query shown changed: the stack is emptied when it was not the
    // panel's own change, and OnChange is raised.
    void ContentChanged();

    TOxQueryPanel &q;
    std::unique_ptr<QueryModel> m_ownedModel;
    QueryModel *m_model = nullptr; // Not owned when bound to an application's model.
    QWidget *m_content = nullptr; // Owned by the scroll area.
    // Declared after the model so that they go first. Keyed by the row, whose
    // controls are dropped before the row is destroyed.
    std::unordered_map<const TFilterRow *, std::unique_ptr<FilterRowControls>> m_rows;
    bool m_fitScheduled = false;
    int m_ownChanges = 0;
    // Which row a control strip belongs to, to find the row of a focused control.
    std::unordered_map<const QWidget *, TFilterRow *> m_stripRows;
};

} // namespace tessera
