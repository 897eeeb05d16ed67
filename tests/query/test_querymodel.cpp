/*
 * Tests for QueryModel, which holds the titles, the filter tree (root bracket with brackets and
 * conditions), the result fields and observers over an assigned database structure. SetDbStruct
 * comes first in nearly every test, because the root bracket and result field bindings are made
 * from the structure. Most tests attach an EventLog observer and compare the notification strings
 * it records, in order, against an expected list. Layout(root) gives each row as row number and
 * line index, such as "1.1.@2", and the command tests check their results through it. Later groups
 * cover lifetimes and a structure whose content is read again.
 */
#include "querymodelsupport.h"

#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <gtest/gtest.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldedit.h>
#include <tessera/rfieldlist.h>

#include <functional>

using namespace tessera;
using namespace tessera::testing;

namespace {

TEST(QueryModelTest, NewModelHasTheDefaults)
{
    QueryModel model;
    // The model starts with twenty titles; by the test below, Title(5) holds "not all", the same
    // word that ends the link word list.
    ASSERT_EQ(model.Titles().size(), 20u);
    EXPECT_EQ(model.Title(0), "Choose records where @ of the following apply");
    EXPECT_EQ(model.Title(9), " &Available fields");
    EXPECT_EQ(model.Title(19), "Delete");
    EXPECT_EQ(model.Titles(), QueryModel::DefaultTitles());
    EXPECT_EQ(model.RowSpace, 3);
    EXPECT_EQ(model.TabSpace, 20);
    EXPECT_EQ(model.ElemSpace, 5);
    EXPECT_EQ(model.HeaderLeft, 5);
    EXPECT_EQ(model.HeaderTop, 5);
    EXPECT_EQ(model.Options, TQPOptions::All());
    EXPECT_TRUE(model.SaveTitles);
    EXPECT_TRUE(model.Description().empty());
    EXPECT_EQ(model.RootBracket(), nullptr);
    EXPECT_FALSE(model.Active());
    EXPECT_TRUE(model.QResult().NewJoinsStyle);
    EXPECT_TRUE(model.QResult().AsciiRFields);
    StringList words;
    model.GetLinkWords(words);
    // Four link words, matching Title(2) to Title(5) only if that is how they are stored; the test
    // checks just the list.
    EXPECT_EQ(words, (StringList { "all", "any", "none", "not all" }));
}

// SetTitles copies entries in order and throws at the first index the list lacks, so the entries
// copied before the throw stay set.
TEST(QueryModelTest, TitlesFromShortListFailAtFirstMissingEntry)
{
    QueryModel model;
    // Five entries against twenty titles: indexes 0 to 4 are copied, and index 5 is the first
    // missing one, which the message reports.
    StringList titles(5, "x");
    try {
        model.SetTitles(titles);
        FAIL() << "no exception";
    } catch (const EListError &e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_EQ(model.Title(4), "x");
    EXPECT_EQ(model.Title(5), "not all");
}

// Result field text given before any structure is kept as raw lines, because its "Fields=" names
// can only be resolved against a structure.
TEST(QueryModelTest, AssigningStructureReadsPendingResultFieldsAndMakesEmptyRoot)
{
    auto structure = LoadDemoStructure();
    QueryModel model;
    model.SetRFieldsText({ "[RFields]", "Count=2", "", "[RField1]", "Formula=@1",
                           "Fields=CUSTOMER.Company", "Name=Company", "Caption=Company",
                           "Sorting=1", "", "[RField2]", "Formula=@1", "Fields=ORDERS.SaleDate",
                           "Name=SaleDate", "Caption=SaleDate", "Sorting=2", "" });
    // 17 is the number of lines passed in, not the number of result fields.
    EXPECT_EQ(model.PendingRFields().size(), 17u);
    EXPECT_EQ(model.QResult().RFields().Count(), 0);

    // Assigning the structure parses the pending lines into two result fields, clears them, and
    // creates an empty root bracket.
    model.SetDbStruct(structure.get());
    EXPECT_TRUE(model.PendingRFields().empty());
    ASSERT_EQ(model.QResult().RFields().Count(), 2);
    // Items(1) is the second field, and its first field pointer is resolved by full name inside
    // the assigned structure.
    EXPECT_EQ(model.QResult().RFields().Items(1)->Fields.Items(0),
              structure->FindField(TDSNameKind::nkFullName, "ORDERS.SaleDate"));
    ASSERT_NE(model.RootBracket(), nullptr);
    EXPECT_EQ(model.RootBracket()->Count(), 0);
    // No main table of its own: the structure's default.
    EXPECT_EQ(model.MainTableName(), "CUSTOMER");
    EXPECT_EQ(model.MainTable(), structure->FindTable("CUSTOMER"));
}

TEST(QueryModelTest, MainTableNameFollowsStructure)
{
    auto structure = LoadDemoStructure();
    QueryModel model;
    // The name is stored as given, in lower case, but still finds the ORDERS table.
    model.SetMainTableName("orders");
    model.SetDbStruct(structure.get());
    EXPECT_EQ(model.MainTable(), structure->FindTable("ORDERS"));
    EXPECT_EQ(model.MainTableName(), "orders");

    // A name that matches no table after the structure is there: no table.
    model.SetMainTableName("NOSUCH");
    EXPECT_EQ(model.MainTable(), nullptr);

    // Before the structure, an unknown name gives way to the default.
    QueryModel other;
    other.SetMainTableName("NOSUCH");
    other.SetDbStruct(structure.get());
    EXPECT_EQ(other.MainTableName(), "CUSTOMER");
}

// Assigning the same pointer again is a no-op: the same root, no events. A different structure
// rebuilds the tree.
TEST(QueryModelTest, SameStructureChangesNothingOtherStructureGivesNewRoot)
{
    auto structure = LoadDemoStructure();
    auto second = LoadDemoStructure();
    QueryModel model;
    model.SetDbStruct(structure.get());
    // The cached root stays valid only while this structure stays assigned.
    TFilterBracket *root = model.RootBracket();
    root->AddCond();
    EventLog log;
    model.AddObserver(&log);

    model.SetDbStruct(structure.get());
    EXPECT_EQ(model.RootBracket(), root);
    EXPECT_TRUE(log.Events.empty());

    model.SetDbStruct(second.get());
    EXPECT_EQ(model.RootBracket()->Count(), 0);
    EXPECT_EQ(model.MainTable(), second->FindTable("CUSTOMER"));
    // Teardown is reported child first ("deleted 1.", then the root), then the new root, then a
    // single query change.
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "deleted 1.", "deleted root", "created root", "query" }));

    // Losing the structure: no main table that could dangle, a new empty root.
    model.SetDbStruct(nullptr);
    EXPECT_EQ(model.MainTable(), nullptr);
    ASSERT_NE(model.RootBracket(), nullptr);
    EXPECT_EQ(model.RootBracket()->Count(), 0);
}

// Result fields refer to structure fields: another structure (or none) must
// not leave them pointing into one that is then destroyed.
TEST(QueryModelTest, ResultFieldsFollowTheAssignedStructureByName)
{
    const StringList text { "[RFields]", "Count=1", "", "[RField1]", "Formula=@1",
                            "Fields=ORDERS.SaleDate", "Name=SaleDate", "Caption=SaleDate",
                            "Sorting=0", "" };
    auto first = LoadDemoStructure();
    QueryModel model;
    model.SetDbStruct(first.get());
    // Set after the structure, so the text is resolved at once instead of being held as pending
    // lines.
    model.SetRFieldsText(text);
    // This build fills RTables with tables of the first structure.
    model.BuildQuery();

    auto second = LoadDemoStructure();
    model.SetDbStruct(second.get());
    // Destroying the first structure is harmless only because assigning the second rebound the
    // fields and cleared RTables.
    first.reset();
    // The last build's tables belonged to the structure just destroyed.
    EXPECT_EQ(model.QResult().RTables().Count(), 0);
    const TResultField &field = *model.QResult().RFields().Items(0);
    EXPECT_EQ(field.Fields.Items(0), second->FindField(TDSNameKind::nkFullName, "ORDERS.SaleDate"));
    model.BuildQuery();
    // The statement uses the alias O of the second structure's ORDERS table.
    EXPECT_EQ(model.QResult().GetSQL().front(), "Select O.SaleDate");

    model.SetDbStruct(nullptr);
    second.reset();
    // With no structure the field pointer is null, yet the stored text still round-trips
    // unchanged.
    EXPECT_EQ(field.Fields.Items(0), nullptr);
    EXPECT_EQ(model.RFieldsText(), text);
}

// Observers hear what changed: result fields (however they change) apart
// from the rest of the query, and the description, which the statement
// does not use, apart from both.
TEST(QueryModelTest, ResultFieldsAndDescriptionAreReportedAsWhatChanged)
{
    auto structure = LoadDemoStructure();
    QueryModel model;
    model.SetDbStruct(structure.get());
    EventLog log;
    model.AddObserver(&log);
    // The cases run in order on one model, so later ones rely on earlier ones: the caption case
    // edits the field added first, and "same_description_again" repeats the previous value to show
    // that no event fires.
    const struct
    {
        const char *name;
        std::function<void()> change;
        std::vector<std::string> events;
    } cases[] = {
        { "field_made_in_the_editor",
          [&] {
              AddResultField(model.QResult().RFields(),
                             *structure->FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"),
                             MakeSum);
          },
          { "result fields" } },
        { "caption_changed_in_place",
          [&] {
              model.QResult().RFields().Items(0)->SetCaption("Turnover");
              // The in-place caption edit followed by the list's Changed() yields exactly one
              // "result fields" event.
              model.QResult().RFields().Changed();
          },
          { "result fields" } },
        { "stored_text_set", [&] { model.SetRFieldsText({ "[RFields]", "Count=0", "" }); },
          { "result fields" } },
        { "description", [&] { model.SetDescription({ "Our customers" }); }, { "description" } },
        { "same_description_again", [&] { model.SetDescription({ "Our customers" }); }, {} },
        { "main_table", [&] { model.SetMainTableName("ORDERS"); }, { "query" } },
    };
    for (const auto &c : cases) {
        // Cleared per case so that each expectation covers only that case's change.
        log.Events.clear();
        c.change();
        EXPECT_EQ(log.Events, c.events) << c.name;
    }
}

// A title at index 1 with no @ makes SetDbStruct throw before anything is assigned: no structure
// is kept and no root is made.
TEST(QueryModelTest, RootTitleWithoutAtRefusesStructureWithoutChange)
{
    auto structure = LoadDemoStructure();
    QueryModel model;
    model.SetTitle(1, "no link word");
    try {
        model.SetDbStruct(structure.get());
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid string format");
    }
    EXPECT_EQ(model.DbStruct(), nullptr);
    EXPECT_EQ(model.RootBracket(), nullptr);
}

// Fixture with the demo structure assigned and the root cached. The observer is added last, so
// root creation is not logged. The structure is declared before the model, so it outlives it.
class ActiveModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        structure = LoadDemoStructure();
        model.SetDbStruct(structure.get());
        root = model.RootBracket();
        model.AddObserver(&log);
    }

    std::unique_ptr<TOxDBStructure> structure;
    QueryModel model;
    TFilterBracket *root = nullptr;
    EventLog log;
};

TEST_F(ActiveModelTest, ActivationShowsHeaderAndRowsOnTheirLinesOnce)
{
    TFilterBracket *bracket = root->AddBracket();
    bracket->AddCond();
    root->AddCond();
    log.Events.clear();
    // WithLines makes the log include line indexes in LineIndex events.
    log.WithLines = true;

    model.SetActive(true);
    // A second activation with the same value produces no further events.
    model.SetActive(true);

    EXPECT_EQ(root->HeadText(), "Choose records where ");
    EXPECT_EQ(root->TailText(), " of the following apply");
    EXPECT_TRUE(root->Visible());
    EXPECT_EQ(Layout(*root), "1.@1 1.1.@2 2.@3");
    // The root title is split at @ into head and tail text. Each row gets its line before it
    // becomes visible, parents before children, and "active 1" comes last.
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "changed root Title", "changed root LineIndex 0",
                                          "changed root Visible", "changed 1. LineIndex 1",
                                          "changed 1. Visible", "changed 1.1. LineIndex 2",
                                          "changed 1.1. Visible", "changed 2. LineIndex 3",
                                          "changed 2. Visible", "active 1" }));

    log.Events.clear();
    log.WithLines = false;
    // Deactivation hides every row in the same order and sends no LineIndex changes.
    model.SetActive(false);
    EXPECT_FALSE(root->Visible());
    EXPECT_FALSE(bracket->Visible());
    EXPECT_EQ(
        log.Events,
        (std::vector<std::string> { "changed root Visible", "changed 1. Visible",
                                    "changed 1.1. Visible", "changed 2. Visible", "active 0" }));
}

// With @ as the last character, everything before it is the head and the tail is empty.
TEST_F(ActiveModelTest, HeaderTitleEndingWithAtHasEmptyTail)
{
    model.SetTitle(0, "Find rows where @");
    model.SetActive(true);
    EXPECT_EQ(root->HeadText(), "Find rows where ");
    EXPECT_EQ(root->TailText(), "");
}

// A header title without @ makes activation throw. The active flag is already set, yet no row is
// shown and no event is sent.
TEST_F(ActiveModelTest, HeaderTitleWithoutAtFailsActivation)
{
    model.SetTitle(0, "Choose records");
    log.Events.clear();
    try {
        model.SetActive(true);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid filter title");
    }
    EXPECT_TRUE(model.Active());
    EXPECT_FALSE(root->Visible());
    EXPECT_TRUE(log.Events.empty());
}

TEST_F(ActiveModelTest, HeaderAddConditionOnEmptyRoot)
{
    model.SetActive(true);
    TFilterCond *cond = model.AddConditionCommand(*root);
    EXPECT_EQ(cond->RowNo(), "1.");
    EXPECT_EQ(cond->LineIndex(), 1);
    EXPECT_TRUE(cond->Visible());
}

// poNonEmptyBrackets is on by default (Options starts as All()), so a new bracket comes with its
// first condition. A command on a condition acts on that condition's bracket.
TEST_F(ActiveModelTest, AddBracketWithNonEmptyBracketsAddsItsFirstCondition)
{
    model.SetActive(true);
    TFilterCond *first = model.AddConditionCommand(*root);
    model.MenuCommand(QueryModel::AddBracket, *first); // goes to the condition's bracket
    EXPECT_EQ(Layout(*root), "1.@1 2.@2 2.1.@3");
    EXPECT_TRUE(root->Rows(1)->AsBracket()->Rows(0)->Visible());

    model.Options.Exclude(poNonEmptyBrackets);
    model.MenuCommand(QueryModel::AddBracket, *root);
    EXPECT_EQ(Layout(*root), "1.@1 2.@2 2.1.@3 3.@4");
}

TEST_F(ActiveModelTest, AddingIntoBracketMovesLaterRowsDown)
{
    model.SetActive(true);
    TFilterBracket *bracket = model.AddBracketCommand(*root);
    model.AddConditionCommand(*root);
    model.AddConditionCommand(*bracket);
    EXPECT_EQ(Layout(*root), "1.@1 1.1.@2 1.2.@3 2.@4");
}

// Root gets 1., 2., bracket 3. and 3.1.; the option is off so bracket 3. gets no automatic
// condition.
TEST_F(ActiveModelTest, DeleteRenumbersAndRelines)
{
    model.Options.Exclude(poNonEmptyBrackets);
    model.SetActive(true);
    TFilterCond *first = model.AddConditionCommand(*root);
    model.AddConditionCommand(*root);
    TFilterBracket *third = model.AddBracketCommand(*root);
    model.AddConditionCommand(*third);
    log.Events.clear();

    model.MenuCommand(QueryModel::DeleteRow, *first);

    EXPECT_EQ(Layout(*root), "1.@1 2.@2 2.1.@3");
    // The deletion is reported first, then a RowNo change for each later row in tree order. The
    // old 2. becomes 1., and bracket 3. becomes 2.
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "deleted 1.", "changed 1. RowNo", "changed 2. RowNo",
                                          "changed 2.1. RowNo" }));
}

TEST_F(ActiveModelTest, DeletingOnlyConditionOfBracketRemovesBracketAndRowsMoveUp)
{
    model.SetActive(true);
    TFilterBracket *bracket = model.AddBracketCommand(*root); // with its first condition
    model.AddConditionCommand(*root);
    model.DeleteRowCommand(*bracket->Rows(0));
    EXPECT_EQ(Layout(*root), "1.@1");
}

// Even without activation, the delete command leaves the root and its row in place.
TEST_F(ActiveModelTest, DeleteCommandOnRootDoesNothing)
{
    model.AddConditionCommand(*root);
    model.DeleteRowCommand(*root);
    EXPECT_EQ(model.RootBracket(), root);
    EXPECT_EQ(root->Count(), 1);
}

TEST_F(ActiveModelTest, RowsAddedWhileInactiveStayHidden)
{
    TFilterCond *cond = model.AddConditionCommand(*root);
    EXPECT_FALSE(cond->Visible());
    model.SetActive(true);
    EXPECT_TRUE(cond->Visible());
    EXPECT_EQ(cond->LineIndex(), 1);
}

TEST_F(ActiveModelTest, HeaderLinkWordSetsRootLinkType)
{
    model.SetActive(true);
    // The picked item index becomes the root link type; -1 means nothing was picked, and it is
    // ignored.
    model.HeaderLinkChanged(1);
    EXPECT_EQ(root->LinkType(), 1);
    model.HeaderLinkChanged(-1); // no item picked
    EXPECT_EQ(root->LinkType(), 1);
}

// ReindexRows sends a LineIndex event for each row even when the index is already correct, as with
// 1 here.
TEST_F(ActiveModelTest, ReindexReportsLinesEvenWhenUnchanged)
{
    model.SetActive(true);
    model.AddConditionCommand(*root);
    log.Events.clear();
    log.WithLines = true;
    model.ReindexRows();
    EXPECT_EQ(log.Events, (std::vector<std::string> { "changed 1. LineIndex 1" }));
}

// What the delete command removes can be taken out and put back, leaving the
// tree as it was before, and taken out again, leaving it as the command does.
struct TakeOutCase
{
    // Case name, also used as the parameterized test's suffix.
    const char *name;
    bool nonEmptyBrackets;
    // Zero-based child indexes from the root, as taken by RowAt.
    std::vector<int> deleted; // path of the row the user deletes
    // RowNo of the row RowToDelete picks, which can be an ancestor of the one the user deletes.
    const char *removed; // number the removed row had
    // Layout expected after the row is taken out.
    const char *layoutAfter;
};

class TakeOutTest : public ActiveModelTest, public ::testing::WithParamInterface<TakeOutCase>
{
};

// Root: 1. condition, 2. bracket > 2.1. bracket > 2.1.1. condition, 3. condition.
TEST_P(TakeOutTest, MatchesTheDeleteCommandAndPutsBack)
{
    const TakeOutCase &c = GetParam();
    // The option stays off while building, so AddBracketCommand adds no extra condition; each case
    // sets it only for the deletion.
    model.Options.Exclude(poNonEmptyBrackets);
    model.SetActive(true);
    // The link type and values let the put-back check compare contents, not just the shape of the
    // tree.
    const auto build = [this](QueryModel &m) {
        TFilterBracket *r = m.RootBracket();
        m.AddConditionCommand(*r)->SetValue(1, "one");
        TFilterBracket *outer = m.AddBracketCommand(*r);
        outer->SetLinkType(1);
        m.AddConditionCommand(*m.AddBracketCommand(*outer))->SetValue(1, "deep");
        m.AddConditionCommand(*r);
    };
    build(model);
    const std::string before = Layout(*root);

    // The same tree in a second model, with the real delete command applied, so its layout can be
    // compared with taking the row out.
    QueryModel reference; // the same tree, deleted by the command
    reference.SetDbStruct(structure.get());
    reference.SetActive(true);
    reference.Options.Exclude(poNonEmptyBrackets);
    build(reference);
    reference.Options.Set(poNonEmptyBrackets, c.nonEmptyBrackets);
    reference.DeleteRowCommand(*reference.RowAt(c.deleted));

    model.Options.Set(poNonEmptyBrackets, c.nonEmptyBrackets);
    // RowToDelete picks the row the command would remove. With the option on, deleting 2.1.1.
    // climbs through brackets whose only row it is, up to 2.; with it off, only 2.1.1. goes.
    TFilterRow *target = model.RowToDelete(*model.RowAt(c.deleted));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->RowNo(), c.removed);
    // Parent path and index are recorded while the row is still in the tree, to find the insertion
    // point again later.
    const std::vector<int> parentPath = model.RowPath(*target->ParentBracket());
    const int index = target->ParentBracket()->IndexOf(target);
    // TakeOutRow hands ownership of the removed row, with its subtree, to the caller.
    std::unique_ptr<TFilterRow> taken = model.TakeOutRow(*target);
    EXPECT_EQ(Layout(*root), c.layoutAfter);
    EXPECT_EQ(Layout(*reference.RootBracket()), c.layoutAfter);

    // PutBackRow reinserts the same object at the recorded index and returns it. The layout, link
    // type, value and visibility all come back.
    TFilterRow *back = model.PutBackRow(*model.RowAt(parentPath)->AsBracket(), index,
                                        std::move(taken));
    EXPECT_EQ(back, target);
    EXPECT_EQ(Layout(*root), before);
    EXPECT_EQ(model.RowAt({ 1 })->AsBracket()->LinkType(), 1);
    EXPECT_EQ(model.RowAt({ 1, 0, 0 })->AsCond()->Value1(), "deep");
    EXPECT_TRUE(model.RowAt({ 1, 0, 0 })->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakeOutTest,
    ::testing::Values(TakeOutCase { "plain_condition", false, { 0 }, "1.", "1.@1 1.1.@2 1.1.1.@3 2.@4" },
                      TakeOutCase { "bracket_with_its_subtree", false, { 1 }, "2.", "1.@1 2.@2" },
                      TakeOutCase { "only_row_without_option", false, { 1, 0, 0 }, "2.1.1.",
                                    "1.@1 2.@2 2.1.@3 3.@4" },
                      TakeOutCase { "only_row_collapses_the_chain", true, { 1, 0, 0 }, "2.",
                                    "1.@1 2.@2" }),
    [](const auto &info) { return std::string(info.param.name); });

// A row taken out while visible and put back while inactive stays hidden. The root can be neither
// taken out nor picked for deletion.
TEST_F(ActiveModelTest, RowsPutBackWhileInactiveStayHidden)
{
    model.SetActive(true);
    TFilterCond *cond = model.AddConditionCommand(*root);
    std::unique_ptr<TFilterRow> taken = model.TakeOutRow(*cond);
    model.SetActive(false);
    model.PutBackRow(*root, 0, std::move(taken));
    EXPECT_FALSE(cond->Visible());
    EXPECT_EQ(model.TakeOutRow(*root), nullptr); // the root stays
    EXPECT_EQ(model.RowToDelete(*root), nullptr);
}

// InsertConditionCommand puts the new condition just after the current row. After a condition it
// becomes the next sibling; on a bracket or the root it becomes that bracket's first row.
TEST_F(ActiveModelTest, InsertedConditionStandsOnTheLineAfterTheCurrentRow)
{
    model.Options.Exclude(poNonEmptyBrackets);
    model.SetActive(true);
    TFilterCond *first = model.AddConditionCommand(*root);
    TFilterBracket *bracket = model.AddBracketCommand(*root);
    model.AddConditionCommand(*bracket);

    // Rows before: 1., then bracket 2. with 2.1. Inserting after 1. gives a new 2., and the
    // bracket becomes 3.
    TFilterCond *afterFirst = model.InsertConditionCommand(*first);
    EXPECT_EQ(afterFirst->RowNo(), "2.");
    TFilterCond *inBracket = model.InsertConditionCommand(*bracket);
    EXPECT_EQ(inBracket->RowNo(), "3.1.");
    // Inserting at the root's start shifts everything, so the earlier insertions end up as 3. and
    // 4.1.
    TFilterCond *inRoot = model.InsertConditionCommand(*root);
    EXPECT_EQ(inRoot->RowNo(), "1.");
    EXPECT_EQ(Layout(*root), "1.@1 2.@2 3.@3 4.@4 4.1.@5 4.2.@6");
    EXPECT_TRUE(inBracket->Visible());
    // RowPath is zero-based: row "4.1." is child 0 of the root's child 3.
    EXPECT_EQ(model.RowPath(*inBracket), (std::vector<int> { 3, 0 }));
    EXPECT_EQ(model.RowAt({ 3, 0 }), inBracket);
    EXPECT_EQ(model.RowAt({}), root);
    // An index past a bracket's rows, or a path that goes into a condition, gives nullptr.
    EXPECT_EQ(model.RowAt({ 3, 2 }), nullptr);
    EXPECT_EQ(model.RowAt({ 0, 0 }), nullptr); // a condition holds no rows
}

// Replacing the structure while active keeps the model active and shows the new root with its
// header.
TEST_F(ActiveModelTest, NewStructureWhileActiveShowsNewHeader)
{
    auto second = LoadDemoStructure();
    model.SetActive(true);
    model.SetDbStruct(second.get());
    EXPECT_TRUE(model.Active());
    EXPECT_TRUE(model.RootBracket()->Visible());
    EXPECT_EQ(model.RootBracket()->HeadText(), "Choose records where ");
}

// --- lifetimes ----------------------------------------------------------------

// Removes itself (and, when asked, another observer) at its first notification.
class LeavingObserver : public EventLog
{
public:
    // Must be set before the observer is added; QueryChanged calls through it.
    QueryModel *Model = nullptr;
    // An observer to remove as well, on this observer's first notification.
    QueryObserver *AlsoRemove = nullptr;

    // Removes observers from inside a notification, while the model is still going through its
    // list.
    void QueryChanged() override
    {
        EventLog::QueryChanged();
        Model->RemoveObserver(this);
        if (AlsoRemove)
            Model->RemoveObserver(AlsoRemove);
    }
};

// Observers are notified in the order added. "leaving" removes itself and "removed", which comes
// later in the list, during the first notification.
TEST(QueryModelLifetime, ObserverLeavingDuringANotificationMakesNoOtherMissIt)
{
    QueryModel model;
    LeavingObserver leaving;
    EventLog removed;
    EventLog next;
    leaving.Model = &model;
    leaving.AlsoRemove = &removed;
    model.AddObserver(&leaving);
    model.AddObserver(&removed);
    model.AddObserver(&next);

    model.SetMainTableName("first");
    EXPECT_EQ(leaving.Events, (std::vector<std::string> { "query" }));
    EXPECT_TRUE(removed.Events.empty()) << "removed before its turn, yet notified";
    // "removed" must get no event, and "next", the observer after it, must still be notified.
    EXPECT_EQ(next.Events, (std::vector<std::string> { "query" }));

    model.SetMainTableName("second");
    // Having removed itself, "leaving" hears nothing of the second change.
    EXPECT_EQ(leaving.Events.size(), 1u);
    EXPECT_EQ(next.Events, (std::vector<std::string> { "query", "query" }));
}

// Destroying a model with an observer and one condition sends exactly one event.
TEST(QueryModelLifetime, ModelTellsItsObserversWhenItIsDestroyed)
{
    EventLog log;
    {
        auto structure = LoadDemoStructure();
        QueryModel model;
        model.SetDbStruct(structure.get());
        model.RootBracket()->AddCond();
        model.AddObserver(&log);
        log.Events.clear();
    }
    // Rows destroyed with the model are not reported: the observers have been
    // told that everything goes.
    EXPECT_EQ(log.Events, (std::vector<std::string> { "model destroyed" }));
}

// Destroying an assigned structure makes the model drop it: no structure, no main table, and a new
// empty root, with the old row's deletion reported first.
TEST(QueryModelLifetime, StructureDestroyedWhileAssignedIsLetGoOf)
{
    auto structure = LoadDemoStructure();
    QueryModel model;
    model.SetRFieldsText({ "[RFields]", "Count=1", "", "[RField1]", "Formula=@1",
                           "Fields=CUSTOMER.Company", "Name=Company", "Caption=Company",
                           "Sorting=0", "" });
    model.SetDbStruct(structure.get());
    model.RootBracket()->AddCond();
    model.SetActive(true);
    EventLog log;
    model.AddObserver(&log);

    structure.reset();

    EXPECT_EQ(model.DbStruct(), nullptr);
    EXPECT_EQ(model.MainTable(), nullptr);
    ASSERT_NE(model.RootBracket(), nullptr);
    EXPECT_EQ(model.RootBracket()->Count(), 0);
    EXPECT_EQ(log.Events.at(0), "deleted 1.");
    // The result fields keep their names without pointing into the structure.
    EXPECT_EQ(model.RFieldsText().size(), 10u);
    // A new structure afterwards works as a first one would.
    auto second = LoadDemoStructure();
    model.SetDbStruct(second.get());
    // A condition added under the second structure gets a field name from it, just as under a
    // first structure.
    EXPECT_EQ(model.RootBracket()->AddCond()->FieldName(), "EMPLOYEE.LastName");
}

// TitleBracketTitle without a link word keeps a new root from being made. The destroyed structure
// is still dropped, and the root is left null instead.
TEST(QueryModelLifetime, StructureDestroyedIsLetGoOfEvenWhenNoNewRootCanBeMade)
{
    auto structure = LoadDemoStructure();
    QueryModel model;
    model.SetDbStruct(structure.get());
    model.RootBracket()->AddCond();
    model.SetTitle(TitleBracketTitle, "no link word");

    structure.reset();

    EXPECT_EQ(model.DbStruct(), nullptr);
    EXPECT_EQ(model.RootBracket(), nullptr);
}

} // namespace

// --- a structure whose content is replaced -------------------------------------

namespace tessera::testing {
namespace {

// The sample query ("EMPLOYEE.LastName starting with S", result fields
// CUSTOMER.Company and ORDERS.SaleDate) on the demo structure, which is then
// read again from a changed text.
class ReplacedStructureTest : public ::testing::Test
{
protected:
    // WriteStruct dumps the demo structure into demoText, so tests can edit that text and
    // ReadStruct it into the same object. The saved query text is the baseline for later
    // comparisons. The observer is added last, so loading is not logged.
    void SetUp() override
    {
        structure->WriteStruct(demoText);
        model.SetDbStruct(structure.get());
        model.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/sample.qry");
        model.SaveToStrings(queryText);
        // The root's first row: the condition on EMPLOYEE.LastName.
        cond = model.RootBracket()->Rows(0)->AsCond();
        model.AddObserver(&log);
    }

    // Plain substring replacement on every line of the original text, for example "LastName" to
    // "Surname" wherever it occurs. Each call starts from the unchanged demo text.
    StringList DemoWith(std::string_view from, std::string_view to) const
    {
        StringList lines = demoText;
        for (std::string &line : lines)
            line = ReplaceAll(line, from, to);
        return lines;
    }

    // Builds and joins the statement's lines; the expected text shows each line ending in CRLF.
    std::string Statement()
    {
        model.BuildQuery();
        return JoinLines(model.QResult().GetSQL());
    }

    // Returns the build's exception message, or "<built>" when the build succeeds.
    std::string BuildError()
    {
        try {
            model.BuildQuery();
        } catch (const Exception &e) {
            return e.Message();
        }
        return "<built>";
    }

    // Loaded at construction, before SetUp writes it out.
    std::unique_ptr<TOxDBStructure> structure = LoadDemoStructure();
    StringList demoText;
    QueryModel model;
    StringList queryText;
    TFilterCond *cond = nullptr;
    EventLog log;
};

// Reading changed text into the same structure object keeps the model's rows and rebinds them by
// name to the new content.
TEST_F(ReplacedStructureTest, TheQueryFollowsTheNewContent)
{
    structure->ReadStruct(DemoWith("Alias=E", "Alias=EM"));

    // Only the alias changed, and E becomes EM in the join and the condition.
    EXPECT_EQ(Statement(), "Select C.Company, O.SaleDate\r\n"
                           "From CUSTOMER C\r\n"
                           "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo\r\n"
                           "     INNER JOIN EMPLOYEE EM ON EM.EmpNo=O.EmpNo\r\n"
                           "Where \r\n"
                           "(\r\n"
                           "EM.LastName like 'S%'\r\n"
                           ")\r\n"
                           "Order By Company ASC, SaleDate DESC\r\n");
    // The rows stay, their field and operation now the new content's.
    ASSERT_EQ(model.RootBracket()->Rows(0), cond);
    // Same name, but now an object of the new content.
    EXPECT_EQ(cond->Field(), structure->FindField(TDSNameKind::nkFullName, "EMPLOYEE.LastName"));
    EXPECT_EQ(cond->Operat(), structure->FindOperation("StartingWith"));
    EXPECT_EQ(cond->Value1(), "S");
    EXPECT_EQ(model.MainTable(), structure->FindTable("CUSTOMER"));
    StringList after;
    model.SaveToStrings(after);
    // The names are unchanged, so the saved query text is identical.
    EXPECT_EQ(after, queryText);
    // The row's field, operation and value changes come before "structure replaced" and a single
    // query change.
    EXPECT_EQ(log.Events, (std::vector<std::string> { "changed 1. Field", "changed 1. Operat",
                                                       "changed 1. Value1",
                                                       "structure replaced", "query" }));
}

// A name missing from the new content leaves the condition's field null and keeps the name as
// unresolved.
TEST_F(ReplacedStructureTest, NamesTheNewContentLacksAreKeptAndNamedByTheBuild)
{
    structure->ReadStruct(DemoWith("LastName", "Surname"));

    EXPECT_EQ(cond->Field(), nullptr);
    EXPECT_EQ(cond->UnresolvedFieldName(), "EMPLOYEE.LastName");
    EXPECT_EQ(cond->Operat(), structure->FindOperation("StartingWith"));
    EXPECT_EQ(cond->Value1(), "S");
    StringList after;
    model.SaveToStrings(after);
    // Saving writes the kept name, so the text matches the baseline.
    EXPECT_EQ(after, queryText);
    // The build fails, naming the row number and the missing full field name.
    EXPECT_EQ(BuildError(), "Row 1. refers to a missing field EMPLOYEE.LastName");

    // A result field's name goes the same way.
    structure->ReadStruct(DemoWith("Company", "Firm"));
    // The condition binds again to the restored field.
    EXPECT_EQ(cond->FieldName(), "EMPLOYEE.LastName") << "bound again";
    EXPECT_EQ(BuildError(),
              "Result field \"Company\" refers to a missing field CUSTOMER.Company");
}

// A read that throws EDBSError, here because of a link to a table name that no longer exists,
// leaves every binding as it was and sends no event.
TEST_F(ReplacedStructureTest, AFailedReadChangesNothingAndTellsNobody)
{
    const std::string before = Statement();
    const TDSField *field = cond->Field();
    EXPECT_THROW(structure->ReadStruct(DemoWith("Links=ORDERS,PARTS", "Links=ORDERS,PART")),
                 EDBSError);
    EXPECT_TRUE(log.Events.empty());
    EXPECT_EQ(cond->Field(), field);
    // The statement built before the failed read is produced again.
    EXPECT_EQ(Statement(), before);
}

} // namespace
} // namespace tessera::testing
