// The panel from the keyboard: Tab order in reading order, moving between
// rows, the row commands on keys, and where the focus goes after a command.
#include "filterrowcontrols_p.h"
#include "oxquerypanel_p.h"

#include <tessera/dropdownlabel.h>
#include <tessera/errordisplay.h>
#include <tessera/filterbtn.h>

#include <tessera/filterrow.h>
#include <tessera/querymodel.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QUndoStack>

namespace tessera {

namespace {

// Visits rows depth-first in reading order, each parent before its children; a hidden row is
// skipped together with its whole subtree. The callable is passed by reference, so the one lambda
// collects across all levels.
template<typename F> void WalkShown(TFilterRow &row, F &f)
{
    if (!row.Visible())
        return;
    f(row);
    if (TFilterBracket *bracket = row.AsBracket())
        for (const auto &child : bracket->RowList())
            WalkShown(*child, f);
}

// Whether Tab may stop at the widget outside the panel, as Qt decides.
bool TakesTabFocus(const QWidget *w)
{
    // Requires the Tab bit of the focus policy, visibility, being enabled and having no focus
    // proxy.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible()
        && w->isEnabled() && !w->focusProxy();
}

} // namespace

// Only filter buttons and drop-down labels are focus stops, kept in LineControls order; the slot
// numbers used elsewhere index this list. A row without controls gives an empty list.
std::vector<QWidget *> TOxQueryPanelPrivate::FocusControls(const TFilterRow &row) const
{
    std::vector<QWidget *> controls;
    const FilterRowControls *c = Controls(row);
    if (!c)
        return controls;
    for (QWidget *w : c->LineControls())
        if (qobject_cast<TFilterBtn *>(w) || qobject_cast<TDropDownLabel *>(w))
            controls.push_back(w);
    return controls;
}

// A row's index in this list is the line number that FocusLine takes. No root bracket gives an
// empty list.
std::vector<TFilterRow *> TOxQueryPanelPrivate::ShownRows() const
{
    std::vector<TFilterRow *> rows;
    if (TFilterBracket *root = m_model->RootBracket()) {
        auto add = [&rows](TFilterRow &row) { rows.push_back(&row); };
        WalkShown(*root, add);
    }
    return rows;
}

// A focused widget belongs to a row when its parent is a strip registered in m_stripRows. It
// matches either a stop itself or the edit box of a drop-down label being edited, which reports
// that label's slot. row and slot are written only when true is returned.
bool TOxQueryPanelPrivate::FindFocusControl(QWidget *widget, TFilterRow *&row, int &slot) const
{
    if (!widget || !widget->parentWidget())
        return false;
    const auto found = m_stripRows.find(widget->parentWidget());
    if (found == m_stripRows.end())
        return false;
    const std::vector<QWidget *> controls = FocusControls(*found->second);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto *label = qobject_cast<TDropDownLabel *>(controls[i]);
        if (controls[i] == widget || (label && label->EditBox() == widget)) {
            row = found->second;
            slot = int(i);
            return true;
        }
    }
    return false;
}

void TOxQueryPanelPrivate::ScrollToRow(const TFilterRow &row)
{
    const FilterRowControls *controls = Controls(row);
    if (!controls || !row.Visible())
        return;
    const QRect bounds = controls->Bounds();
    // The row's start matters most: its button and first words.
    q.ensureVisible(bounds.left(), bounds.center().y(), 5, bounds.height() / 2 + 5);
    UpdateShownRows();
}

void TOxQueryPanelPrivate::FocusRow(TFilterRow &row, int slot, Qt::FocusReason reason)
{
    ScrollToRow(row);
    const std::vector<QWidget *> controls = FocusControls(row);
    if (controls.empty() || !row.Visible())
        return;
    // The slot is clamped so a slot taken from another row lands on this row's last stop when it
    // has fewer, e.g. slot 3 on a row of 2 stops becomes 1.
    QWidget *target = controls[std::size_t(std::clamp(slot, 0, int(controls.size()) - 1))];
    q.ensureWidgetVisible(target, 5, 5);
    target->setFocus(reason);
}

void TOxQueryPanelPrivate::FocusLine(int line)
{
    const std::vector<TFilterRow *> rows = ShownRows();
    if (rows.empty())
        return;
    // Clamped, so after the last row is deleted its old line is past the end and focus goes to the
    // new last row.
    TFilterRow *row = rows[std::size_t(std::clamp(line, 0, int(rows.size()) - 1))];
    FocusRow(*row, 0);
}

bool TOxQueryPanelPrivate::FocusNextPrevious(bool next)
{
    QWidget *focus = QApplication::focusWidget();
    TFilterRow *row = nullptr;
    int slot = 0;
    const bool inRow = FindFocusControl(focus, row, slot);
    // Only a row stop or the panel itself is handled here; for any other focus the function
    // returns false and moves nothing.
    if (!inRow && focus != &q)
        return false;
    const std::vector<TFilterRow *> rows = ShownRows();
    // Tab order over every shown row: (row position, control position).
    int rowPos = -1;
    if (inRow)
        rowPos = int(std::find(rows.begin(), rows.end(), row) - rows.begin());
    // Moves one stop and crosses rows at the ends: e.g. on row 0 with 2 stops at slot 1, next
    // gives slot 2, which is out of range, so the move lands on row 1 slot 0. Leaving the panel
    // itself goes to the first stop or the last one.
    const auto step = [&]() -> bool {
        if (rowPos < 0) { // from the panel itself
            if (rows.empty())
                return false;
            rowPos = next ? 0 : int(rows.size()) - 1;
            slot = next ? 0 : int(FocusControls(*rows[std::size_t(rowPos)]).size()) - 1;
            return true;
        }
        slot += next ? 1 : -1;
        if (slot >= 0 && slot < int(FocusControls(*rows[std::size_t(rowPos)]).size()))
            return true;
        rowPos += next ? 1 : -1;
        if (rowPos < 0 || rowPos >= int(rows.size()))
            return false;
        slot = next ? 0 : int(FocusControls(*rows[std::size_t(rowPos)]).size()) - 1;
        return true;
    };
    if (rowPos < int(rows.size()) && step()) {
        FocusRow(*rows[std::size_t(rowPos)], slot, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Past the last control (or before the first): on to the window's next
    // Tab stop outside the panel, or round to the other end.
    for (QWidget *w = next ? q.nextInFocusChain() : q.previousInFocusChain(); w && w != &q;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!q.isAncestorOf(w) && w->window() == q.window() && TakesTabFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    if (rows.empty())
        return false;
    // No Tab stop outside the panel was found, so focus wraps to the first stop of the first row
    // or the last stop of the last row.
    TFilterRow &wrap = *rows[next ? 0 : rows.size() - 1];
    FocusRow(wrap, next ? 0 : int(FocusControls(wrap).size()) - 1,
             next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TOxQueryPanelPrivate::IsUndoKey(QKeyEvent *event) const
{
    // Ctrl+Shift+Z counts as redo besides the platform's Undo and Redo sequences.
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || (event->key() == Qt::Key_Z
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier));
}

bool TOxQueryPanelPrivate::KeyPress(QKeyEvent *event)
{
    if (IsUndoKey(event)) {
        const bool redo = event->matches(QKeySequence::Redo)
            || (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ShiftModifier));
        if (redo)
            UndoStack->redo();
        else
            UndoStack->undo();
        return true;
    }
    TFilterRow *row = nullptr;
    int slot = 0;
    if (!FindFocusControl(QApplication::focusWidget(), row, slot))
        return false;
    // Undo keys were handled above; any other modifier besides the keypad one leaves the key to
    // others.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const std::vector<TFilterRow *> rows = ShownRows();
        const auto at = std::find(rows.begin(), rows.end(), row);
        const bool down = event->key() == Qt::Key_Down;
        if (at == rows.end() || (down && at + 1 == rows.end()) || (!down && at == rows.begin()))
            return true; // at the edge: nothing to move to, and no scrolling either
        // The slot is kept so focus stays in the same column, clamped by FocusRow.
        FocusRow(**(down ? at + 1 : at - 1), slot);
        return true;
    }
    case Qt::Key_Insert:
        // Goes through InsertCondition so the new row is pushed as an undoable step.
        CatchErrors([&] { InsertCondition(*row); });
        return true;
    case Qt::Key_Delete:
        // In a value being typed the key is the text's.
        if (qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            return false;
        // The header cannot go; saying nothing would look like a dead key.
        if (!row->ParentBracket()) {
            QApplication::beep();
            return true;
        }
        // On any word of the row, as its menu's command: undo brings it back.
        CatchErrors([&] { RunRowCommand(QueryModel::DeleteRow, *row); });
        return true;
    default:
        return false;
    }
}

void TOxQueryPanelPrivate::MarkValueError(const TFilterCond &cond, int valueNumber,
                                          const QString &message)
{
    // Only condition rows have value labels; the cast gives null for any other row. A valueNumber
    // of 1 selects the first label and every other number the second.
    auto *controls = dynamic_cast<ConditionControls *>(Controls(cond));
    if (!controls)
        return;
    TDropDownLabel *label = valueNumber == 1 ? controls->Value1Label() : controls->Value2Label();
    if (!label)
        return;
    // The mark is set first, then the row and the label itself are scrolled into view.
    label->SetErrorMark(message);
    ScrollToRow(cond);
    q.ensureWidgetVisible(label, 5, 5);
}

} // namespace tessera
