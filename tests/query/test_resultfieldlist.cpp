/*
 * Tests TRFieldList, the ordered list of result fields. It covers saving to and reading from
 * sectioned key=value text, resolving names against a structure, leaving the list as it was after
 * a failed read, and positional edits with change reports. The fixture builds two fields on a
 * TQueryResult bound to the demo structure, and Saved() writes them out for comparison with
 * TwoFieldsText. LoadFromStrings resolves "TABLE.Column" names through the owning result's
 * structure and keeps unknown ones as text with a null field. It either replaces the list or
 * throws with the list unchanged.
 */
#include "queryresultfixture.h"

#include <tessera/exceptions.h>
#include <functional>
#include <gtest/gtest.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldlist.h>

namespace tessera {
namespace {

using testing::DemoField;
using testing::LoadDemoStructure;

// Given a query result on the demo structure with two result fields.
class ResultFieldList : public ::testing::Test
{
protected:
    // Both fields are inserted at position 0, so margin, built first, ends up second and Company
    // first. That is why RField1 is Company and RField2 is the margin.
    void SetUp() override
    {
        result.SetStructure(structure.get());
        TResultField *margin = result.RFields().Insert(0);
        margin->Formula = "@1 - @2";
        margin->AddField(DemoField(*structure, "PARTS.Cost"));
        margin->AddField(DemoField(*structure, "PARTS.ListPrice"));
        margin->SetCaption("Sale margin");
        margin->Sorting = 2;
        TResultField *company = result.RFields().Insert(0);
        company->Formula = "@1";
        company->AddField(DemoField(*structure, "CUSTOMER.Company"));
        company->SetCaption("Company");
        company->Sorting = 1;
    }

    // SaveToStrings appends, so starting from an empty StringList yields exactly the list's own
    // text.
    StringList Saved() const
    {
        StringList lines;
        result.RFields().SaveToStrings(lines);
        return lines;
    }

    // Declared before result, so it is constructed first and destroyed after the result that was
    // given its raw pointer.
    std::unique_ptr<TOxDBStructure> structure = LoadDemoStructure();
    TQueryResult result;
};

// Expected text: an [RFields] header with Count, then one [RFieldN] section per field, numbered
// from 1 and ended by a blank line. Fields are joined by commas, and Name is the caption with
// blanks turned into underscores. The list holds 17 lines: 3 for the header and 7 per field.
const StringList TwoFieldsText { "[RFields]",
                                 "Count=2",
                                 "",
                                 "[RField1]",
                                 "Formula=@1",
                                 "Fields=CUSTOMER.Company",
                                 "Name=Company",
                                 "Caption=Company",
                                 "Sorting=1",
                                 "",
                                 "[RField2]",
                                 "Formula=@1 - @2",
                                 "Fields=PARTS.Cost,PARTS.ListPrice",
                                 "Name=Sale_margin",
                                 "Caption=Sale margin",
                                 "Sorting=2",
                                 "" };

TEST_F(ResultFieldList, SavesTheStoredTextLineForLine)
{
    EXPECT_EQ(Saved(), TwoFieldsText);
}

// Save appends after existing lines instead of clearing them: 1 existing line plus 17 gives 18,
// with "[Main]" still first.
TEST_F(ResultFieldList, SaveAppendsToTheGivenLines)
{
    StringList lines { "[Main]" };
    result.RFields().SaveToStrings(lines);
    ASSERT_EQ(lines.size(), TwoFieldsText.size() + 1);
    EXPECT_EQ(lines.front(), "[Main]");
}

// An empty list still writes its header, "Count=0" and the closing blank line.
TEST(ResultFieldListEmpty, SavesThreeLines)
{
    TRFieldList list;
    StringList lines;
    list.SaveToStrings(lines);
    EXPECT_EQ(lines, (StringList { "[RFields]", "Count=0", "" }));
}

// A second result on the same structure reads the text, and the names resolve back to the same
// TDSField pointers. Saving it again reproduces the lines exactly.
TEST_F(ResultFieldList, ReadsBackWhatItSaved)
{
    const StringList text = Saved();
    TQueryResult other;
    other.SetStructure(structure.get());
    other.RFields().LoadFromStrings(text);
    ASSERT_EQ(other.RFields().Count(), 2);
    const TResultField &margin = *other.RFields().Items(1);
    EXPECT_EQ(margin.Formula, "@1 - @2");
    ASSERT_EQ(margin.FieldCount(), 2);
    EXPECT_EQ(margin.Fields.Items(0), DemoField(*structure, "PARTS.Cost"));
    EXPECT_EQ(margin.Fields.Items(1), DemoField(*structure, "PARTS.ListPrice"));
    EXPECT_EQ(margin.Name(), "Sale_margin");
    EXPECT_EQ(margin.Caption(), "Sale margin");
    EXPECT_EQ(margin.Sorting, 2);
    StringList again;
    other.RFields().SaveToStrings(again);
    EXPECT_EQ(again, text);
}

// The surrounding blanks and lower case in " parts.cost " still resolve to PARTS.Cost. The empty
// Name is filled from the caption, an empty Sorting reads as 0, and sections need no blank lines
// between them.
TEST_F(ResultFieldList, ReadingFindsFieldsIgnoringCaseAndFillsNamesFromCaptions)
{
    result.RFields().LoadFromStrings({ "[RFields]", "Count=1", "[RField1]", "Formula=MAX(@1)",
                                       "Fields= parts.cost ", "Name=", "Caption=Top cost",
                                       "Sorting=" });
    ASSERT_EQ(result.RFields().Count(), 1);
    const TResultField &field = *result.RFields().Items(0);
    EXPECT_EQ(field.Fields.Items(0), DemoField(*structure, "PARTS.Cost"));
    EXPECT_EQ(field.Name(), "Top_cost");
    EXPECT_EQ(field.Sorting, 0);
}

// A Name read from text gets the same blank-to-underscore treatment as SetName.
TEST_F(ResultFieldList, StoredNameWithABlankReadsWithAnUnderscore)
{
    result.RFields().LoadFromStrings(
        { "[RFields]", "Count=1", "[RField1]", "Name=Sale Date", "Fields=ORDERS.SaleDate" });
    EXPECT_EQ(result.RFields().Items(0)->Name(), "Sale_Date");
}

TEST_F(ResultFieldList, UnknownNamesAreKeptAndWrittenBackUnchanged)
{
    // There are four items: an unknown column, a known one, an empty item between two commas, and
    // a quoted name containing a blank. Unresolved items keep their slots with null fields, so the
    // @n numbering does not shift.
    const StringList text { "[RFields]",
                            "Count=1",
                            "",
                            "[RField1]",
                            "Formula=@1 + @2 + @3",
                            "Fields=PARTS.OldCost,PARTS.Cost,,\"NO SUCH.Field\"",
                            "Name=X",
                            "Caption=X",
                            "Sorting=0",
                            "" };
    result.RFields().LoadFromStrings(text);
    const TResultField &field = *result.RFields().Items(0);
    ASSERT_EQ(field.FieldCount(), 4);
    EXPECT_EQ(field.Fields.Items(0), nullptr);
    EXPECT_EQ(field.Fields.Items(1), DemoField(*structure, "PARTS.Cost"));
    EXPECT_EQ(field.Fields.Items(2), nullptr);
    StringList saved;
    // saved[5] is the Fields line, after the header, Count, the blank line, [RField1] and Formula.
    result.RFields().SaveToStrings(saved);
    // Names that would split or vanish on reading are quoted.
    EXPECT_EQ(saved[5], "Fields=PARTS.OldCost,PARTS.Cost,\"\",\"NO SUCH.Field\"");
    TRFieldList again;
    // Reading the saved text keeps four items and unquotes "NO SUCH.Field". GetSelectItem throws
    // below because @1 has no field.
    again.LoadFromStrings(saved);
    EXPECT_EQ(again.Items(0)->FieldText(3), "NO SUCH.Field");
    EXPECT_EQ(again.Items(0)->FieldCount(), 4);
    EXPECT_THROW(field.GetSelectItem(), Exception);
}

// Unquoted, a blank splits items just as a comma does, so "ORDER ITEMS.Qty" reads as two names;
// saving quotes such names to keep them whole.
TEST_F(ResultFieldList, FullNameWithABlankSplitsIntoTwoItems)
{
    result.RFields().LoadFromStrings(
        { "[RFields]", "Count=1", "[RField1]", "Fields=ORDER ITEMS.Qty" });
    const TResultField &field = *result.RFields().Items(0);
    ASSERT_EQ(field.FieldCount(), 2);
    EXPECT_EQ(field.FieldText(0), "ORDER");
    EXPECT_EQ(field.FieldText(1), "ITEMS.Qty");
}

// A bare TRFieldList has no structure to resolve against, so every name stays text with a null
// field.
TEST(ResultFieldListWithoutStructure, KeepsEveryNameUnresolved)
{
    TRFieldList list;
    list.LoadFromStrings({ "[RFields]", "Count=1", "[RField1]", "Fields=CUSTOMER.Company" });
    EXPECT_EQ(list.Items(0)->Fields.Items(0), nullptr);
    EXPECT_EQ(list.Items(0)->FieldText(0), "CUSTOMER.Company");
}

// Count decides how many fields exist: the absent [RField2] still yields a field with an empty
// formula, no fields and Sorting 0.
TEST_F(ResultFieldList, MissingFieldSectionGivesAnEmptyField)
{
    result.RFields().LoadFromStrings(
        { "[RFields]", "Count=2", "[RField1]", "Formula=@1", "Fields=CUSTOMER.Company" });
    ASSERT_EQ(result.RFields().Count(), 2);
    const TResultField &empty = *result.RFields().Items(1);
    EXPECT_EQ(empty.Formula, "");
    EXPECT_EQ(empty.FieldCount(), 0);
    EXPECT_EQ(empty.Sorting, 0);
}

// Lines is passed to LoadFromStrings, and Message is the exact Exception message expected.
struct BadText
{
    const char *Name;
    StringList Lines;
    const char *Message;
};

// A failed read keeps the list as it was.
TEST_F(ResultFieldList, FailedReadLeavesTheListUnchanged)
{
    // A missing section or key reads as an empty value, so the integer conversion reports ''.
    // Sorting is also range-checked, as 300 shows. A Count far beyond the sections given is
    // refused with its own message, and the sorting_not_a_number case fails only after [RField1]
    // has been read.
    const std::vector<BadText> cases {
        { "no_section", { "garbage" }, "'' is not a valid integer value" },
        { "no_count", { "[RFields]", "Cnt=2" }, "'' is not a valid integer value" },
        { "count_not_a_number",
          { "[RFields]", "Count=two" },
          "'two' is not a valid integer value" },
        { "sorting_not_a_number",
          { "[RFields]", "Count=2", "[RField1]", "Sorting=1", "[RField2]", "Sorting=up" },
          "'up' is not a valid integer value" },
        { "sorting_out_of_range",
          { "[RFields]", "Count=1", "[RField1]", "Sorting=300" },
          "'300' is not a valid sorting order" },
        { "count_larger_than_the_text",
          { "[RFields]", "Count=2000000000" },
          "Invalid result field count 2000000000" },
    };
    for (const BadText &c : cases) {
        try {
            result.RFields().LoadFromStrings(c.Lines);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), c.Message) << c.Name;
        }
        // After every failure the list still saves as the fixture's two fields, including the case
        // that failed partway through.
        EXPECT_EQ(Saved(), TwoFieldsText) << c.Name;
    }
}

// Insert at Count appends. Move(2, 0) takes the item at 2 and places it at 0, shifting the others
// down one, and Delete hands the removed item back as a unique_ptr.
TEST_F(ResultFieldList, InsertDeleteAndMoveKeepTheOthersInOrder)
{
    TRFieldList &list = result.RFields();
    TResultField *third = list.Insert(list.Count());
    third->SetName("Third");
    list.Move(2, 0); // Third, Company, Sale_margin
    EXPECT_EQ(list.Items(0)->Name(), "Third");
    EXPECT_EQ(list.Items(1)->Name(), "Company");
    EXPECT_EQ(list.Items(2)->Name(), "Sale_margin");

    std::unique_ptr<TResultField> removed = list.Delete(1);
    EXPECT_EQ(removed->Name(), "Company");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->Name(), "Sale_margin");

    // Bad positions are refused before the list is touched, on either side.
    const std::pair<const char *, std::function<void()>> badPositions[] = {
        { "insert_past_end", [&] { list.Insert(3); } },
        { "insert_negative", [&] { list.Insert(-1); } },
        { "item_past_end", [&] { list.Items(2); } },
        { "item_negative", [&] { list.Items(-1); } },
        { "move_to_past_end", [&] { list.Move(0, 2); } },
        { "move_to_negative", [&] { list.Move(1, -1); } },
        { "move_from_past_end", [&] { list.Move(2, 0); } },
        { "move_from_negative", [&] { list.Move(-1, 1); } },
        { "delete_past_end", [&] { list.Delete(2); } },
        { "delete_negative", [&] { list.Delete(-1); } },
    };
    // With Count 2, Insert accepts 0 to 2, while Items, Move and Delete accept only 0 and 1. Each
    // refused call throws EListError, and the two items stay in order.
    for (const auto &[name, action] : badPositions)
        EXPECT_THROW(action(), EListError) << name;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->Name(), "Third");
    EXPECT_EQ(list.Items(1)->Name(), "Sale_margin");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// Whoever owns the list hears each change once, after it is made; a read
// that fails and a bad position change nothing and say nothing.
TEST_F(ResultFieldList, EveryChangeIsReportedOnceAndFailuresNotAtAll)
{
    // The handler records Count when it runs, which shows each report comes after its change has
    // been applied.
    TRFieldList &list = result.RFields();
    std::vector<int> counts; // the list's Count each time it reported
    list.SetChangeHandler([&] { counts.push_back(list.Count()); });
    const std::pair<const char *, std::function<void()>> changes[] = {
        { "insert_empty", [&] { list.Insert(2); } },
        { "insert_made_aside", [&] { list.Insert(0, std::make_unique<TResultField>()); } },
        { "move", [&] { list.Move(0, 3); } },
        { "delete", [&] { list.Delete(1); } },
        { "changed_in_place", [&] { list.Changed(); } },
        { "read", [&] { list.LoadFromStrings(TwoFieldsText); } },
        { "clear", [&] { list.Clear(); } },
    };
    // Starting from 2 fields: each insert adds one (3, then 4), the move keeps 4, and delete
    // leaves 3. Changed() reports 3, reading TwoFieldsText replaces the list with 2, and clear
    // leaves 0.
    const std::vector<int> countAfter { 3, 4, 4, 3, 3, 2, 0 };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        counts.clear();
        changes[i].second();
        EXPECT_EQ(counts, std::vector<int> { countAfter[i] }) << changes[i].first;
    }

    // On the now empty list, a bad Count, Insert(5) and Move(0, 1) each throw without any report.
    counts.clear();
    EXPECT_THROW(list.LoadFromStrings({ "[RFields]", "Count=x" }), EConvertError);
    EXPECT_THROW(list.Insert(5, std::make_unique<TResultField>()), EListError);
    EXPECT_THROW(list.Move(0, 1), EListError);
    EXPECT_TRUE(counts.empty());
}

} // namespace
} // namespace tessera
