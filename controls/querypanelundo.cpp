// The panel's undo stack: every change the user makes through the panel is
// made on the model and pushed as a command that can take it back.
#include "filterrowcontrols_p.h"
#include "oxquerypanel_p.h"

#include <tessera/errordisplay.h>
#include <tessera/exceptions.h>
#include <tessera/filterbtn.h>

#include <tessera/filterrow.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

namespace tessera {

namespace {

// A change already made when it is pushed: the stack's first redo is skipped,
// later ones make it again. Rows are found by their place in the tree, since
// a row taken out and put back is the same object but a row made again is not.
class PanelCommand : public QUndoCommand
{
public:
    PanelCommand(TOxQueryPanelPrivate &panel, const QString &text)
        : QUndoCommand(text)
        , m_panel(panel)
    { }

    // QUndoStack::push calls redo at once. m_done starts true, so that first call only clears the
    // flag, since the caller has already made the change; each later redo makes it again.
    void redo() final
    {
        if (m_done) {
            m_done = false;
            return;
        }
        Run([this] { Redo(); });
    }
    void undo() final { Run([this] { Undo(); }); }

protected:
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    QueryModel &Model() const { return m_panel.Model(); }
    // Focus counts as in the panel when no widget has focus, or the panel or one of its
    // descendants has it; commands then move focus to the row and otherwise only scroll.
    bool FocusInPanel() const
    {
        QWidget *focus = QApplication::focusWidget();
        return !focus || m_panel.Panel().isAncestorOf(focus) || focus == &m_panel.Panel();
    }

    TOxQueryPanelPrivate &m_panel;

private:
    // Runs inside an OwnChangeScope, the same scope the panel's direct changes use. A caught error
    // calls UndoFailed, which drops the whole history.
    template<typename F> void Run(F f)
    {
        TOxQueryPanelPrivate::OwnChangeScope own(m_panel);
        if (!CatchErrors(f))
            m_panel.UndoFailed();
    }

    bool m_done = true;
};

// A row with its subtree that is in the tree or held aside: adding a row
// holds it aside on undo, deleting one on redo.
class RowPresenceCommand : public PanelCommand
{
public:
    RowPresenceCommand(TOxQueryPanelPrivate &panel, const QString &text, std::vector<int> parentPath,
                       int index, std::unique_ptr<TFilterRow> held)
        : PanelCommand(panel, text)
        , m_parentPath(std::move(parentPath))
        , m_index(index)
        , m_held(std::move(held))
    { }

protected:
    void Redo() override { Toggle(); }
    void Undo() override { Toggle(); }

private:
    // Each call flips the state: with a held row it is put back at m_index under the parent found
    // by path; without one the row at m_index is taken out and held. An add is pushed with nothing
    // held, so undo takes it out and redo puts it back; a delete starts holding the row.
    void Toggle()
    {
        TFilterRow *parent = Model().RowAt(m_parentPath);
        if (!parent || !parent->AsBracket())
            throw Exception("The query no longer has the place of the row");
        const bool focusHere = FocusInPanel();
        if (m_held) {
            TFilterRow *row = Model().PutBackRow(*parent->AsBracket(), m_index, std::move(m_held));
            if (focusHere)
                m_panel.FocusRow(*row, 0);
            else
                m_panel.ScrollToRow(*row);
            return;
        }
        TFilterRow *row = parent->AsBracket()->Rows(m_index);
        // The line is read before the row leaves reading order; FocusLine then lands on the row
        // that took its place, or on the last row.
        const int line = row->LineIndex();
        m_held = Model().TakeOutRow(*row);
        if (focusHere)
            m_panel.FocusLine(line);
    }

    // Path of the parent bracket; m_index is the row's position among that bracket's rows.
    std::vector<int> m_parentPath;
    int m_index;
    std::unique_ptr<TFilterRow> m_held;
};

class CondStateCommand : public PanelCommand
{
public:
    CondStateCommand(TOxQueryPanelPrivate &panel, const QString &text, std::vector<int> path,
                     ConditionState before, ConditionState after)
        : PanelCommand(panel, text)
        , m_path(std::move(path))
        , m_before(std::move(before))
        , m_after(std::move(after))
    { }

protected:
    void Redo() override { Apply(m_after); }
    void Undo() override { Apply(m_before); }

private:
    void Apply(const ConditionState &state)
    {
        // The row is looked up by path on each call; a missing row or one that is not a condition
        // throws, which Run turns into UndoFailed.
        TFilterRow *row = Model().RowAt(m_path);
        if (!row || !row->AsCond())
            throw Exception("The query no longer has the condition");
        row->AsCond()->SetState(state);
        m_panel.ScrollToRow(*row);
    }

    std::vector<int> m_path;
    ConditionState m_before;
    ConditionState m_after;
};

class LinkTypeCommand : public PanelCommand
{
public:
    LinkTypeCommand(TOxQueryPanelPrivate &panel, std::vector<int> path, int before, int after)
        : PanelCommand(panel, QObject::tr("Change link word"))
        , m_path(std::move(path))
        , m_before(before)
        , m_after(after)
    { }

protected:
    void Redo() override { Apply(m_after); }
    void Undo() override { Apply(m_before); }

private:
    void Apply(int linkType)
    {
        TFilterRow *row = Model().RowAt(m_path);
        if (!row || !row->AsBracket())
            throw Exception("The query no longer has the bracket");
        // Values come from ChangeLinkType, which only pushes types from 0 to 3.
        row->AsBracket()->SetLinkType(std::uint8_t(linkType));
        m_panel.ScrollToRow(*row);
    }

    std::vector<int> m_path;
    int m_before;
    int m_after;
};

class LoadCommand : public PanelCommand
{
public:
    LoadCommand(TOxQueryPanelPrivate &panel, StringList before, StringList after)
        : PanelCommand(panel, QObject::tr("Load query"))
        , m_before(std::move(before))
        , m_after(std::move(after))
    { }

protected:
    // The whole query is rebuilt from the saved strings in both directions.
    void Redo() override { Model().LoadFromStrings(m_after); }
    void Undo() override { Model().LoadFromStrings(m_before); }

private:
    StringList m_before;
    StringList m_after;
};

class ResultFieldsCommand : public PanelCommand
{
public:
    ResultFieldsCommand(TOxQueryPanelPrivate &panel, StringList before, StringList after)
        : PanelCommand(panel, QObject::tr("Edit result fields"))
        , m_before(std::move(before))
        , m_after(std::move(after))
    { }

protected:
    void Redo() override { Model().SetRFieldsText(m_after); }
    void Undo() override { Model().SetRFieldsText(m_before); }

private:
    StringList m_before;
    StringList m_after;
};

} // namespace

void TOxQueryPanelPrivate::ChangeCondition(TFilterCond &cond, const std::function<void()> &change)
{
    // State is taken before and after the change, which runs inside an OwnChangeScope; equal
    // states push nothing. The label prefers field over operation over value, e.g. a change of
    // both field and value is named "Change field".
    const ConditionState before = cond.State();
    {
        OwnChangeScope own(*this);
        change();
    }
    const ConditionState after = cond.State();
    if (after == before)
        return;
    QString text = QObject::tr("Change value");
    if (after.Field != before.Field)
        text = QObject::tr("Change field");
    else if (after.Operat != before.Operat)
        text = QObject::tr("Change operation");
    UndoStack->push(new CondStateCommand(*this, text, m_model->RowPath(cond), before, after));
}

void TOxQueryPanelPrivate::ChangeLinkType(TFilterBracket &bracket, int linkType)
{
    const int before = bracket.LinkType();
    // Only types 0 to 3 are accepted; the current type is ignored so no empty step is pushed.
    if (linkType < 0 || linkType > 3 || linkType == before)
        return;
    {
        OwnChangeScope own(*this);
        bracket.SetLinkType(std::uint8_t(linkType));
    }
    UndoStack->push(new LinkTypeCommand(*this, m_model->RowPath(bracket), before, linkType));
}

void TOxQueryPanelPrivate::RunRowCommand(QueryModel::RowCommand command, TFilterRow &current)
{
    TFilterRow *added = nullptr;
    QString text;
    {
        OwnChangeScope own(*this);
        switch (command) {
        // For both add commands the model adds the row, and a RowPresenceCommand with nothing held
        // is pushed below at the new row's place.
        case QueryModel::AddBracket:
            added = m_model->AddBracketCommand(current);
            text = QObject::tr("Add bracket");
            break;
        case QueryModel::AddCondition:
            added = m_model->AddConditionCommand(current);
            text = QObject::tr("Add condition");
            break;
        case QueryModel::DeleteRow: {
            // The row to delete may differ from current; null means there is nothing to delete and
            // nothing is pushed. Path, index and line are read before TakeOutRow, as they cannot
            // be read from a row that is out of the tree.
            TFilterRow *row = m_model->RowToDelete(current);
            if (!row)
                return;
            const std::vector<int> parentPath = m_model->RowPath(*row->ParentBracket());
            const int index = row->ParentBracket()->IndexOf(row);
            const int line = row->LineIndex();
            std::unique_ptr<TFilterRow> taken = m_model->TakeOutRow(*row);
            UndoStack->push(new RowPresenceCommand(*this, QObject::tr("Delete row"), parentPath,
                                                   index, std::move(taken)));
            FocusLine(line);
            return;
        }
        default:
            return;
        }
    }
    const std::vector<int> parentPath = m_model->RowPath(*added->ParentBracket());
    UndoStack->push(new RowPresenceCommand(*this, text, parentPath,
                                           added->ParentBracket()->IndexOf(added), nullptr));
    // Focus goes to the new row's second stop, clamped to its last stop if it has fewer.
    FocusRow(*added, 1);
}

void TOxQueryPanelPrivate::InsertCondition(TFilterRow &current)
{
    TFilterRow *added = nullptr;
    {
        OwnChangeScope own(*this);
        added = m_model->InsertConditionCommand(current);
    }
    // The model may add nothing, and then nothing is pushed.
    if (!added)
        return;
    UndoStack->push(new RowPresenceCommand(*this, QObject::tr("Add condition"),
                                           m_model->RowPath(*added->ParentBracket()),
                                           added->ParentBracket()->IndexOf(added), nullptr));
    FocusRow(*added, 1);
}

void TOxQueryPanelPrivate::LoadQuery(const std::function<void()> &load)
{
    StringList before;
    m_model->SaveToStrings(before);
    const TFilterBracket *root = m_model->RootBracket();
    // Untouched means no undo steps yet, no rows, no result fields and none pending; the before
    // snapshot is taken before load runs in either case.
    const bool untouched = UndoStack->count() == 0 && (root == nullptr || root->Count() == 0)
        && m_model->QResult().RFields().Count() == 0 && m_model->PendingRFields().empty();
    {
        OwnChangeScope own(*this);
        load();
    }
    // A query loaded into a panel nobody has touched yet (a program's first
    // query) starts the history: undoing it would only empty the panel.
    if (untouched)
        return;
    StringList after;
    m_model->SaveToStrings(after);
    UndoStack->push(new LoadCommand(*this, std::move(before), std::move(after)));
}

void TOxQueryPanelPrivate::EditResultFields(const std::function<void()> &edit)
{
    StringList before = m_model->RFieldsText();
    {
        OwnChangeScope own(*this);
        edit();
    }
    StringList after = m_model->RFieldsText();
    // Only a change in the result fields' text is pushed.
    if (after != before)
        UndoStack->push(new ResultFieldsCommand(*this, std::move(before), std::move(after)));
}

void TOxQueryPanelPrivate::UndoFailed()
{
    // Not from inside the stack's own undo or redo.
    QTimer::singleShot(0, UndoStack, [stack = QPointer<QUndoStack>(UndoStack)] {
        if (stack)
            stack->clear();
    });
}

} // namespace tessera
