/*
 * Tests for the panel's menu commands: adding conditions and brackets, deleting rows, the
 * collapsing of brackets left with a single row, renumbering, and menu captions. Errors raised
 * from a menu trigger are also covered. The fixture activates the panel before every test. Lines
 * walks the tree in pre-order and returns "RowNo@LineIndex" strings. On the way it checks that
 * each row's button shows its number, stands on its line and is visible. The tests then compare
 * those strings with the expected tree.
 */
#include "querypanel_support.h"

#include <tessera/exceptions.h>

namespace tessera::testing {
namespace {

class QueryPanelCommands : public PanelTest
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, since it creates the Panel that is activated here.
        PanelTest::SetUp();
        Panel->SetActive(true);
    }

    // Every row below the root in tree order: "RowNo@line", with its button's caption checked.
    QStringList Lines()
    {
        QStringList lines;
        Walk(Root(), lines);
        return lines;
    }

    // Parents are listed before their children, so in a consistent tree the line indexes come out
    // in ascending order.
    void Walk(TFilterBracket &bracket, QStringList &lines)
    {
        for (int i = 0; i < bracket.Count(); ++i) {
            TFilterRow &row = *bracket.Rows(i);
            FilterRowControls &controls = Controls(row);
            EXPECT_EQ(controls.Button()->Caption().toStdString(), row.RowNo());
            EXPECT_EQ(InContent(*Panel, controls.Button()).y(), Pitch() * row.LineIndex() + 5)
                << row.RowNo();
            EXPECT_TRUE(controls.Button()->isVisible()) << row.RowNo();
            lines.append(QString::fromStdString(row.RowNo()) + "@" + QString::number(row.LineIndex()));
            if (row.IsBracket())
                Walk(*row.AsBracket(), lines);
        }
    }

    // The count includes the header's button.
    int ButtonCount() const { return int(ContentOf(*Panel)->findChildren<TFilterBtn *>().size()); }
};

TEST_F(QueryPanelCommands, HeaderMenuAddsAConditionToAnEmptyRoot)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    ASSERT_EQ(Root().Count(), 1);
    EXPECT_EQ(Lines(), QStringList({"1.@1"}));
    // The first field with operations and its first operation.
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(0)),
              QStringList({"1.", "EmplLastName", "is equal to", "_____"}));
}

TEST_F(QueryPanelCommands, BracketWithNonEmptyBracketsComesWithACondition)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    EXPECT_EQ(Lines(), QStringList({"1.@1", "2.@2", "2.1.@3"}));
    // Title 1 starts with "@", so a bracket's head caption is empty.
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(1)),
              QStringList({"2.", "", "all", " of the following apply"}));
}

TEST_F(QueryPanelCommands, BracketWithoutTheOptionStaysEmpty)
{
    TQPOptions options = Panel->Options();
    // Without poNonEmptyBrackets a new bracket gets no condition, so only "1." is listed.
    options.Exclude(poNonEmptyBrackets);
    Panel->SetOptions(options);
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    EXPECT_EQ(Lines(), QStringList({"1.@1"}));
}

TEST_F(QueryPanelCommands, RowMenuAddsToTheBracketOrBesideTheCondition)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);   // 1. with 1.1.
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition); // 2.
    TFilterRow &bracket = *Root().Rows(0);
    // Run on a bracket, the command adds inside it, at the end.
    RunMenuCommand(*Panel, bracket, QueryModel::AddCondition);                   // 1.2.
    // Run on condition 1.1., the new bracket lands at the end of bracket 1., after 1.2., rather
    // than right after 1.1.
    RunMenuCommand(*Panel, *bracket.AsBracket()->Rows(0), QueryModel::AddBracket); // 1.3. + 1.3.1.
    EXPECT_EQ(Lines(), QStringList({"1.@1", "1.1.@2", "1.2.@3", "1.3.@4", "1.3.1.@5", "2.@6"}));
}

TEST_F(QueryPanelCommands, DeletingRenumbersAndMovesTheRowsUp)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    ASSERT_EQ(Lines(), QStringList({"1.@1", "2.@2", "3.@3", "3.1.@4"}));
    RunMenuCommand(*Panel, *Root().Rows(0), QueryModel::DeleteRow);
    EXPECT_EQ(Lines(), QStringList({"1.@1", "2.@2", "2.1.@3"}));
    // The deleted row's controls are gone with it; the button widths follow the numbers.
    EXPECT_EQ(ButtonCount(), 4);
    // A button is 8 wider than the text width of its own number.
    EXPECT_EQ(Controls(*Root().Rows(1)->AsBracket()->Rows(0)).Button()->width(),
              Panel->TextWidth("2.1.") + 8);
    EXPECT_EQ(Panel->CurrentButton(), nullptr);
}

TEST_F(QueryPanelCommands, DeletingTheOnlyRowCollapsesSingleRowBrackets)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket); // 1. with 1.1.
    TFilterBracket &outer = *Root().Rows(0)->AsBracket();
    // Deleting the bracket's only condition also removes the bracket, because it would otherwise
    // be left empty.
    RunMenuCommand(*Panel, *outer.Rows(0), QueryModel::DeleteRow);
    // The bracket held only that condition, so it went too.
    ASSERT_EQ(Root().Count(), 0);

    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);   // 1. with 1.1.
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition); // 2.
    TFilterBracket &first = *Root().Rows(0)->AsBracket();
    // Run on the bracket itself, AddBracket adds 1.2. inside it, together with its condition
    // 1.2.1.
    RunMenuCommand(*Panel, first, QueryModel::AddBracket); // 1.2. with 1.2.1.
    RunMenuCommand(*Panel, *first.Rows(0), QueryModel::DeleteRow);
    ASSERT_EQ(Lines(), QStringList({"1.@1", "1.1.@2", "1.1.1.@3", "2.@4"}));
    // 1.1.1. is alone in 1.1., which is alone in 1.: all three go.
    RunMenuCommand(*Panel, *first.Rows(0)->AsBracket()->Rows(0), QueryModel::DeleteRow);
    EXPECT_EQ(Lines(), QStringList({"1.@1"}));
    // Only the header and the former 2., now 1., keep buttons.
    EXPECT_EQ(ButtonCount(), 2);
}

TEST_F(QueryPanelCommands, WithoutNonEmptyBracketsTheBracketStaysEmpty)
{
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    TQPOptions options = Panel->Options();
    options.Exclude(poNonEmptyBrackets);
    Panel->SetOptions(options);
    // The option is turned off after the bracket was added, so deleting its only child leaves it
    // empty instead of removing it.
    RunMenuCommand(*Panel, *Root().Rows(0)->AsBracket()->Rows(0), QueryModel::DeleteRow);
    EXPECT_EQ(Lines(), QStringList({"1.@1"}));
}

TEST_F(QueryPanelCommands, MenusHoldTheirCommandsWithCaptionsFromTheTitles)
{
    auto captions = [](QMenu *menu) {
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->text() + "=" + action->data().toString());
        return texts;
    };
    EXPECT_EQ(captions(Panel->HeaderMenu()), QStringList({"Add &Condition=2", "Add &Bracket=1"}));
    EXPECT_EQ(captions(Panel->RowMenu()),
              QStringList({"Add &Condition=2", "Add &Bracket=1", "&Delete Current Row=3"}));

    QStringList titles = Panel->Titles();
    titles[6] = "New &group";
    titles[7] = "New &test";
    titles[8] = "&Remove";
    // Titles 6, 7 and 8 supply the bracket, condition and delete captions respectively.
    Panel->SetTitles(titles);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    EXPECT_EQ(captions(Panel->HeaderMenu()), QStringList({"New &test=2", "New &group=1"}));
    RunMenuCommand(*Panel, *Root().Rows(0), QueryModel::AddCondition);
    EXPECT_EQ(captions(Panel->RowMenu()),
              QStringList({"New &test=2", "New &group=1", "&Remove=3"}));
}

TEST_F(QueryPanelCommands, BracketTitleWithoutAtSignAbandonsTheCommand)
{
    QStringList titles = Panel->Titles();
    titles[1] = "of the following";
    Panel->SetTitles(titles);
    // The menu's trigger is a Qt signal: the error reaches the error display
    // instead of travelling through Qt.
    CapturedErrors errors;
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    // This message differs from the "Invalid filter title" raised when the header is laid out.
    EXPECT_EQ(errors.Messages, QStringList({"Invalid string format"}));
    EXPECT_EQ(Root().Count(), 0);
    // The failed command adds no row and no button, leaving only the header's.
    EXPECT_EQ(ButtonCount(), 1);
    // The panel goes on working.
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    EXPECT_EQ(Lines(), QStringList({"1.@1"}));
}

TEST_F(QueryPanelCommands, RowsAddedThroughTheModelShowToo)
{
    Panel->Model().AddConditionCommand(Root());
    TFilterCond *cond = Root().AddCond();
    Panel->ReindexRows();
    cond->SetVisible(true);
    EXPECT_EQ(Lines(), QStringList({"1.@1", "2.@2"}));
}

} // namespace
} // namespace tessera::testing
