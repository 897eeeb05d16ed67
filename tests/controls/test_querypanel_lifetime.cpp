// Who keeps what alive: several panels on one model, a model or a structure
// destroyed under a panel, and errors of the user's actions at the Qt edge.
#include "querypanel_support.h"

#include <tessera/exceptions.h>

#include <QScrollBar>
#include <QUndoStack>

namespace tessera::testing {
namespace {

// Counts the filter buttons under the panel's content; there is one per row plus one for the
// header, so a header with n rows gives n + 1.
int ButtonCount(const TOxQueryPanel &panel)
{
    return int(ContentOf(panel)->findChildren<TFilterBtn *>().size());
}

// Fixture with two panels on one model. Members are built in declaration order, so Structure and
// Model exist before the panels and outlive them at destruction.
class TwoPanelsOnOneModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Structure.LoadFromFile(DataFile("dbdemos.dbs"));
        Model.SetDbStruct(&Structure);
        Model.SetActive(true);
        // Both panels are shown at the same size so their widgets are visible and laid out.
        for (TOxQueryPanel *panel : {&First, &Second}) {
            panel->resize(400, 300);
            panel->show();
        }
    }

    TOxDBStructure Structure;
    QueryModel Model;
    TOxQueryPanel First{Model};
    TOxQueryPanel Second{Model};
};

TEST_F(TwoPanelsOnOneModel, EachPanelShowsEveryRowWithWidgetsOfItsOwn)
{
    RunMenuCommand(First, *Model.RootBracket(), QueryModel::AddCondition);
    const TFilterRow &cond = *Model.RootBracket()->Rows(0);

    FilterRowControls &first = ControlsOf(First, cond);
    FilterRowControls &second = ControlsOf(Second, cond);
    // Each panel has its own control object for the same model row.
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(ContentOf(First)->isAncestorOf(first.Button()));
    EXPECT_TRUE(ContentOf(Second)->isAncestorOf(second.Button()));
    EXPECT_EQ(LineCaptions(Second, cond), LineCaptions(First, cond));
    EXPECT_TRUE(second.Button()->isVisible());

    // A value typed into one panel shows in the other.
    TypeIntoLabel(dynamic_cast<ConditionControls &>(second).Value1Label(), "Smith");
    // Index 3 of the captions is the value word: row number, field, operation, value.
    EXPECT_EQ(LineCaptions(First, cond).at(3), "Smith");

    // A row deleted through the other panel leaves neither with its widgets.
    RunMenuCommand(Second, cond, QueryModel::DeleteRow);
    EXPECT_EQ(Model.RootBracket()->Count(), 0);
    // After the delete only the header's button is left in each panel.
    EXPECT_EQ(ButtonCount(First), 1);
    EXPECT_EQ(ButtonCount(Second), 1);
}

TEST_F(TwoPanelsOnOneModel, APanelGoingAwayLeavesTheOtherWorking)
{
    auto third = std::make_unique<TOxQueryPanel>(Model);
    RunMenuCommand(*third, *Model.RootBracket(), QueryModel::AddCondition);
    // The third panel is destroyed while the model lives on; both remaining panels then show
    // header plus two rows.
    third.reset();
    RunMenuCommand(First, *Model.RootBracket()->Rows(0), QueryModel::AddCondition);
    EXPECT_EQ(ButtonCount(First), 3);
    EXPECT_EQ(ButtonCount(Second), 3);
}

TEST(QueryPanelLifetime, PanelLetsGoOfAModelThatIsDestroyed)
{
    TOxDBStructure structure;
    structure.LoadFromFile(DataFile("dbdemos.dbs"));
    auto model = std::make_unique<QueryModel>();
    model->SetDbStruct(&structure);
    model->SetActive(true);
    model->RootBracket()->AddCond();
    // A title set on this model; reading the default title later shows the panel no longer uses
    // this model.
    model->SetTitle(TitleAddCondition, "&Another test");
    TOxQueryPanel panel(*model);
    panel.resize(400, 300);
    panel.show();
    // Header plus the one condition.
    ASSERT_EQ(ButtonCount(panel), 2);

    model.reset();

    // The panel goes on with an empty model of its own.
    EXPECT_EQ(ButtonCount(panel), 0);
    EXPECT_EQ(panel.RootBracket(), nullptr);
    EXPECT_EQ(panel.DbStruct(), nullptr);
    EXPECT_EQ(panel.CurrentButton(), nullptr);
    // The default caption rather than "&Another test" shows the titles now come from the panel's
    // own fresh model.
    EXPECT_EQ(panel.Titles().at(TitleAddCondition), "Add &Condition");
    panel.SetDbStruct(&structure);
    panel.SetActive(true);
    RunMenuCommand(panel, *panel.RootBracket(), QueryModel::AddCondition);
    EXPECT_EQ(LineCaptions(panel, *panel.RootBracket()->Rows(0)).at(0), "1.");
    panel.SetDbStruct(nullptr);
}

TEST_F(PanelTest, PanelLetsGoOfAStructureThatIsDestroyed)
{
    auto structure = std::make_unique<TOxDBStructure>();
    structure->LoadFromFile(DataFile("dbdemos.dbs"));
    Panel->SetDbStruct(structure.get());
    Panel->SetActive(true);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    // Header, condition, bracket and the bracket's inner condition give 4 buttons.
    ASSERT_EQ(ButtonCount(*Panel), 4);

    structure.reset();

    EXPECT_EQ(Panel->DbStruct(), nullptr);
    EXPECT_EQ(Panel->MainTable(), nullptr);
    // A new, empty header stands where the old rows were.
    ASSERT_NE(Panel->RootBracket(), nullptr);
    EXPECT_EQ(Root().Count(), 0);
    EXPECT_EQ(ButtonCount(*Panel), 1);
    EXPECT_TRUE(Controls(Root()).Button()->isVisible());
    // Repainting and scrolling touch no freed row.
    QCoreApplication::processEvents();
    Panel->verticalScrollBar()->setValue(10);
    Panel->repaint();
}

TEST_F(PanelTest, AStructureReadAgainIsShownAndItsUndoHistoryDropped)
{
    Panel->SetActive(true);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    const TFilterRow &kept = *Root().Rows(0);
    TypeIntoLabel(CondControls(kept).Value1Label(), QStringLiteral("Smith"));
    // The deleted condition waits on the stack with the old field.
    RunMenuCommand(*Panel, *Root().Rows(1), QueryModel::DeleteRow);
    // Four steps: two additions, the typed value and the deletion.
    ASSERT_EQ(Panel->UndoStack()->count(), 4);
    ASSERT_EQ(LineCaptions(*Panel, kept).at(1), QStringLiteral("EmplLastName"));

    // Writes the structure as text, renames one display name and reads it back into the same
    // structure object.
    StringList text;
    Structure.WriteStruct(text);
    for (std::string &line : text)
        line = ReplaceAll(line, "DisplayName=EmplLastName", "DisplayName=Surname");
    Structure.ReadStruct(text);

    // Reading the structure again empties the undo stack.
    EXPECT_EQ(Panel->UndoStack()->count(), 0);
    // Header plus the kept condition.
    EXPECT_EQ(ButtonCount(*Panel), 2);
    EXPECT_EQ(LineCaptions(*Panel, kept),
              QStringList({ QStringLiteral("1."), QStringLiteral("Surname"),
                            QStringLiteral("is equal to"), QStringLiteral("Smith") }));
    // The field word's list also offers the new name.
    EXPECT_TRUE(CondControls(kept).FieldLabel()->Items().contains(QStringLiteral("Surname")));
    QCoreApplication::processEvents();
    Panel->repaint();
    EXPECT_NO_THROW(Panel->BuildQuery());

    // New steps undo as before, on the new content.
    PickFromLabel(CondControls(kept).FieldLabel(), QStringLiteral("EmplFirstName"));
    // Picking another field is the only step on the emptied stack.
    ASSERT_EQ(Panel->UndoStack()->count(), 1);
    Panel->UndoStack()->undo();
    EXPECT_EQ(kept.AsCond()->Field(), Field("EMPLOYEE.LastName"));
    // This second undo finds nothing, so the row count stays at header plus one.
    Panel->UndoStack()->undo(); // nothing left: the old steps are gone
    EXPECT_EQ(ButtonCount(*Panel), 2);
}

TEST_F(PanelTest, ErrorsOfTheCustomEditHandlerGoToTheErrorDisplay)
{
    Panel->SetActive(true);
    // The condition is added straight to the root bracket rather than through a command or the
    // menu.
    TFilterCond &cond = *Root().AddCond();
    cond.SetField(Field("ORDERS.SaleDate"));
    Panel->ReindexRows();
    cond.SetVisible(true);
    TDropDownLabel *value = CondControls(cond).Value1Label();
    // A SaleDate field gets a custom drop-down, so clicking the value emits OnCustomEdit.
    ASSERT_EQ(value->DropDownType(), ddtCustom);
    // The handler writes into the value and then throws.
    QObject::connect(Panel.get(), &TOxQueryPanel::OnCustomEdit, Panel.get(), [](TDSField *, QString *v) {
        *v = "changed";
        throw Exception("Kein Datum für Müller");
    });

    CapturedErrors errors;
    value->Click();

    // CapturedErrors collects what reaches the error display: here, the one message.
    EXPECT_EQ(errors.Messages, QStringList({QStringLiteral("Kein Datum für Müller")}));
    // The value written before the throw is not kept; the condition's value stays empty.
    EXPECT_EQ(cond.Value1(), "");
}

} // namespace
} // namespace tessera::testing
