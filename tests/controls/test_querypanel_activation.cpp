/*
 * Tests for TOxQueryPanel's defaults and Qt properties, its binding to an existing QueryModel, and
 * its activation. SetActive(true) lays out the header line from Titles and shows every row's
 * controls. SetActive(false) hides those controls but keeps the rows. OnActive is emitted only
 * when the state actually changes. The PanelTest fixture and helpers such as Controls,
 * LineCaptions and RunMenuCommand come from querypanel_support.h. Several tests also check which
 * TFilterBtn children remain in the panel's content after the tree is rebuilt.
 */
#include "querypanel_support.h"

#include <tessera/exceptions.h>
#include <tessera/queryresult.h>

#include <QSignalSpy>

#include <initializer_list>

namespace tessera::testing {
namespace {

TEST(QueryPanelDefaults, NewPanelHasTheDocumentedPropertyValues)
{
    TOxQueryPanel panel;
    EXPECT_EQ(panel.property("RowSpace").toInt(), 3);
    EXPECT_EQ(panel.property("TabSpace").toInt(), 20);
    EXPECT_EQ(panel.property("ElemSpace").toInt(), 5);
    EXPECT_EQ(panel.property("HeaderLeft").toInt(), 5);
    EXPECT_EQ(panel.property("HeaderTop").toInt(), 5);
    EXPECT_TRUE(panel.property("SaveTitles").toBool());
    EXPECT_FALSE(panel.property("Active").toBool());
    EXPECT_TRUE(panel.property("Description").toStringList().isEmpty());
    EXPECT_TRUE(panel.property("MainTableName").toString().isEmpty());
    EXPECT_EQ(panel.property("DbStruct").value<TOxDBStructure *>(), nullptr);
    EXPECT_EQ(panel.RootBracket(), nullptr);

    // Titles has 20 entries. Index 0 is the header title and index 1 the bracket title, each with
    // "@" where the link word goes. Indexes 2 to 5 are the link words, in the order LinkType
    // counts them. Indexes 6 to 8 are the menu captions.
    const QStringList titles = panel.property("Titles").toStringList();
    ASSERT_EQ(titles.size(), 20);
    EXPECT_EQ(titles.at(0), "Choose records where @ of the following apply");
    EXPECT_EQ(titles.at(1), "@ of the following apply");
    EXPECT_EQ(titles.mid(2, 4), QStringList({"all", "any", "none", "not all"}));
    EXPECT_EQ(titles.mid(6, 3),
              QStringList({"Add &Bracket", "Add &Condition", "&Delete Current Row"}));
    EXPECT_EQ(titles.at(9), " &Available fields");
    EXPECT_EQ(titles.at(19), "Delete");

    // Stored by name, all five set.
    const QMetaProperty options
        = panel.metaObject()->property(panel.metaObject()->indexOfProperty("Options"));
    // valueToKeys turns the int back into the "|"-joined flag names. The string match therefore
    // checks both the set of flags and that Options is exposed as a named flag enumerator.
    const QByteArray keys
        = options.enumerator().valueToKeys(panel.property("Options").toInt());
    EXPECT_EQ(keys, "poFlatButtons|poRoundButtons|poNonEmptyBrackets|poNewJoinsStyle|poAsciiRFields");
}

TEST(QueryPanelDefaults, OptionsSetByNameReachTheModel)
{
    TOxQueryPanel panel;
    const QMetaProperty options
        = panel.metaObject()->property(panel.metaObject()->indexOfProperty("Options"));
    // keysToValue parses the names into the int that the property setter expects.
    const int value = options.enumerator().keysToValue("poFlatButtons|poNewJoinsStyle");
    ASSERT_TRUE(panel.setProperty("Options", value));
    EXPECT_EQ(panel.Options(), (TQPOptions{poFlatButtons, poNewJoinsStyle}));
}

TEST(QueryPanelDefaults, ShortTitleListFailsAtTheFirstMissingEntry)
{
    // SetTitles copies entries in order until the list runs out. Index 2 is already replaced when
    // EListError is thrown, and index 5 onward keeps its old text.
    TOxQueryPanel panel;
    QStringList titles = panel.Titles();
    titles[2] = "every";
    titles = titles.mid(0, 5);
    EXPECT_THROW(panel.SetTitles(titles), EListError);
    EXPECT_EQ(panel.Titles().at(2), "every");
    EXPECT_EQ(panel.Titles().at(5), "not all");
}

TEST(QueryPanelDefaults, ResultFieldsWaitForTheStructure)
{
    TOxDBStructure structure;
    structure.LoadFromFile(DataFile("dbdemos.dbs"));
    TOxQueryPanel panel;
    const QStringList stored{"[RFields]",  "Count=1",      "",
                             "[RField1]",  "Formula=@1",   "Fields=CUSTOMER.Company",
                             "Name=Company", "Caption=Company", "Sorting=0",
                             ""};
    // Without a structure, the RFields lines cannot be resolved into fields, so the panel hands
    // them back exactly as given.
    panel.setProperty("RFields", stored);
    // Before a structure arrives the stored lines are what the panel keeps.
    EXPECT_EQ(panel.RFields(), stored);
    // Once the structure is set, the stored lines become one result field. MainTableName then
    // reads CUSTOMER, the table named in that field.
    panel.SetDbStruct(&structure);
    EXPECT_EQ(panel.QResult().RFields().Count(), 1);
    EXPECT_EQ(panel.MainTableName(), "CUSTOMER");
}

TEST(QueryPanelBinding, PanelShowsAModelItIsBoundToAndLetsGoOfItsRows)
{
    TOxDBStructure structure;
    structure.LoadFromFile(DataFile("dbdemos.dbs"));
    QueryModel model;
    model.SetDbStruct(&structure);
    // The tree is a condition 1. and a bracket 2. holding condition 2.1., which is the row checked
    // below.
    model.RootBracket()->AddCond();
    model.RootBracket()->AddBracket()->AddCond();
    model.SetActive(true);
    {
        TOxQueryPanel panel(model);
        panel.resize(400, 300);
        panel.show();
        const TFilterRow &nested = *model.RootBracket()->Rows(1)->AsBracket()->Rows(0);
        ASSERT_NE(FindControls(panel, nested), nullptr);
        // The captions are the row number, the first field, the first operation and the blank
        // placeholder for an empty value.
        EXPECT_EQ(LineCaptions(panel, nested),
                  QStringList({"2.1.", "EmplLastName", "is equal to", "_____"}));
        EXPECT_TRUE(FindControls(panel, nested)->Button()->isVisible());
        // A change made through the model shows at once.
        model.RootBracket()->Rows(0)->AsCond()->SetValue(1, "Smith");
        EXPECT_EQ(LineCaptions(panel, *model.RootBracket()->Rows(0)).at(3), "Smith");
    }
    // The rows outlive the panel, and the model goes on without it (a panel
    // still registered would be reached, freed, by the deletion).
    model.DeleteRowCommand(*model.RootBracket()->Rows(0));
    // The former bracket 2. is renumbered once the first row is deleted.
    EXPECT_EQ(model.RootBracket()->Rows(0)->RowNo(), "1.");
}

class QueryPanelActivation : public PanelTest
{
};

// Only a real change emits OnActive, and the signal carries the panel itself. The property write
// goes through the same setter, so the later SetActive(false) is not a change and the count stays
// at 2.
TEST_F(QueryPanelActivation, SettingActiveTwiceRaisesOnActiveOnce)
{
    QSignalSpy spy(Panel.get(), &TOxQueryPanel::OnActive);
    Panel->SetActive(true);
    Panel->SetActive(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<TOxQueryPanel *>(), Panel.get());
    Panel->setProperty("Active", false);
    Panel->SetActive(false);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(QueryPanelActivation, HeaderReadsHeadLinkWordAndTail)
{
    Panel->SetActive(true);
    FilterRowControls &header = Controls(Root());
    // Title 0 is split at "@": the text before it, the chosen link word (index 0, "all"), and the
    // text after it.
    EXPECT_EQ(LineCaptions(*Panel, Root()),
              QStringList({"", "Choose records where ", "all", " of the following apply"}));
    EXPECT_TRUE(header.Button()->isVisible());
    // The link-word choices are titles 2 to 5.
    EXPECT_EQ(header.Elem2()->Items(), QStringList({"all", "any", "none", "not all"}));
}

TEST_F(QueryPanelActivation, HeaderTakesChangedTitlesOnTheNextActivation)
{
    Panel->SetActive(true);
    QStringList titles = Panel->Titles();
    titles[0] = "Find rows where @";
    titles[3] = "at least one";
    Panel->SetTitles(titles);
    // What is shown stays until the header is shown again.
    EXPECT_EQ(LineCaptions(*Panel, Root()).at(1), "Choose records where ");

    Panel->SetActive(false);
    Panel->SetActive(true);
    // "Find rows where @" has nothing after the "@", so the tail caption is empty.
    EXPECT_EQ(LineCaptions(*Panel, Root()), QStringList({"", "Find rows where ", "all", ""}));
    EXPECT_EQ(Controls(Root()).Elem2()->Items().at(1), "at least one");
}

// Titles are words, not markup: a "<" in them must show as typed in every
// label of a bracket row, as in the drop-down labels.
TEST_F(QueryPanelActivation, TitlesShowAsTypedNeverAsMarkup)
{
    QStringList titles = Panel->Titles();
    titles[0] = "Choose <b>records</b> where @ of the <i>following</i>";
    titles[1] = "<u>@</u> of these";
    Panel->SetTitles(titles);
    Panel->SetActive(true);
    // The added bracket becomes row 1. and takes its head and tail from title 1, not title 0.
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    const std::initializer_list<const TFilterRow *> brackets{&Root(), Root().Rows(0)};
    for (const TFilterRow *row : brackets) {
        const FilterRowControls &controls = Controls(*row);
        for (QLabel *label : {controls.Elem1(), controls.Elem3()}) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    // Title 1 is split at its "@", so the markup pieces appear literally on either side of the
    // link word.
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(0)),
              QStringList({"1.", "<u>", "all", "</u> of these"}));
}

TEST_F(QueryPanelActivation, TitleWithoutAtSignFailsAndShowsNothing)
{
    QStringList titles = Panel->Titles();
    titles[0] = "Choose records";
    Panel->SetTitles(titles);
    QSignalSpy spy(Panel.get(), &TOxQueryPanel::OnActive);
    // The title has no "@", so laying out the header throws and OnActive is never emitted.
    try {
        Panel->SetActive(true);
        FAIL() << "activation did not fail";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid filter title");
    }
    // The state already reads as active when the exception is raised, yet the header button stays
    // hidden.
    EXPECT_TRUE(Panel->Active());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(Controls(Root()).Button()->isVisible());
}

TEST_F(QueryPanelActivation, DeactivationHidesEveryRowAndKeepsIt)
{
    Panel->SetActive(true);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    TFilterRow &cond = *Root().Rows(0);
    ASSERT_TRUE(Controls(cond).Elem1()->isVisible());

    Panel->SetActive(false);
    // The cast gives the initializer list a single element type, TFilterRow*, for the root bracket
    // and the condition.
    for (const TFilterRow *row : {static_cast<TFilterRow *>(&Root()), &cond})
        for (QWidget *control : Controls(*row).LineControls())
            EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
    // Deactivation hides the rows' controls but does not remove the rows.
    EXPECT_EQ(Root().Count(), 1);

    Panel->SetActive(true);
    EXPECT_TRUE(Controls(cond).Elem1()->isVisible());
    // On reactivation the condition is shown again on the same line.
    EXPECT_EQ(cond.LineIndex(), 1);
}

// What the application does on every "Open Query": the panel is active and
// shows a query already.
TEST_F(QueryPanelActivation, OpeningAQueryReplacesTheShownOne)
{
    Panel->SetActive(true);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    // The four buttons are the header's, 1.'s, 2.'s and the 2.1. condition's, which
    // poNonEmptyBrackets adds.
    ASSERT_EQ(ContentOf(*Panel)->findChildren<TFilterBtn *>().size(), 4);

    // Each OnActive: whether active, and the numbers of the rows whose
    // buttons the panel holds and shows, and of those it holds at all.
    QStringList seen;
    // The handler runs on every OnActive and records the state, the sorted captions of the visible
    // buttons ("header" for the empty caption) and the count of all buttons the content holds.
    QObject::connect(Panel.get(), &TOxQueryPanel::OnActive, [&] {
        QStringList shown;
        int held = 0;
        for (TFilterBtn *button : ContentOf(*Panel)->findChildren<TFilterBtn *>()) {
            ++held;
            if (button->isVisible())
                shown.append(button->Caption().isEmpty() ? "header" : button->Caption());
        }
        shown.sort();
        seen.append(QString("%1 %2 of %3")
                        .arg(Panel->Active() ? "active" : "inactive",
                             shown.join(' '), QString::number(held)));
    });
    StringList text = ReadLinesFromFile(DataFile("nested.qry"));
    // The prepended [Titles] section makes the load replace titles 0 and 1 as well as the rows.
    text.insert(text.begin(),
                {"[Titles]", "Title0=Show rows where @ hold", "Title1=Rows where @ hold", ""});

    Panel->LoadFromStrings(text);

    // Loading emits twice. The first time the panel is inactive and still holds the old 4 buttons,
    // all hidden, which the empty join leaves as a double blank. The second time it is active, and
    // only the new tree's 8 buttons remain: the header plus seven rows.
    EXPECT_EQ(seen, QStringList({"inactive  of 4",
                                 "active 1. 2. 2.1. 2.2. 3. 3.1. 4. header of 8"}));
    EXPECT_EQ(LineCaptions(*Panel, Root()),
              QStringList({"", "Show rows where ", "all", " hold"}));
    // Nested brackets read from the text take the bracket title, not the header's.
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(1)),
              QStringList({"2.", "Rows where ", "any", " hold"}));
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(2)),
              QStringList({"3.", "Rows where ", "none", " hold"}));
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(3)).mid(0, 3),
              QStringList({"4.", "SaleDate", "is between"}));
    // Top-level rows read from the text hang off the panel's own root.
    for (int i = 0; i < Root().Count(); ++i)
        EXPECT_EQ(Root().Rows(i)->ParentBracket(), &Root()) << i;

    // The read rows are the panel's rows: the delete command reaches the
    // first one through its parent, and the others move up.
    RunMenuCommand(*Panel, *Root().Rows(0), QueryModel::DeleteRow);
    ASSERT_EQ(Root().Count(), 3);
    EXPECT_EQ(LineCaptions(*Panel, *Root().Rows(0)),
              QStringList({"1.", "Rows where ", "any", " hold"}));
    EXPECT_EQ(Root().Rows(0)->LineIndex(), 1);
    // Deleting condition 1. removes its single button, so 8 becomes 7.
    EXPECT_EQ(ContentOf(*Panel)->findChildren<TFilterBtn *>().size(), 7);
}

TEST_F(QueryPanelActivation, NewStructureGivesANewEmptyRootWithItsControls)
{
    Panel->SetActive(true);
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    TOxDBStructure other;
    other.LoadFromFile(DataFile("dbdemos.dbs"));
    // A new structure replaces the root with an empty one and drops the old rows' controls.
    Panel->SetDbStruct(&other);
    ASSERT_NE(Panel->RootBracket(), nullptr);
    EXPECT_EQ(Root().Count(), 0);
    // Only the new header's button is left in the panel.
    EXPECT_EQ(ContentOf(*Panel)->findChildren<TFilterBtn *>().size(), 1);

    // Letting go of the structure (before it is destroyed) leaves a new, empty root.
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    // Passing nullptr takes the same path: a fresh empty root, and only its header button remains.
    Panel->SetDbStruct(nullptr);
    EXPECT_EQ(Panel->DbStruct(), nullptr);
    ASSERT_NE(Panel->RootBracket(), nullptr);
    EXPECT_EQ(Root().Count(), 0);
    EXPECT_EQ(ContentOf(*Panel)->findChildren<TFilterBtn *>().size(), 1);
}

} // namespace
} // namespace tessera::testing
