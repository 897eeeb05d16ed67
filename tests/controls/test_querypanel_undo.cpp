#include "querypanel_support.h"

#include <tessera/exceptions.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldlist.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QScrollBar>
#include <QUndoStack>

namespace tessera::testing {
namespace {

class QueryPanelUndo : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Panel->SetActive(true);
    }

    StringList Text()
    {
        StringList lines;
        Panel->SaveToStrings(lines);
        return lines;
    }

    QUndoStack &Stack() { return *Panel->UndoStack(); }
};

// Each change is made as a user makes it; undoing them one by one walks back
// through every state, redoing walks forward again.
TEST_F(QueryPanelUndo, EveryChangeThroughThePanelUndoesAndRedoes)
{
    std::vector<StringList> states{Text()};
    std::vector<QString> texts;
    const auto done = [&] {
        states.push_back(Text());
        texts.push_back(Stack().undoText());
        ASSERT_EQ(Stack().count(), int(states.size()) - 1);
    };
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    done();
    TFilterRow &cond = *Root().Rows(0);
    PickFromLabel(CondControls(cond).FieldLabel(), "Company");
    done();
    PickFromLabel(Controls(cond).Elem2(), "is starting with");
    done();
    TypeIntoLabel(CondControls(cond).Value1Label(), "A");
    done();
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket); // with its first condition
    done();
    TFilterRow &bracket = *Root().Rows(1);
    TypeIntoLabel(CondControls(*bracket.AsBracket()->Rows(0)).Value1Label(), "Smith");
    done();
    PickFromLabel(Controls(bracket).Elem2(), "any");
    done();
    PickFromLabel(Controls(Root()).Elem2(), "none");
    done();
    RunMenuCommand(*Panel, bracket, QueryModel::DeleteRow);
    done();
    EXPECT_EQ(texts, (std::vector<QString>{"Add condition", "Change field", "Change operation",
                                           "Change value", "Add bracket", "Change value",
                                           "Change link word", "Change link word", "Delete row"}));

    for (std::size_t i = states.size() - 1; i > 0; --i) {
        Stack().undo();
        ASSERT_EQ(Text(), states[i - 1]) << "undoing " << texts[i - 1].toStdString();
        if (i == states.size() - 1) {
            // The deleted bracket is back with its subtree, value, link word and number.
            TFilterRow &back = *Root().Rows(1);
            EXPECT_EQ(LineCaptions(*Panel, back), QStringList({"2.", "", "any", " of the following apply"}));
            EXPECT_EQ(LineCaptions(*Panel, *back.AsBracket()->Rows(0)).value(3), "Smith");
            EXPECT_TRUE(Controls(*back.AsBracket()->Rows(0)).Button()->isVisible());
        }
    }
    EXPECT_EQ(Root().Count(), 0);
    for (std::size_t i = 1; i < states.size(); ++i) {
        Stack().redo();
        ASSERT_EQ(Text(), states[i]) << "redoing " << texts[i - 1].toStdString();
    }
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(0)),
              QStringList({"1.", "Company", "is starting with", "A"}));
}

TEST_F(QueryPanelUndo, UndoAfterALoadRestoresThePreviousQuery)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    TypeIntoLabel(CondControls(*Root().Rows(0)).Value1Label(), "before");
    const StringList before = Text();
    Panel->LoadFromFile(QString::fromStdString(DataFile("sample.qry")));
    const StringList loaded = Text();
    ASSERT_NE(loaded, before);
    EXPECT_EQ(Stack().undoText(), "Load query");

    // The keys work wherever the focus is in the panel.
    Panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Panel.get()));
    Controls(Root()).Button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(CondControls(*Root().Rows(0)).Value1Label()->Caption(), "before");
    Controls(Root()).Button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text(), loaded);
}

TEST_F(QueryPanelUndo, AQueryLoadedIntoAnUntouchedPanelCannotBeUndone)
{
    Panel->LoadFromFile(QString::fromStdString(DataFile("sample.qry")));
    EXPECT_EQ(Stack().count(), 0);
    ASSERT_GT(Root().Count(), 0);
    // Once there is something to go back to, a load is a step again.
    Panel->LoadFromFile(QString::fromStdString(DataFile("sample.qry")));
    EXPECT_EQ(Stack().count(), 1);
}

TEST_F(QueryPanelUndo, ChangesMadeOnTheModelEmptyTheStackAndFailedLoadsAddNothing)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    EXPECT_THROW(Panel->LoadFromStrings({"[Query]", "Version=9"}), Exception);
    EXPECT_EQ(Stack().count(), 1);
    // A value set by the application: the commands would put back states it replaced.
    Root().Rows(0)->AsCond()->SetValue(1, "from the application");
    EXPECT_EQ(Stack().count(), 0);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    Panel->Model().AddConditionCommand(Root());
    EXPECT_EQ(Stack().count(), 0);
    // The description is no part of a step: the stack stays.
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    Panel->SetDescription({"notes"});
    EXPECT_EQ(Stack().count(), 1);
    // Result fields set by the application would be put back by a step.
    Panel->SetRFields({"[RFields]", "Count=0", ""});
    EXPECT_EQ(Stack().count(), 0);
}

// A run of the result fields editor is one step, after the row edits before
// it: undo takes back the result fields first, then the rows, and the panel
// tells its owner each time.
TEST_F(QueryPanelUndo, AResultFieldsEditIsOneStepAfterTheRowEdits)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    TypeIntoLabel(CondControls(*Root().Rows(0)).Value1Label(), "A");
    const StringList rowsOnly = Text();
    QTimer::singleShot(0, Panel.get(), [this] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        auto *fields = editor->findChild<QListWidget *>(QStringLiteral("lbFields"));
        for (const char *name : {"Company", "SaleDate"}) {
            fields->setCurrentItem(
                fields->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
            editor->findChild<QAction *>(QStringLiteral("miAsIs"))->trigger();
        }
        editor->close();
    });
    Panel->EditResultFields();
    ASSERT_EQ(Panel->QResult().RFields().Count(), 2);
    const StringList withFields = Text();
    EXPECT_EQ(Stack().count(), 3);
    EXPECT_EQ(Stack().undoText(), "Edit result fields");

    int changes = 0;
    QObject::connect(Panel.get(), &TOxQueryPanel::OnChange, Panel.get(), [&] { ++changes; });
    Stack().undo();
    EXPECT_EQ(Text(), rowsOnly);
    EXPECT_GT(changes, 0);
    Stack().undo();
    EXPECT_EQ(Root().Rows(0)->AsCond()->Value1(), "");
    Stack().redo();
    Stack().redo();
    EXPECT_EQ(Text(), withFields);

    // An editor closed without a change leaves no step.
    QTimer::singleShot(0, Panel.get(), [] { QApplication::activeModalWidget()->close(); });
    Panel->EditResultFields();
    EXPECT_EQ(Stack().count(), 3);
}

// Undo and redo where the panel stands in a window beside other widgets.
class QueryPanelUndoInWindow : public PanelInWindowTest
{
protected:
    QUndoStack &Stack() { return *Panel->UndoStack(); }

    // What the row menu's commands and the link word's menu run: the
    // offscreen platform leaves the window inactive once a menu has shown.
    void Command(QueryModel::RowCommand command, TFilterRow &row)
    {
        TOxQueryPanelPrivate::Get(*Panel).RunRowCommand(command, row);
    }
    void LinkWord(TFilterBracket &bracket, int linkType)
    {
        TOxQueryPanelPrivate::Get(*Panel).ChangeLinkType(bracket, linkType);
    }

    // Whether the row's button shows whole in the panel's viewport.
    bool InView(const TFilterRow &row)
    {
        const FilterRowControls *controls = FindControls(*Panel, row);
        if (!controls || !controls->Button()->isVisible())
            return false;
        QWidget *button = controls->Button();
        return Panel->viewport()->rect().contains(
            QRect(button->mapTo(Panel->viewport(), QPoint()), button->size()));
    }
};

// Undo and redo change the query, never where the user is typing: a focus
// outside the panel stays there, whatever the step.
TEST_F(QueryPanelUndoInWindow, AFocusOutsideThePanelStaysThere)
{
    Panel->Model().AddConditionCommand(Root());
    Panel->Model().AddBracketCommand(Root());
    Panel->Model().AddConditionCommand(Root());
    const std::pair<const char *, std::function<void()>> steps[] = {
        { "add condition", [&] { Command(QueryModel::AddCondition, Root()); } },
        { "delete row", [&] { Command(QueryModel::DeleteRow, *Root().Rows(1)); } },
        { "change value", [&] { TypeIntoLabel(Cond(*Root().Rows(0)).Value1Label(), "x"); } },
        { "change link word", [&] { LinkWord(Root(), 1); } },
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        const int count = Stack().count();
        step();
        ASSERT_EQ(Stack().count(), count + 1);
        Before->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(Focus(), Before);
        Stack().undo();
        EXPECT_EQ(Focus(), Before);
        Stack().redo();
        EXPECT_EQ(Focus(), Before);
    }
}

// With the focus in the panel, a row put back takes it on its button, and
// the line of a row taken out gives it to the row now on that line.
TEST_F(QueryPanelUndoInWindow, AFocusInThePanelGoesToTheLineOfTheStep)
{
    // 1. condition, 2. bracket with 2.1., 3. and 4. conditions.
    Panel->Model().AddConditionCommand(Root());
    TFilterBracket *bracket = Panel->Model().AddBracketCommand(Root());
    if (bracket->Count() == 0)
        Panel->Model().AddConditionCommand(*bracket);
    Panel->Model().AddConditionCommand(Root());
    Panel->Model().AddConditionCommand(Root());
    TFilterRow *third = Root().Rows(2);

    Command(QueryModel::DeleteRow, *bracket);
    ASSERT_EQ(Root().Count(), 3);
    Controls(*Root().Rows(0)).Button()->setFocus(Qt::TabFocusReason);
    Stack().undo();
    ASSERT_EQ(Root().Count(), 4);
    ASSERT_TRUE(Root().Rows(1)->AsBracket());
    EXPECT_EQ(Focus(), Controls(*Root().Rows(1)).Button());
    Stack().redo();
    ASSERT_EQ(Root().Rows(1), third);
    EXPECT_EQ(Focus(), Controls(*third).Button());

    Command(QueryModel::AddCondition, *Root().Rows(0));
    ASSERT_EQ(Root().Count(), 4);
    Controls(*Root().Rows(0)).Button()->setFocus(Qt::TabFocusReason);
    Stack().undo(); // the last line: the row above it takes the focus
    ASSERT_EQ(Root().Count(), 3);
    EXPECT_EQ(Focus(), Controls(*Root().Rows(2)).Button());
    Controls(*Root().Rows(0)).Button()->setFocus(Qt::TabFocusReason);
    Stack().redo();
    ASSERT_EQ(Root().Count(), 4);
    EXPECT_EQ(Focus(), Controls(*Root().Rows(3)).Button());
}

// Whatever a step changes is scrolled into view, the focus in the panel or
// not; a row taken out leaves nothing to show.
TEST_F(QueryPanelUndoInWindow, TheRowOfTheStepIsScrolledIntoView)
{
    for (int i = 0; i < 30; ++i)
        Panel->Model().AddConditionCommand(Root());
    TFilterBracket &bracket = *Panel->Model().AddBracketCommand(Root());
    if (bracket.Count() == 0)
        Panel->Model().AddConditionCommand(bracket);
    QScrollBar &scrollBar = *Panel->verticalScrollBar();
    QTest::qWait(1);
    // The condition above the bracket, the last one.
    const auto last = [&]() -> TFilterRow & { return *Root().Rows(Root().IndexOf(&bracket) - 1); };
    int typed = 0;
    struct Step
    {
        const char *Name;
        std::function<void()> Make;
        std::function<TFilterRow &()> Row; // the row to show after the step is undone or redone
        bool ShownAfterUndo;
        bool ShownAfterRedo;
    };
    const Step steps[] = {
        { "change value",
          [&] { TypeIntoLabel(Cond(last()).Value1Label(), QString::number(++typed)); }, last, true,
          true },
        { "change link word", [&] { LinkWord(bracket, bracket.LinkType() == 2 ? 1 : 2); },
          [&]() -> TFilterRow & { return bracket; }, true, true },
        { "delete row", [&] { Command(QueryModel::DeleteRow, last()); }, last, true, false },
        { "add condition", [&] { Command(QueryModel::AddCondition, bracket); },
          [&]() -> TFilterRow & { return *bracket.Rows(bracket.Count() - 1); }, false, true },
    };
    for (const bool focusInPanel : { false, true }) {
        for (const Step &step : steps) {
            SCOPED_TRACE(std::string(step.Name) + (focusInPanel ? ", focus in the panel" : ""));
            scrollBar.setValue(scrollBar.maximum());
            const int count = Stack().count();
            step.Make();
            ASSERT_EQ(Stack().count(), count + 1);
            for (const bool undo : { true, false }) {
                SCOPED_TRACE(undo ? "undo" : "redo");
                QWidget *focus = focusInPanel ? static_cast<QWidget *>(Controls(Root()).Button())
                                              : static_cast<QWidget *>(Before);
                focus->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(Focus(), focus);
                scrollBar.setValue(0);
                ASSERT_FALSE(InView(step.Row()));
                if (undo)
                    Stack().undo();
                else
                    Stack().redo();
                if (undo ? step.ShownAfterUndo : step.ShownAfterRedo) {
                    EXPECT_TRUE(InView(step.Row()));
                }
            }
        }
    }
}

} // namespace
} // namespace tessera::testing
