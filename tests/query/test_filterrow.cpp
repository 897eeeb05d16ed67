/*
 * Exercises the filter tree of a query model, where brackets hold conditions and nested brackets,
 * each row is numbered by its path of positions, and an observer hears of rows created, changed or
 * deleted. The fixture loads the demo structure, attaches it to a model, takes the model's root
 * bracket and registers an event log. Each test starts from an empty root, and the log records its
 * changes as strings such as "changed 1. Value1". The tests cover numbering, the defaults of a new
 * condition, when values are cleared, bracket titles, deletion, taking rows out and putting them
 * back, saved condition state, and rows outliving other rows, their model and their thread.
 */
#include "querymodelsupport.h"

#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/exceptions.h>
#include <tessera/filterrow.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace tessera;
using namespace tessera::testing;

namespace {

class FilterRowTest : public ::testing::Test
{
protected:
    // The structure is attached before the root is taken, and the log is added last so it records
    // the row events caused by the test body.
    void SetUp() override
    {
        structure = LoadDemoStructure();
        model.SetDbStruct(structure.get());
        root = model.RootBracket();
        model.AddObserver(&log);
    }

    // Looks a field up by its full TABLE.Field name; tests compare the returned pointer with what
    // a condition holds, so identity is what gets checked.
    TDSField *Field(const char *fullName)
    {
        return structure->FindField(TDSNameKind::nkFullName, fullName);
    }

    // Owns the structure; the model is given only the raw pointer in SetUp, so this member must
    // outlive its use there.
    std::unique_ptr<TOxDBStructure> structure;
    QueryModel model;
    TFilterBracket *root = nullptr;
    EventLog log;
};

// Numbers are dotted paths of one-based positions, so the second row under the root is "2." and
// its third child is "2.3.". The root has an empty number and depth 0. IndexOf is zero-based and
// looks only at direct children, so the root gives -1 for a grandchild.
TEST_F(FilterRowTest, NumbersFollowPositionsAndDepthCountsDots)
{
    root->AddCond();
    TFilterBracket *second = root->AddBracket();
    second->AddCond();
    second->AddCond();
    TFilterCond *third = second->AddCond();

    EXPECT_EQ(root->RowNo(), "");
    EXPECT_EQ(root->Depth(), 0);
    EXPECT_EQ(second->RowNo(), "2.");
    EXPECT_EQ(third->RowNo(), "2.3.");
    EXPECT_EQ(third->Depth(), 2);
    EXPECT_EQ(third->ParentBracket(), second);
    EXPECT_EQ(second->IndexOf(third), 2);
    EXPECT_EQ(root->IndexOf(third), -1);
    // Each add reports one creation, in call order, with the number the row has when it is
    // created.
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "created 1.", "created 2.", "created 2.1.",
                                          "created 2.2.", "created 2.3." }));
}

// In the demo structure EMPLOYEE.LastName is expected to be the first field with operations, and
// EqualTo its first operation; both values start empty.
TEST_F(FilterRowTest, NewConditionTakesFirstFieldWithOperationsAndItsFirstOperation)
{
    TFilterCond *cond = root->AddCond();
    EXPECT_EQ(cond->Field(), Field("EMPLOYEE.LastName"));
    ASSERT_NE(cond->Operat(), nullptr);
    EXPECT_EQ(cond->Operat()->Name, "EqualTo");
    EXPECT_EQ(cond->Value1(), "");
    EXPECT_EQ(cond->Value2(), "");
}

TEST_F(FilterRowTest, ConditionWithoutAnyFieldHavingOperationsHasNoFieldNorOperation)
{
    TOxDBStructure bare; // built-in operations, no fields
    QueryModel other;
    other.SetDbStruct(&bare);
    TFilterCond *cond = other.RootBracket()->AddCond();
    EXPECT_EQ(cond->Field(), nullptr);
    EXPECT_EQ(cond->Operat(), nullptr);
    // With no operation there is nothing to enter, so the condition expects zero values.
    EXPECT_EQ(cond->ValueCount(), 0);
}

TEST_F(FilterRowTest, ChoosingFieldOrOperationClearsBothValues)
{
    TFilterCond *cond = root->AddCond();
    TDSField *saleDate = Field("ORDERS.SaleDate");
    cond->SetField(saleDate);
    cond->SetOperat(structure->FindOperation("Between"));
    cond->SetValue(1, "1995-01-01");
    cond->SetValue(2, "1995-12-31");
    log.Events.clear();

    // The same operation again still clears.
    cond->SetOperat(structure->FindOperation("Between"));
    // Setting an operation clears both values even when it is the one already set, and it reports
    // Operat before Value1 and Value2.
    EXPECT_EQ(cond->Value1(), "");
    EXPECT_EQ(cond->Value2(), "");
    // Between takes two values.
    EXPECT_EQ(cond->ValueCount(), 2);
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "changed 1. Operat", "changed 1. Value1",
                                          "changed 1. Value2" }));

    // The same field again changes nothing.
    cond->SetValue(1, "x");
    // Setting the field the condition already has is a no-op and keeps the value "x".
    cond->SetField(saleDate);
    EXPECT_EQ(cond->Value1(), "x");

    // A different field resets the operation to that field's first one, EqualTo here, and clears
    // the values.
    cond->SetField(Field("CUSTOMER.Company"));
    EXPECT_EQ(cond->Operat()->Name, "EqualTo");
    EXPECT_EQ(cond->Value1(), "");
}

// An event is sent only when a stored value actually changes, and the comparison is
// case-sensitive, so "A" then "a" reports twice.
TEST_F(FilterRowTest, SetValueStoresByNumberAndReportsOnlyChanges)
{
    TFilterCond *cond = root->AddCond();
    log.Events.clear();
    cond->SetValue(1, "A");
    cond->SetValue(1, "A");
    cond->SetValue(7, "B"); // any number but 1 is the second value
    cond->SetValue(1, "a"); // case counts
    EXPECT_EQ(cond->Value1(), "a");
    EXPECT_EQ(cond->Value2(), "B");
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "changed 1. Value1", "changed 1. Value2",
                                          "changed 1. Value1" }));
}

TEST_F(FilterRowTest, LinkTypeChangeLeavesRowsAlone)
{
    TFilterBracket *bracket = root->AddBracket();
    TFilterCond *cond = bracket->AddCond();
    cond->SetValue(1, "S");
    log.Events.clear();
    // Changing the link type reports LinkType once and leaves the child condition and its value
    // untouched.
    bracket->SetLinkType(3);
    bracket->SetLinkType(3); // the same again is no change
    EXPECT_EQ(bracket->LinkType(), 3);
    EXPECT_EQ(bracket->Count(), 1);
    EXPECT_EQ(cond->Value1(), "S");
    EXPECT_EQ(log.Events, (std::vector<std::string> { "changed 1. LinkType" }));
}

TEST_F(FilterRowTest, FieldWhoseFirstOperationIsMissingLeavesTheConditionAsItWas)
{
    TFilterCond *cond = root->AddCond();
    cond->SetValue(1, "S");
    const TDSField *before = cond->Field();
    TDSField *broken = Field("EMPLOYEE.FirstName");
    // An operation index equal to OperationCount is one past the last, so the field's first
    // operation cannot be resolved.
    broken->Operats.front() = structure->OperationCount(); // names no operation
    log.Events.clear();

    // SetField throws EDBSError before changing anything: the field, its first operation, the
    // value and the log all stay as they were.
    EXPECT_THROW(cond->SetField(broken), EDBSError);
    EXPECT_EQ(cond->Field(), before);
    EXPECT_EQ(cond->Operat(), before->Operat(0));
    EXPECT_EQ(cond->Value1(), "S");
    EXPECT_TRUE(log.Events.empty());
}

TEST_F(FilterRowTest, BracketTitleSplitsAtFirstAt)
{
    TFilterBracket *bracket = root->AddBracket();
    // The default title gives an empty head and " of the following apply" as the tail around the
    // link word; the link type starts at 0.
    EXPECT_EQ(bracket->HeadText(), "");
    EXPECT_EQ(bracket->TailText(), " of the following apply");
    EXPECT_EQ(bracket->LinkType(), 0);

    // The title is split only at the first @, so the second @ stays in the tail; the split is
    // checked on a bracket added after the change.
    model.SetTitle(1, "where @ of these @ hold");
    TFilterBracket *other = root->AddBracket();
    EXPECT_EQ(other->HeadText(), "where ");
    EXPECT_EQ(other->TailText(), " of these @ hold");
}

TEST_F(FilterRowTest, BracketTitleWithoutAtFailsAndAddsNothing)
{
    // A title with no @ makes AddBracket throw "Invalid string format", and the root gains no row.
    model.SetTitle(1, "of the following apply");
    try {
        root->AddBracket();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid string format");
    }
    EXPECT_EQ(root->Count(), 0);
}

// One parameter set for the delete test; name becomes the gtest case name through the lambda
// passed to the instantiation.
struct DeleteCase
{
    const char *name;
    bool nonEmptyBrackets;
    const char *layoutAfter; // row numbers left below the root
    std::vector<std::string> events;
};

class FilterRowDeleteTest : public FilterRowTest, public ::testing::WithParamInterface<DeleteCase>
{
};

// Root: 1. (bracket) > 1.1. (bracket) > 1.1.1. (condition); 2. (condition).
// The only condition of 1.1. is deleted.
TEST_P(FilterRowDeleteTest, OnlyRowOfNestedBracket)
{
    // With poNonEmptyBrackets, emptying inner also removes inner and then outer, innermost first.
    // Without the option, only the condition is deleted and both brackets stay empty.
    model.Options.Set(poNonEmptyBrackets, GetParam().nonEmptyBrackets);
    TFilterBracket *outer = root->AddBracket();
    TFilterBracket *inner = outer->AddBracket();
    inner->AddCond();
    root->AddCond();
    log.Events.clear();

    inner->Delete(0);

    EXPECT_EQ(Layout(*root), GetParam().layoutAfter);
    EXPECT_EQ(log.Events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterRowDeleteTest,
                         ::testing::Values(DeleteCase { "non_empty_brackets_collapse_the_chain",
                                                        true,
                                                        "2.@0",
                                                        { "deleted 1.1.1.", "deleted 1.1.",
                                                          "deleted 1." } },
                                           DeleteCase { "without_option_the_bracket_stays_empty",
                                                        false,
                                                        "1.@0 1.1.@0 2.@0",
                                                        { "deleted 1.1.1." } }),
                         [](const auto &info) { return std::string(info.param.name); });

// Even with the option, removing the root's last row leaves the root in place, and the model still
// returns the same pointer.
TEST_F(FilterRowTest, NonEmptyBracketsNeverDeleteTheRoot)
{
    model.Options.Include(poNonEmptyBrackets);
    root->AddCond();
    root->Delete(0);
    EXPECT_EQ(root->Count(), 0);
    EXPECT_EQ(model.RootBracket(), root);
}

// Positions are zero-based: with one row, 1 is past the end and -1 is below the range. Both throw
// EListError, as does reading Rows(1), and the row count stays 1.
TEST_F(FilterRowTest, DeleteAtBadPositionFailsWithoutChange)
{
    root->AddCond();
    EXPECT_THROW(root->Delete(1), EListError);
    EXPECT_THROW(root->Delete(-1), EListError);
    EXPECT_THROW(root->Rows(1), EListError);
    EXPECT_EQ(root->Count(), 1);
}

// Clear reports a bracket's children before the bracket itself and then moves on to the next
// sibling: 1.1., then 1., then 2.
TEST_F(FilterRowTest, ClearReportsEverySubtreeRowChildrenFirst)
{
    TFilterBracket *bracket = root->AddBracket();
    bracket->AddCond();
    root->AddCond();
    log.Events.clear();
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "deleted 1.1.", "deleted 1.", "deleted 2." }));
}

TEST_F(FilterRowTest, RowTakenOutComesBackWithSubtreeValuesAndNumbers)
{
    root->AddCond()->SetValue(1, "first");
    TFilterBracket *bracket = root->AddBracket();
    bracket->SetLinkType(2);
    TFilterCond *inner = bracket->AddCond();
    inner->SetField(Field("ORDERS.SaleDate"));
    inner->SetOperat(structure->FindOperation("Between"));
    inner->SetValue(1, "1995-01-01");
    inner->SetValue(2, "1995-12-31");
    root->AddCond();
    log.Events.clear();

    // Takes the bracket at index 1 together with its child, and the caller receives ownership of
    // the detached subtree.
    std::unique_ptr<TFilterRow> taken = root->TakeRow(1);
    EXPECT_EQ(Layout(*root), "1.@0 3.@0"); // numbers are left to the caller
    EXPECT_EQ(taken->ParentBracket(), nullptr);
    EXPECT_FALSE(taken->Attached());
    EXPECT_FALSE(inner->Attached());
    // Changes to rows out of the tree are not reported.
    inner->SetValue(1, "1996-01-01");
    inner->SetValue(1, "1995-01-01");
    // Taking a subtree reports its deletions children first, as Clear does; the two edits made
    // while it was detached add nothing to the log.
    EXPECT_EQ(log.Events, (std::vector<std::string> { "deleted 2.1.", "deleted 2." }));
    log.Events.clear();

    // Inserting at 0 puts the bracket first again, and its link type and its child's values come
    // back with it.
    root->InsertRow(0, std::move(taken));
    EXPECT_EQ(Layout(*root), "1.@0 1.1.@0 2.@0 3.@0");
    EXPECT_EQ(root->Rows(0), bracket);
    EXPECT_EQ(bracket->LinkType(), 2);
    EXPECT_EQ(inner->Value2(), "1995-12-31");
    EXPECT_TRUE(inner->Attached());
    // Insertion renumbers: the condition numbered 1. becomes 2. and reports RowNo, while the row
    // already at 3. is unchanged. The inserted bracket and its child report creation under their
    // new numbers.
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "changed 2. RowNo", "created 1.", "created 1.1." }));
}

TEST_F(FilterRowTest, InsertRowRefusesWhatItCannotHold)
{
    root->AddCond();
    QueryModel other;
    other.SetDbStruct(structure.get());
    // Runs the call and returns the Exception message, or "no error" if nothing is thrown.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return std::string("no error");
    };
    // Index 2 is beyond the single row.
    EXPECT_EQ(message([&] { root->InsertRow(2, std::make_unique<TFilterCond>(&model)); }),
              "List index out of bounds (2)");
    EXPECT_EQ(message([&] { root->InsertRow(0, nullptr); }), "There is no row to insert");
    EXPECT_EQ(message([&] { root->InsertRow(0, std::make_unique<TFilterCond>(&other)); }),
              "The row to insert belongs to another query");
    std::unique_ptr<TFilterRow> bracket = std::make_unique<TFilterBracket>(&model);
    // inside is owned by bracket, so moving bracket into inside would make the bracket its own
    // ancestor.
    TFilterBracket *inside = bracket->AsBracket()->AddBracket();
    EXPECT_EQ(message([&] { inside->InsertRow(0, std::move(bracket)); }),
              "A bracket cannot be inserted into itself");
    // Every refused insert leaves the root with its one row.
    EXPECT_EQ(root->Count(), 1);
    EXPECT_THROW(root->TakeRow(1), EListError);
}

TEST_F(FilterRowTest, ConditionStateComesBackAsItWas)
{
    TFilterCond *cond = root->AddCond();
    cond->SetField(Field("ORDERS.SaleDate"));
    cond->SetOperat(structure->FindOperation("Between"));
    cond->SetValue(1, "1995-01-01");
    cond->SetValue(2, "1995-12-31");
    // The state captures the field, the operation and both values.
    const ConditionState between = cond->State();

    cond->SetField(Field("CUSTOMER.Company"));
    cond->SetValue(1, "A");
    const ConditionState company = cond->State();
    log.Events.clear();
    cond->SetState(between);
    EXPECT_EQ(cond->State(), between);
    // Restoring replays the steps in order: the field change resets the operation and the first
    // value, and then the saved operation and both saved values are applied.
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "changed 1. Field", "changed 1. Operat",
                                          "changed 1. Value1", "changed 1. Operat",
                                          "changed 1. Value1", "changed 1. Value2" }));
    cond->SetState(company);
    EXPECT_EQ(cond->State(), company);

    // Names a query text gave that the structure lacks come back too.
    cond->SetField(nullptr);
    // Names from a query text that the structure cannot resolve are kept as text in the state and
    // come back with it; restoring a resolved state clears them.
    cond->SetUnresolvedNames("CUSTOMER.Gone", "Vanished");
    const ConditionState unresolved = cond->State();
    cond->SetState(company);
    EXPECT_EQ(cond->UnresolvedFieldName(), "");
    cond->SetState(unresolved);
    EXPECT_EQ(cond->FieldName(), "CUSTOMER.Gone");
    EXPECT_EQ(cond->OperatName(), "Vanished");
}

// Rows are cut from shared blocks: whatever order rows go in, every other
// row must keep its data, and a row taken out must outlive its tree and its
// model (an undo stack holds such rows).
TEST_F(FilterRowTest, RowsKeepTheirDataWhileOthersComeAndGo)
{
    // Enough rows to fill several blocks, every second one deleted, then more.
    for (int i = 0; i < 3000; ++i)
        root->AddCond()->SetValue(1, "value " + std::to_string(i));
    // Deletes the even indexes from the top down so that lower indexes still refer to the same
    // rows; 1500 rows with odd-numbered values remain.
    for (int i = 2998; i >= 0; i -= 2)
        root->Delete(i);
    for (int i = 3000; i < 4000; ++i)
        root->AddCond()->SetValue(1, "value " + std::to_string(i));

    ASSERT_EQ(root->Count(), 2500);
    // The survivors hold 1, 3, …, 2999, so position k holds 2k+1. The 1000 rows added later sit at
    // 1500 to 2499 with k+1500, so k=1500 holds "value 3000".
    for (int k = 0; k < 1500; ++k)
        ASSERT_EQ(root->Rows(k)->AsCond()->Value1(), "value " + std::to_string(2 * k + 1));
    for (int k = 1500; k < 2500; ++k)
        ASSERT_EQ(root->Rows(k)->AsCond()->Value1(), "value " + std::to_string(k + 1500));
}

TEST_F(FilterRowTest, RowTakenOutOutlivesItsModel)
{
    std::unique_ptr<TFilterRow> taken;
    {
        QueryModel other;
        other.SetDbStruct(structure.get());
        TFilterBracket *bracket = other.RootBracket()->AddBracket();
        for (int i = 0; i < 500; ++i)
            bracket->AddCond()->SetValue(2, "kept " + std::to_string(i));
        other.RootBracket()->AddCond();
        // Takes the bracket at index 0, which holds 500 conditions, out of a model that is
        // destroyed at the end of this block.
        taken = other.RootBracket()->TakeRow(0);
    } // the model and the rest of its tree go here

    const TFilterBracket *bracket = taken->AsBracket();
    ASSERT_NE(bracket, nullptr);
    ASSERT_EQ(bracket->Count(), 500);
    EXPECT_EQ(bracket->Rows(499)->AsCond()->Value2(), "kept 499");
    // The detached bracket keeps its last number, 1., so its 500th child still reads "1.500.".
    EXPECT_EQ(bracket->Rows(499)->RowNo(), "1.500.");
    // Releasing the row after its model is gone must also work.
    taken.reset();
}

TEST(FilterRowThreadTest, RowsMadeOnOneThreadGoOnAnother)
{
    std::vector<std::unique_ptr<TFilterRow>> made;
    std::thread maker([&made] {
        for (int i = 0; i < 1000; ++i) {
            // A null model lets rows be built outside any query.
            auto cond = std::make_unique<TFilterCond>(nullptr);
            cond->SetValue(1, "from the maker " + std::to_string(i));
            made.push_back(std::move(cond));
        }
    });
    maker.join(); // the maker's thread, and its block in hand, are gone

    // Rows made on this thread after the maker has finished.
    TFilterBracket here(nullptr);
    for (int i = 0; i < 1000; ++i)
        here.AddCond();
    ASSERT_EQ(made.size(), 1000u);
    EXPECT_EQ(made[999]->AsCond()->Value1(), "from the maker 999");
    // Freeing the rows made on the other thread must leave the rows made here intact.
    made.clear();
    EXPECT_EQ(here.Count(), 1000);
}

} // namespace
