/*
 * Exercises the query panel's keyboard and screen-reader behaviour inside a window: tab order,
 * arrow keys between rows, Space and Enter, Insert and Delete, scrolling a row into view, and the
 * marking of a value that fails a build. Each test builds a small tree through the model's
 * commands or its rows. It then moves the focus with setFocus or Press and reads back Focus(), the
 * tree, the undo stack, the scroll bar or the accessible names. Before and After are the widgets
 * the tab chain reaches just before and just after the panel's controls.
 */
#include "querypanel_support.h"

#include <tessera/conditionvalueerror.h>
#include <tessera/dsfield.h>
#include <tessera/exceptions.h>
#include <tessera/queryresult.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tessera::testing {
namespace {

class QueryPanelKeyboard : public PanelInWindowTest
{
protected:
    // Root: 1. condition, 2. bracket with 2.1. condition.
    void BuildTree()
    {
        Panel->Model().AddConditionCommand(Root());
        TFilterBracket *bracket = Panel->Model().AddBracketCommand(Root());
        // With some option settings AddBracketCommand already puts a condition into the new
        // bracket, so one is added only when it came empty; either way the tree ends with exactly
        // one inner condition.
        if (bracket->Count() == 0)
            Panel->Model().AddConditionCommand(*bracket);
    }
};

TEST_F(QueryPanelKeyboard, TabGoesThroughButtonsAndWordsInReadingOrder)
{
    BuildTree();
    TFilterRow &first = *Root().Rows(0);
    TFilterRow &bracket = *Root().Rows(1);
    TFilterRow &inner = *bracket.AsBracket()->Rows(0);
    // A bracket row offers only its button and its link word (Elem2), while a condition offers its
    // button and three words, so the 12 entries are 2 for the header, 4, 2 and 4.
    const std::vector<QWidget *> expected{
        Controls(Root()).Button(), Controls(Root()).Elem2(),
        Controls(first).Button(), Controls(first).Elem1(), Controls(first).Elem2(), Controls(first).Elem3(),
        Controls(bracket).Button(), Controls(bracket).Elem2(),
        Controls(inner).Button(), Controls(inner).Elem1(), Controls(inner).Elem2(), Controls(inner).Elem3(),
    };
    // Rows are made in another order than they stand: the order is the reading one.
    Before->setFocus(Qt::TabFocusReason);
    // Presses one Tab per expected control and records where the focus lands after each.
    std::vector<QWidget *> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Press(Qt::Key_Tab);
        seen.push_back(Focus());
    }
    EXPECT_EQ(seen, expected);
    // One Tab past the last control leaves the panel for After.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), After);

    // Backtab from After must come back to the last control of the panel first.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), expected.back());
    // Walks i from 11 down to 1 and compares with expected[i - 1], so these 11 Backtabs end on
    // expected[0]. ASSERT stops at the first wrong step and prints i.
    for (std::size_t i = expected.size() - 1; i > 0; --i) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(Focus(), expected[i - 1]) << i;
    }
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Before);
}

TEST_F(QueryPanelKeyboard, UpAndDownKeepTheKindOfControl)
{
    BuildTree();
    TFilterRow &first = *Root().Rows(0);
    TFilterRow &bracket = *Root().Rows(1);
    TFilterRow &inner = *bracket.AsBracket()->Rows(0);
    // The position is kept so the Down press on the last row can be shown to scroll nothing.
    const int scrolled = Panel->verticalScrollBar()->value();

    Cond(first).Value1Label()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    // A bracket has no value: its last word, the link word, stands in.
    EXPECT_EQ(Focus(), Controls(bracket).Elem2());
    // Coming from the bracket's link word, the inner condition takes the focus on its field word.
    Press(Qt::Key_Down);
    EXPECT_EQ(Focus(), Cond(inner).FieldLabel());
    Press(Qt::Key_Down); // the last row: nothing below, and no scrolling
    EXPECT_EQ(Focus(), Cond(inner).FieldLabel());
    EXPECT_EQ(Panel->verticalScrollBar()->value(), scrolled);

    Controls(inner).Button()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    EXPECT_EQ(Focus(), Controls(bracket).Button());
    // Two Up presses pass over the first condition's button and end on the header's button.
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(Focus(), Controls(Root()).Button());
}

TEST_F(QueryPanelKeyboard, SpaceAndEnterOpenWhatAClickOpens)
{
    BuildTree();
    TFilterRow &first = *Root().Rows(0);
    TDropDownLabel *value = Cond(first).Value1Label();
    value->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    ASSERT_TRUE(value->IsEditOpen());
    value->EditBox()->setText("S");
    // The key goes to the edit box itself, so Return commits the text into the model's Value1 and
    // hands the focus back to the label.
    QTest::keyClick(value->EditBox(), Qt::Key_Return);
    EXPECT_EQ(first.AsCond()->Value1(), "S");
    EXPECT_EQ(Focus(), value);

    Controls(first).Button()->setFocus(Qt::TabFocusReason);
    bool opened = false;
    // The timer is queued before Space and runs once events are processed. It records whether the
    // row menu is up and closes it, and qWait gives it its turn.
    QTimer::singleShot(0, Panel, [&] {
        opened = Panel->RowMenu()->isVisible();
        Panel->RowMenu()->close();
    });
    Press(Qt::Key_Space);
    QTest::qWait(1);
    EXPECT_TRUE(opened);
    // Opening the menu from the keyboard also makes that button the panel's current one, as a
    // click does.
    EXPECT_EQ(Panel->CurrentButton(), Controls(first).Button());
}

TEST_F(QueryPanelKeyboard, InsertAndDeleteRunTheCommandsAndTheFocusFollows)
{
    // The bracket's only condition is deleted further down, and the bracket is then still expected
    // at Rows(1).
    Panel->Model().Options.Exclude(poNonEmptyBrackets);
    BuildTree();
    TFilterRow &first = *Root().Rows(0);
    Controls(first).Button()->setFocus(Qt::TabFocusReason);

    // Insert on the first condition's button: the root goes from 2 rows to 3, and the new row sits
    // at index 1 with number "2.".
    Press(Qt::Key_Insert); // on the line after the focused condition
    ASSERT_EQ(Root().Count(), 3);
    TFilterRow &inserted = *Root().Rows(1);
    EXPECT_EQ(inserted.RowNo(), "2.");
    EXPECT_EQ(Focus(), Cond(inserted).FieldLabel());
    // Exactly one undo step is recorded for the insertion.
    EXPECT_EQ(Panel->UndoStack()->count(), 1);

    // In a value being typed Delete is the text's.
    Cond(inserted).Value1Label()->Click();
    ASSERT_TRUE(Cond(inserted).Value1Label()->IsEditOpen());
    QTest::keyClick(Cond(inserted).Value1Label()->EditBox(), Qt::Key_Delete);
    // The count is unchanged, which shows Delete went to the edit box and not to the panel.
    EXPECT_EQ(Root().Count(), 3);
    // Escape closes the edit box before the focus is moved to the field word.
    QTest::keyClick(Cond(inserted).Value1Label()->EditBox(), Qt::Key_Escape);
    // On a word of the row as on its button.
    Cond(inserted).FieldLabel()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Delete);
    ASSERT_EQ(Root().Count(), 2);
    // The bracket moved up to the line: its button takes the focus.
    EXPECT_EQ(Focus(), Controls(*Root().Rows(1)).Button());

    TFilterRow &inner = *Root().Rows(1)->AsBracket()->Rows(0);
    Controls(inner).Button()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Delete); // the last line: the row above takes the focus
    EXPECT_EQ(Focus(), Controls(*Root().Rows(1)).Button());
    // The step count is kept so Delete on the header can be shown to push nothing.
    const int steps = Panel->UndoStack()->count();
    for (QWidget *header : { static_cast<QWidget *>(Controls(Root()).Button()),
                             static_cast<QWidget *>(Controls(Root()).Elem2()) }) {
        header->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Delete); // the header is never deleted
        EXPECT_EQ(Root().Count(), 2);
        EXPECT_EQ(Panel->UndoStack()->count(), steps);
    }
}

TEST_F(QueryPanelKeyboard, RowAddedBelowTheVisibleAreaIsScrolledIntoViewAndFocused)
{
    // Thirty rows make the content taller than the viewport while the scroll position stays at 0.
    for (int i = 0; i < 30; ++i)
        Panel->Model().AddConditionCommand(Root());
    // Lets queued events run before the scroll position is checked.
    QTest::qWait(1);
    ASSERT_EQ(Panel->verticalScrollBar()->value(), 0);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    // The condition added through the menu is the 31st row, at index 30.
    TFilterRow &added = *Root().Rows(30);
    TDropDownLabel *field = Cond(added).FieldLabel();
    EXPECT_TRUE(field->hasFocus());
    // Maps the field's top-left into viewport coordinates; containment of the whole rectangle
    // proves the panel scrolled to it.
    const QRect onScreen(field->mapTo(Panel->viewport(), QPoint()), field->size());
    EXPECT_TRUE(Panel->viewport()->rect().contains(onScreen));
}

// Scrolling away from the control with the focus leaves both where they are.
TEST_F(QueryPanelKeyboard, ScrollingAwayFromTheFocusKeepsIt)
{
    for (int i = 0; i < 30; ++i)
        Panel->Model().AddConditionCommand(Root());
    QTest::qWait(1);
    QWidget *first = Controls(*Root().Rows(0)).Button();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), first);
    QScrollBar &scrollBar = *Panel->verticalScrollBar();
    // Scrolling to the bottom takes the focused first button out of view, yet the focus stays on
    // it.
    scrollBar.setValue(scrollBar.maximum());
    EXPECT_EQ(scrollBar.value(), scrollBar.maximum());
    EXPECT_EQ(Focus(), first);
    const QWidget *lastButton = Controls(*Root().Rows(29)).Button();
    EXPECT_TRUE(lastButton->isVisible());
}

TEST_F(QueryPanelKeyboard, FocusMarkMovesNothing)
{
    BuildTree();
    TFilterRow &first = *Root().Rows(0);
    std::vector<QRect> before;
    // Geometries of the first condition's controls are taken once, with none of them focused.
    for (QWidget *control : Controls(first).LineControls())
        before.push_back(control->geometry());
    for (QWidget *control : Controls(first).LineControls()) {
        // Controls that cannot take the focus draw no focus mark and are skipped.
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        control->setFocus(Qt::TabFocusReason);
        std::vector<QRect> now;
        for (QWidget *c : Controls(first).LineControls())
            now.push_back(c->geometry());
        // Every control's geometry is compared after each focus change; the object name tells
        // which focus moved something.
        EXPECT_EQ(now, before) << control->objectName().toStdString();
    }
}

// --- screen readers ---------------------------------------------------------

TEST_F(QueryPanelKeyboard, ControlsTellScreenReadersWhatTheyAreAndShow)
{
    TFilterBracket *bracket = Panel->Model().AddBracketCommand(Root());
    // Rows(0) is used unchecked: this test relies on the new bracket arriving with one condition.
    TFilterCond *cond = bracket->Rows(0)->AsCond();
    cond->SetField(Structure.FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"));
    cond->SetOperat(Structure.FindOperation("StartingWith"));
    cond->SetValue(1, "A");
    // Returns the accessible name and role, or an empty name with NoRole when no interface exists,
    // so a missing interface fails the comparison instead of crashing.
    const auto describe = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (!iface)
            return std::make_pair(QString(), QAccessible::NoRole);
        return std::make_pair(iface->text(QAccessible::Name), iface->role());
    };
    using P = std::pair<QString, QAccessible::Role>;
    // Menu buttons report ButtonMenu and the clickable words ButtonDropDown; each name joins a
    // kind and the shown caption.
    EXPECT_EQ(describe(Controls(*cond).Button()), P("Row 1.1. menu", QAccessible::ButtonMenu));
    EXPECT_EQ(describe(Controls(Root()).Button()), P("Header row menu", QAccessible::ButtonMenu));
    EXPECT_EQ(describe(Controls(*bracket).Elem2()), P("Link word: all", QAccessible::ButtonDropDown));
    EXPECT_EQ(describe(Controls(*cond).Elem1()), P("Field: Company", QAccessible::ButtonDropDown));
    EXPECT_EQ(describe(Controls(*cond).Elem2()),
              P("Operation: is starting with", QAccessible::ButtonDropDown));
    EXPECT_EQ(describe(Controls(*cond).Elem3()), P("Value: A", QAccessible::ButtonDropDown));
    cond->SetOperat(Structure.FindOperation("Between"));
    // After the operation changes, value 1 is empty, and the name says "empty" instead of ending
    // blank.
    EXPECT_EQ(describe(Controls(*cond).Elem3()), P("Value: empty", QAccessible::ButtonDropDown));

    // The press action does what a click does.
    QAccessibleInterface *value = QAccessible::queryAccessibleInterface(Cond(*cond).Value1Label());
    // Asserted first so doAction is never called through a null pointer.
    ASSERT_NE(value->actionInterface(), nullptr);
    value->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(Cond(*cond).Value1Label()->IsEditOpen());
    QTest::keyClick(Cond(*cond).Value1Label()->EditBox(), Qt::Key_Escape);

    // The name and value follow the caption. (Qt sends the NameChanged and
    // ValueChanged events only while an assistive tool listens, which the
    // offscreen platform never has.)
    cond->SetValue(1, "B");
    // The same interface pointer, taken before SetValue, reports the new caption.
    EXPECT_EQ(value->text(QAccessible::Value), "B");
    EXPECT_EQ(describe(Cond(*cond).Value1Label()).first, "Value: B");
}

// --- a value that cannot be built --------------------------------------------

TEST_F(QueryPanelKeyboard, ValueThatFailsTheBuildIsMarkedUntilItChanges)
{
    TDSField *cost = Structure.FindField(TDSNameKind::nkFullName, "PARTS.Cost");
    cost->AddOperat("EqualTo");
    // With 25 rows and the failing one at index 20, the failing label starts below the unscrolled
    // view.
    for (int i = 0; i < 25; ++i)
        Panel->Model().AddConditionCommand(Root());
    TFilterCond *failing = Root().Rows(20)->AsCond();
    failing->SetField(cost);
    failing->SetValue(1, "ten");
    QTest::qWait(1);
    ASSERT_EQ(Panel->verticalScrollBar()->value(), 0);
    try {
        Panel->BuildQuery();
        // Reached only if BuildQuery returned normally; a build with "ten" in a numeric field must
        // throw.
        FAIL() << "no exception";
    } catch (const EConditionValueError &e) {
        EXPECT_EQ(e.Message(), "'ten' is not a valid number");
    }
    TDropDownLabel *label = Cond(*failing).Value1Label();
    // The label carries the same text as the exception.
    EXPECT_EQ(label->ErrorMark(), "'ten' is not a valid number");
    const QRect onScreen(label->mapTo(Panel->viewport(), QPoint()), label->size());
    // The whole failing label now lies inside the viewport, so the build scrolled to it.
    EXPECT_TRUE(Panel->viewport()->rect().contains(onScreen));
    // Only the failing row is marked; its neighbour at index 19 keeps an empty mark.
    EXPECT_EQ(Cond(*Root().Rows(19)).Value1Label()->ErrorMark(), "");

    // Other changes of the row leave the mark; a new value clears it.
    Root().SetLinkType(1);
    EXPECT_FALSE(label->ErrorMark().isEmpty());
    TypeIntoLabel(label, "10");
    // A new value clears the mark, and the build then succeeds.
    EXPECT_EQ(label->ErrorMark(), "");
    EXPECT_NO_THROW(Panel->BuildQuery());

    // A build with placeholders checks and marks the same way.
    TypeIntoLabel(label, "ten");
    // The placeholders form throws the same exception type and sets the same mark.
    EXPECT_THROW(Panel->BuildQuery(ValueForm::Placeholders), EConditionValueError);
    EXPECT_EQ(label->ErrorMark(), "'ten' is not a valid number");
    TypeIntoLabel(label, "10");
    EXPECT_NO_THROW(Panel->BuildQuery(ValueForm::Placeholders));
    // One bound value for each condition.
    EXPECT_EQ(Panel->QResult().Parameters.size(), std::size_t(Root().Count()));
}

} // namespace
} // namespace tessera::testing
