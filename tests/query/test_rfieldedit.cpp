/*
 * Tests the helpers behind the result field editor. They cover which make items the create menu
 * offers, how AddResultField and AddResultExpression build fields, where the selection lands after
 * a delete or a drag, and how formulas are shown with field names. They also cover FormulaProblem
 * and the sorting titles. The fixture binds an empty list to the demo structure, and Field()
 * resolves full names through DemoField. FormulaProblem is checked against TQueryResult::GetSQL,
 * so the editor shows the build's own message.
 */
#include "queryresultfixture.h"

#include <tessera/dsfield.h>
#include <tessera/exceptions.h>
#include <tessera/formulacheck.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldedit.h>
#include <tessera/rfieldlist.h>

#include <gtest/gtest.h>

namespace tessera {
namespace {

using testing::DemoField;
using testing::LoadDemoStructure;

// Given the demo structure and an empty result field list resolved against it.
class ResultFieldEdit : public ::testing::Test
{
protected:
    void SetUp() override { result.SetStructure(structure.get()); }

    TRFieldList &List() { return result.RFields(); }
    TDSField *Field(const char *fullName) { return DemoField(*structure, fullName); }

    std::unique_ptr<TOxDBStructure> structure = LoadDemoStructure();
    TQueryResult result;
};

// With zero or one selected field, the menu offers as-is and the five aggregates; with two or
// more, it offers only the four operators.
TEST(ResultFieldEditRules, CreateMenuOffersOperatorsOnlyForSeveralFields)
{
    const MakeItem all[] = { MakeAsIs, MakePlus, MakeMinus, MakeTimes, MakeDivide,
                              MakeMin,  MakeMax,  MakeAverage, MakeCount, MakeSum };
    const struct
    {
        const char *name;
        int selected;
        std::vector<MakeItem> offered;
    } cases[] = {
        { "none", 0, { MakeAsIs, MakeMin, MakeMax, MakeAverage, MakeCount, MakeSum } },
        { "one", 1, { MakeAsIs, MakeMin, MakeMax, MakeAverage, MakeCount, MakeSum } },
        { "two", 2, { MakePlus, MakeMinus, MakeTimes, MakeDivide } },
        { "seven", 7, { MakePlus, MakeMinus, MakeTimes, MakeDivide } },
    };
    for (const auto &c : cases) {
        std::vector<MakeItem> offered;
        for (MakeItem item : all)
            if (MakeItemOffered(item, c.selected))
                offered.push_back(item);
        EXPECT_EQ(offered, c.offered) << c.name;
    }
}

TEST_F(ResultFieldEdit, AFieldAsIsOrAggregatedIsCaptionedWithItsDisplayName)
{
    const struct
    {
        MakeItem item;
        const char *formula;
    } cases[] = {
        { MakeAsIs, "@1" },         { MakeMin, "MIN(@1)" },     { MakeMax, "MAX(@1)" },
        { MakeAverage, "AVG(@1)" }, { MakeCount, "COUNT(@1)" }, { MakeSum, "SUM(@1)" },
    };
    // EMPLOYEE.LastName is shown as EmplLastName.
    TDSField *lastName = Field("EMPLOYEE.LastName");
    // Each call appends and returns the new position. Caption and name come from the field's
    // display name rather than its column, and the item only wraps @1.
    for (const auto &c : cases) {
        const int position = AddResultField(List(), *lastName, c.item);
        ASSERT_EQ(position, List().Count() - 1) << c.formula;
        const TResultField &added = *List().Items(position);
        EXPECT_EQ(added.Formula, c.formula);
        EXPECT_EQ(added.Caption(), "EmplLastName") << c.formula;
        EXPECT_EQ(added.Name(), "EmplLastName") << c.formula;
        EXPECT_EQ(added.Sorting, 0) << c.formula;
        ASSERT_EQ(added.FieldCount(), 1) << c.formula;
        EXPECT_EQ(added.Fields.Items(0), lastName) << c.formula;
    }
    EXPECT_EQ(List().Count(), 6);
    // An operator needs several fields, so it throws for one field and adds nothing.
    EXPECT_THROW(AddResultField(List(), *lastName, MakePlus), Exception);
    EXPECT_EQ(List().Count(), 6);
}

TEST_F(ResultFieldEdit, AnExpressionJoinsTheFieldsInOrderAndIsCaptionedByTheFormerCount)
{
    AddResultField(List(), *Field("CUSTOMER.Company"), MakeAsIs);
    AddResultField(List(), *Field("ORDERS.SaleDate"), MakeAsIs);
    const std::vector<TDSField *> three { Field("ORDERS.SaleDate"), Field("PARTS.Cost"),
                                          Field("PARTS.ListPrice") };

    // Placeholders @1..@n are joined by the operator in selection order. The caption is "Caption"
    // plus the count before adding: two fields exist, so this one is Caption2.
    ASSERT_EQ(AddResultExpression(List(), three, MakeTimes), 2);
    const TResultField &product = *List().Items(2);
    EXPECT_EQ(product.Formula, "@1 * @2 * @3");
    EXPECT_EQ(product.Caption(), "Caption2");
    EXPECT_EQ(product.Name(), "Caption2");
    EXPECT_EQ(product.Sorting, 0);
    ASSERT_EQ(product.FieldCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(product.Fields.Items(i), three[size_t(i)]) << i;

    const struct
    {
        MakeItem item;
        const char *formula;
    } operators[] = { { MakePlus, "@1 + @2" }, { MakeMinus, "@1 - @2" }, { MakeDivide, "@1 / @2" } };
    for (const auto &o : operators) {
        const int position
            = AddResultExpression(List(), { Field("PARTS.Cost"), Field("PARTS.ListPrice") }, o.item);
        EXPECT_EQ(List().Items(position)->Formula, o.formula);
        EXPECT_EQ(List().Items(position)->Caption(), "Caption" + std::to_string(position));
    }

    // Nothing selected: nothing to join, and no field without fields is left behind.
    const int before = List().Count();
    // An empty selection returns -1 without adding, and an aggregate item throws; either way the
    // count is unchanged.
    EXPECT_EQ(AddResultExpression(List(), {}, MakePlus), -1);
    EXPECT_THROW(AddResultExpression(List(), three, MakeSum), Exception);
    EXPECT_EQ(List().Count(), before);
}

TEST(ResultFieldEditRules, LineSelectedAfterADelete)
{
    const struct
    {
        const char *name;
        int deleted, remaining, selected;
    } cases[] = {
        { "last_of_three", 2, 2, 1 },
        { "middle_of_three", 1, 2, 1 },
        { "first_of_three", 0, 2, 0 },
        { "only_line", 0, 0, -1 },
    };
    // The line now at the deleted index is selected, clamped to the last remaining line: deleting
    // 2 of 3 selects 1. With none left the result is -1.
    for (const auto &c : cases)
        EXPECT_EQ(LineAfterDelete(c.deleted, c.remaining), c.selected) << c.name;
}

TEST(ResultFieldEditRules, WhereADroppedLineEndsUp)
{
    const struct
    {
        const char *name;
        int dragged, target, count, position;
    } cases[] = {
        { "first_onto_third", 0, 2, 3, 1 },
        { "first_below_last", 0, -1, 3, 2 },
        { "first_past_the_end", 0, 3, 3, 2 },
        { "onto_itself", 1, 1, 3, 1 },
        { "onto_the_line_below_it", 0, 1, 3, 0 },
        { "last_onto_first", 2, 0, 3, 0 },
        { "last_below_last", 2, -1, 3, 2 },
    };
    // A target of -1, or at or past count, means below the last line, which gives count - 1.
    // Dragging down lands one above the target, because removing the dragged line shifts the lines
    // below it: 0 onto 2 gives 1. Dragging up lands on the target.
    for (const auto &c : cases)
        EXPECT_EQ(DropPosition(c.dragged, c.target, c.count), c.position) << c.name;
}

TEST_F(ResultFieldEdit, FormulaCaptionNamesTheFieldsAsPeopleKnowThem)
{
    // FormulaCaption prefixes "= " and puts each field's column name in place of its placeholder;
    // PlaceholderLines lists "@n=name" for each field.
    TResultField field;
    field.Formula = "MIN(@1)";
    field.AddField(Field("CUSTOMER.Company"));
    EXPECT_EQ(FormulaCaption(field), "= MIN(Company)");
    EXPECT_EQ(PlaceholderLines(field), (StringList { "@1=Company" }));

    // Ten fields: "@1" is a placeholder of its own, not the start of "@10".
    TResultField wide;
    for (int i = 0; i < 9; ++i)
        wide.AddField(Field("PARTS.Cost"));
    wide.AddField(Field("PARTS.ListPrice"));
    wide.Formula = "@10 - @1";
    EXPECT_EQ(FormulaCaption(wide), "= ListPrice - Cost");
    EXPECT_EQ(PlaceholderLines(wide).back(), "@10=ListPrice");

    // A placeholder without a field stays as typed; a field the structure
    // does not have keeps the name the query stored.
    TResultField odd;
    // "@02" reads as placeholder 2 and shows the stored "PARTS.Gone"; "@3" has no field and stays
    // as typed. PlaceholderLines lists only the two fields.
    odd.Formula = "@1 + @02 + @3";
    odd.AddField(Field("PARTS.Cost"));
    odd.AddFieldName("PARTS.Gone", nullptr);
    EXPECT_EQ(FormulaCaption(odd), "= Cost + PARTS.Gone + @3");
    EXPECT_EQ(PlaceholderLines(odd), (StringList { "@1=Cost", "@2=PARTS.Gone" }));
}

TEST_F(ResultFieldEdit, FormulaProblemIsTheBuildsOwnMessage)
{
    const struct
    {
        const char *name;
        const char *formula;
        const char *caption;
        const char *fieldName; // empty: the caption's
        const char *allowed; // a function the application allows, or empty
        std::string problem;
    } cases[] = {
        { "plain", "SUM(@1)", "Total", "", "", "" },
        { "second_statement", "@1; drop table CUSTOMER", "Total", "", "",
          "Invalid formula of result field \"Total\": \";\" is not allowed" },
        { "empty", "", "Total", "", "", "Invalid formula of result field \"Total\": the formula is empty" },
        { "placeholder_without_field", "@1 + @2", "Total", "", "",
          "Result field \"Total\" has no field for @2" },
        { "unnamed", "(@1", "", "", "", "Invalid formula of result field \"#3\": parentheses are not balanced" },
        // People know the field by its caption, the statement by its name.
        { "caption_not_name", "lo_create(0)", "Total cost", "Cost", "",
          "Invalid formula of result field \"Total cost\": the function \"lo_create\" is not allowed" },
        { "name_without_caption", "lo_create(0)", "", "Cost", "",
          "Invalid formula of result field \"Cost\": the function \"lo_create\" is not allowed" },
        { "function_the_application_allows", "similarity(@1, 'x')", "Total", "", "SIMILARITY", "" },
        { "only_that_function", "similarity(@1, 'x') + word_similarity(@1, 'x')", "Total", "",
          "SIMILARITY",
          "Invalid formula of result field \"Total\": the function \"word_similarity\" is not allowed" },
    };
    // Each case builds a fresh result with PARTS and two plain fields, so the tested field sits
    // third. With no caption or name, it is called "#3".
    for (const auto &c : cases) {
        // The editor and the build see the field in third place.
        TQueryResult build;
        if (*c.allowed)
            build.AllowFunction(c.allowed);
        build.RTables().AddTable(structure->FindTable("PARTS"));
        for (int i = 0; i < 2; ++i) {
            TResultField *plain = build.RFields().Insert(i);
            plain->Formula = "@1";
            plain->AddField(Field("PARTS.Cost"));
        }
        TResultField *field = build.RFields().Insert(2);
        field->Formula = c.formula;
        field->SetCaption(c.caption);
        if (*c.fieldName)
            field->SetName(c.fieldName);
        field->AddField(Field("PARTS.Cost"));
        // The message names the caption when there is one, otherwise the name. Only the function
        // passed to AllowFunction is admitted, matched regardless of case.
        EXPECT_EQ(FormulaProblem(build.RFields(), 2), c.problem) << c.name;

        // The build refuses (or takes) it with the same words.
        std::string refused;
        // GetSQL must throw with exactly FormulaProblem's text, or not throw at all when
        // FormulaProblem returns empty.
        try {
            build.GetSQL();
        } catch (const Exception &error) {
            refused = error.what();
        }
        EXPECT_EQ(refused, c.problem) << c.name;
    }
    // A list of no query result allows the built-in functions.
    TRFieldList alone;
    // A list with no owning query result allows the built-ins only, so UPPER passes and similarity
    // is refused.
    TResultField *field = alone.Insert(0);
    field->Formula = "UPPER(@1) || similarity(@1, 'x')";
    field->SetCaption("Total");
    field->AddField(Field("PARTS.Cost"));
    EXPECT_EQ(FormulaProblem(alone, 0),
              "Invalid formula of result field \"Total\": the function \"similarity\" is not allowed");
}

// The list starts as BuiltInFunctions. AllowFunction appends a name only once, ignoring case and
// keeping the first spelling, and "upper" adds nothing because it is already there.
TEST(AllowedFunctions, AreTheBuiltInOnesThenTheAddedOnesOnceEach)
{
    TQueryResult result;
    EXPECT_EQ(result.AllowedFunctions(), BuiltInFunctions());
    result.AllowFunction("similarity");
    result.AllowFunction("SIMILARITY");
    result.AllowFunction("upper");
    std::vector<std::string> expected = BuiltInFunctions();
    expected.push_back("similarity");
    EXPECT_EQ(result.AllowedFunctions(), expected);
}

// The sorting value indexes the titles: 0, 1 and 2 give the matching titles, and any other value,
// such as 7, falls back to the not-sorted title. A list of ten blank titles is refused with
// EListError.
TEST(ResultFieldEditRules, SortingTitlesComeFromThePanelsTitles)
{
    StringList titles = QueryModel::DefaultTitles();
    titles[TitleDescending] = "Z to A";
    EXPECT_EQ(SortingTitle(titles, 0), "Not Sorted");
    EXPECT_EQ(SortingTitle(titles, 1), "Ascending");
    EXPECT_EQ(SortingTitle(titles, 2), "Z to A");
    // A value a query file may hold: built as not sorted, named so.
    EXPECT_EQ(SortingTitle(titles, 7), "Not Sorted");
    EXPECT_THROW(SortingTitle(StringList(10), 0), EListError);
}

} // namespace
} // namespace tessera
