/*
 * Tests of where the panel places its controls. The header button sits at HeaderLeft and
 * HeaderTop, and rows are indented by TabSpace per depth and spaced by a pitch built from text
 * height and RowSpace. Within a line, controls are ElemSpace apart. The tests also cover the
 * scroll range as rows come and go or an edit box widens, and rows far out of view whose controls
 * stay hidden. Positions are checked in content coordinates through InContent and in viewport
 * coordinates through OnScreen.
 */
#include "querypanel_support.h"

#include <QScrollBar>

namespace tessera::testing {
namespace {

class QueryPanelGeometry : public PanelTest
{
protected:
    // Root: 1. condition, 2. bracket holding 2.1., 2.2., 2.3.; lines 1 to 5.
    void BuildTree()
    {
        // Dropping poNonEmptyBrackets keeps the new bracket empty, so the three added conditions
        // become exactly 2.1. to 2.3.
        Panel->SetOptions({poFlatButtons, poRoundButtons});
        Panel->SetActive(true);
        RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
        RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
        TFilterRow &bracket = *Root().Rows(1);
        for (int i = 0; i < 3; ++i)
            RunMenuCommand(*Panel, bracket, QueryModel::AddCondition);
    }

    // Position of a control in the visible area of the panel.
    QPoint OnScreen(QWidget *control) const { return control->mapTo(Panel->viewport(), QPoint()); }

    // Each control must start ElemSpace past the right edge of the one before it and share the
    // first control's top.
    void ExpectElementsElemSpaceApart(const TFilterRow &row)
    {
        const std::vector<QWidget *> controls = Controls(row).LineControls();
        for (std::size_t i = 1; i < controls.size(); ++i) {
            SCOPED_TRACE(controls[i]->objectName().toStdString());
            const QRect before = InContent(*Panel, controls[i - 1]);
            EXPECT_EQ(InContent(*Panel, controls[i]).x(),
                      before.x() + before.width() + Panel->ElemSpace());
            EXPECT_EQ(InContent(*Panel, controls[i]).y(), InContent(*Panel, controls[0]).y());
        }
    }
};

TEST_F(QueryPanelGeometry, HeaderButtonIsAnEmptySquareAtTheHeaderPosition)
{
    Panel->SetHeaderLeft(12);
    Panel->SetHeaderTop(9);
    Panel->SetActive(true);
    // The header button is a square, one pixel taller than the text height.
    const int side = Panel->TextHeight("1") + 1;
    TFilterBtn *button = Controls(Root()).Button();
    EXPECT_EQ(InContent(*Panel, button), QRect(12, 9, side, side));
    EXPECT_EQ(button->Caption(), "");
    ExpectElementsElemSpaceApart(Root());
}

struct Spacing
{
    const char *Name;
    int RowSpace;
    int TabSpace;
};

void PrintTo(const Spacing &s, std::ostream *os)
{
    *os << s.Name;
}

class QueryPanelLines : public QueryPanelGeometry, public ::testing::WithParamInterface<Spacing>
{
};

TEST_P(QueryPanelLines, RowsStandOnTheirLineIndentedByDepth)
{
    Panel->SetRowSpace(GetParam().RowSpace);
    Panel->SetTabSpace(GetParam().TabSpace);
    BuildTree();
    const int h = Panel->TextHeight("1");
    struct Expected
    {
        const TFilterRow *Row;
        const char *RowNo;
        int Line;
        int Depth;
    };
    TFilterBracket &bracket = *Root().Rows(1)->AsBracket();
    const Expected rows[] = {
        {Root().Rows(0), "1.", 1, 1},    {&bracket, "2.", 2, 1},
        {bracket.Rows(0), "2.1.", 3, 2}, {bracket.Rows(1), "2.2.", 4, 2},
        {bracket.Rows(2), "2.3.", 5, 2},
    };
    for (const Expected &e : rows) {
        SCOPED_TRACE(e.RowNo);
        TFilterBtn *button = Controls(*e.Row).Button();
        EXPECT_EQ(button->Caption(), e.RowNo);
        EXPECT_EQ(InContent(*Panel, button),
                  QRect(e.Depth * GetParam().TabSpace,
                        (h + 1 + 3 + GetParam().RowSpace) * e.Line + 5,
                        Panel->TextWidth(e.RowNo) + 8, h + 1));
        ExpectElementsElemSpaceApart(*e.Row);
    }
}

INSTANTIATE_TEST_SUITE_P(, QueryPanelLines,
                         ::testing::Values(Spacing{"default_spacing", 3, 20},
                                           Spacing{"wide_spacing", 9, 32},
                                           Spacing{"no_row_space", 0, 20}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(QueryPanelGeometry, ScrolledRowsStandAtTheirPlaceLessTheScrollPositions)
{
    Panel->resize(160, 90);
    BuildTree();
    QScrollBar *vertical = Panel->verticalScrollBar();
    QScrollBar *horizontal = Panel->horizontalScrollBar();
    ASSERT_GE(vertical->maximum(), 30);
    ASSERT_GE(horizontal->maximum(), 10);
    vertical->setValue(30);
    horizontal->setValue(10);

    TFilterRow &lineTwo = *Root().Rows(1);
    ASSERT_EQ(lineTwo.LineIndex(), 2);
    // Bracket 2. is at depth 1, so x is one TabSpace (20); the scroll offsets are subtracted from
    // both axes.
    EXPECT_EQ(OnScreen(Controls(lineTwo).Button()), QPoint(20 - 10, Pitch() * 2 + 5 - 30));
    // A row placed while scrolled lands at its place in the content too,
    // and the panel scrolls to show it.
    RunMenuCommand(*Panel, lineTwo, QueryModel::AddCondition);
    TFilterRow &added = *lineTwo.AsBracket()->Rows(3);
    // The offsets are read after the command, because placing the row may scroll the panel to it.
    const int dx = horizontal->value();
    const int dy = vertical->value();
    EXPECT_EQ(OnScreen(Controls(added).Button()), QPoint(40 - dx, Pitch() * 6 + 5 - dy));
    // The header is at the default HeaderLeft and HeaderTop of 5.
    EXPECT_EQ(OnScreen(Controls(Root()).Button()), QPoint(5 - dx, 5 - dy));
    EXPECT_TRUE(Panel->viewport()->rect().contains(
        QRect(OnScreen(Controls(added).Button()), Controls(added).Button()->size())));
}

TEST_F(QueryPanelGeometry, ScrollRangeFollowsTheShownRows)
{
    Panel->resize(300, 90);
    BuildTree();
    const int tall = Panel->verticalScrollBar()->maximum();
    EXPECT_GT(tall, 0);
    TFilterRow &bracket = *Root().Rows(1);
    RunMenuCommand(*Panel, bracket, QueryModel::DeleteRow);
    // The event loop runs so that the scroll range is updated before it is read.
    QCoreApplication::processEvents();
    EXPECT_LT(Panel->verticalScrollBar()->maximum(), tall);
    Panel->SetActive(false);
    QCoreApplication::processEvents();
    // With the panel inactive, no rows are shown, so there is nothing left to scroll.
    EXPECT_EQ(Panel->verticalScrollBar()->maximum(), 0);
}

// The edit box of a value widens while the user types; past the widest row it
// must not be cut off at the content's edge.
TEST_F(QueryPanelGeometry, ScrollRangeTakesInAWideningEditBox)
{
    BuildTree();
    TDropDownLabel *value = CondControls(*Root().Rows(0)).Value1Label();
    ASSERT_EQ(value->DropDownType(), ddtEdit);
    value->Click();
    ASSERT_TRUE(value->IsEditOpen());
    QLineEdit *edit = value->EditBox();
    // Sixty wide characters push the box past 640, beyond the widest row.
    QTest::keyClicks(edit, QString(60, 'W'));
    const QRect box = InContent(*Panel, edit);
    ASSERT_GT(box.right(), 640);
    EXPECT_TRUE(ContentOf(*Panel)->rect().contains(box)) << box.right();
    const int viewWidth = Panel->viewport()->width();
    // The range must be large enough to bring the box's right edge into the view.
    EXPECT_GE(Panel->horizontalScrollBar()->maximum(), box.right() + 1 - viewWidth);
    // The end being typed stays in sight.
    const int scrolled = Panel->horizontalScrollBar()->value();
    EXPECT_LE(box.right(), scrolled + viewWidth);

    // Closed again, the range follows the rows alone.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // After Escape closes the box, the content shrinks back below the box's old right edge.
    EXPECT_LT(ContentOf(*Panel)->width(), box.right());
}

TEST_F(QueryPanelGeometry, ChangedRowSpaceMovesRowsOnlyWhenTheyAreArrangedAgain)
{
    BuildTree();
    TFilterRow &first = *Root().Rows(0);
    const int before = InContent(*Panel, Controls(first).Button()).y();
    Panel->SetRowSpace(Panel->RowSpace() + 10);
    // Setting RowSpace alone leaves placed rows where they are.
    EXPECT_EQ(InContent(*Panel, Controls(first).Button()).y(), before);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    // The next command lays every row out again with the new pitch.
    EXPECT_EQ(InContent(*Panel, Controls(first).Button()).y(), Pitch() * 1 + 5);
}

TEST_F(QueryPanelGeometry, PickedHeaderLinkWordMovesTheTail)
{
    Panel->SetActive(true);
    FilterRowControls &header = Controls(Root());
    PickFromLabel(header.Elem2(), "not all");
    // LinkType is the picked word's index among the link words: "not all" is 3 and "any" is 1.
    EXPECT_EQ(Root().LinkType(), 3);
    EXPECT_EQ(header.Elem2()->Caption(), "not all");
    // The tail is moved to follow the picked word's new width.
    EXPECT_EQ(header.Elem3()->x(),
              header.Elem2()->x() + header.Elem2()->width() + Panel->ElemSpace());
    PickFromLabel(header.Elem2(), "any");
    EXPECT_EQ(Root().LinkType(), 1);
    EXPECT_EQ(header.Elem3()->x(),
              header.Elem2()->x() + header.Elem2()->width() + Panel->ElemSpace());
}

TEST_F(QueryPanelGeometry, PickedLinkWordInANestedBracketMovesItsTail)
{
    BuildTree();
    TFilterBracket &bracket = *Root().Rows(1)->AsBracket();
    FilterRowControls &controls = Controls(bracket);
    const int wordLeft = controls.Elem2()->x();
    PickFromLabel(controls.Elem2(), "not all");
    EXPECT_EQ(bracket.LinkType(), 3);
    // Picking a word keeps its left edge and moves only the tail, and it does not renumber the
    // rows inside the bracket.
    EXPECT_EQ(controls.Elem2()->x(), wordLeft);
    EXPECT_EQ(controls.Elem3()->x(),
              controls.Elem2()->x() + controls.Elem2()->width() + Panel->ElemSpace());
    EXPECT_EQ(bracket.Rows(0)->RowNo(), "2.1.");
}

} // namespace
} // namespace tessera::testing

namespace tessera::testing {
namespace {

TEST_F(QueryPanelGeometry, RowsFarOutOfViewWaitHiddenUntilScrolledTo)
{
    Panel->resize(300, 120);
    Panel->SetActive(true);
    for (int i = 0; i < 40; ++i)
        Root().AddCond()->SetVisible(true);
    Panel->ReindexRows();
    TFilterRow &last = *Root().Rows(39);
    EXPECT_TRUE(last.Visible());
    // The row is visible in the model, but its controls stay hidden while it lies far outside the
    // 120-pixel view.
    EXPECT_FALSE(Controls(last).Button()->isVisible());
    EXPECT_TRUE(Controls(*Root().Rows(0)).Button()->isVisible());

    Panel->verticalScrollBar()->setValue(Panel->verticalScrollBar()->maximum());
    EXPECT_TRUE(Controls(last).Button()->isVisible());
    // Scrolled to the bottom, the last row is shown and the header, now far above the view, is
    // hidden.
    EXPECT_FALSE(Controls(Root()).Button()->isVisible());
    // Its place does not depend on whether it was shown while it was placed.
    EXPECT_EQ(InContent(*Panel, Controls(last).Button()).y(), Pitch() * 40 + 5);
}

} // namespace
} // namespace tessera::testing
