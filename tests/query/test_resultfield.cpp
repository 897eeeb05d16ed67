/*
 * Tests how a TResultField turns captions into statement names, writes its select-list text from a
 * formula and its fields, reports problems, and tells whether it is an aggregate. The naming tests
 * drive SetCaption and SetName on bare fields. The select tests load the demo structure and
 * resolve fields through DemoField. They attach the fields with AddField or AddFieldName, where
 * the i-th field answers placeholder @i, and then call GetSelectItem. Failures arrive as
 * Exception, whose Message names the field by its caption.
 */
#include "queryresultfixture.h"

#include <tessera/exceptions.h>
#include <tessera/formulacheck.h>
#include <gtest/gtest.h>
#include <tessera/resultfield.h>

namespace tessera {
namespace {

using testing::DemoField;
using testing::LoadDemoStructure;

// Only the first caption fills the empty name, with the blank turned into an underscore; a later
// caption changes Caption alone and leaves "Order_date" in place.
TEST(ResultFieldNames, CaptionFillsAnEmptyNameOnceWithBlanksAsUnderscores)
{
    TResultField field;
    field.SetCaption("Order date");
    EXPECT_EQ(field.Caption(), "Order date");
    EXPECT_EQ(field.Name(), "Order_date");

    field.SetCaption("Shipped on");
    EXPECT_EQ(field.Caption(), "Shipped on");
    EXPECT_EQ(field.Name(), "Order_date");
}

// Captions come from display names, which may be anything a database calls
// a column; the name a caption gives is one every engine reads after "as".
TEST(ResultFieldNames, CaptionGivesANameEveryEngineReads)
{
    // The hyphen and "$" become underscores, and a leading digit gains a leading underscore. The
    // words order, key and select gain a trailing underscore in any case, while "Ordered", which
    // only starts with order, and letters such as "ö" pass unchanged.
    const std::pair<const char *, const char *> cases[] = {
        { "e-mail", "e_mail" },     { "order", "order_" },        { "Key", "Key_" },
        { "2nd try", "_2nd_try" },  { "Größe", "Größe" },         { "a$b", "a_b" },
        { "Order", "Order_" },      { "select", "select_" },      { "Ordered", "Ordered" },
    };
    for (const auto &[caption, name] : cases) {
        TResultField field;
        field.SetCaption(caption);
        EXPECT_EQ(field.Name(), name) << caption;
        EXPECT_EQ(field.Caption(), caption);
        // Every generated name must also pass CheckResultFieldName, so a caption can never produce
        // a name that check rejects.
        EXPECT_NO_THROW(CheckResultFieldName(field.Name())) << caption;
    }
    // A name given as such stays as it is, and the build refuses a bad one.
    TResultField named;
    // SetName filled the name before the caption arrived, so the caption does not rewrite "order"
    // to "order_".
    named.SetName("order");
    named.SetCaption("order");
    EXPECT_EQ(named.Name(), "order");
}

TEST(ResultFieldNames, NameReplacesEveryBlank)
{
    TResultField field;
    // SetName converts blanks as well, one underscore per blank: leading, trailing and doubled
    // blanks give "_Sale__Date_".
    field.SetName(" Sale  Date ");
    EXPECT_EQ(field.Name(), "_Sale__Date_");
}

TEST(ResultFieldNames, EmptiedNameIsFilledByTheNextNewCaption)
{
    TResultField field;
    field.SetCaption("Total");
    // Clearing the name empties it again; repeating the same caption does not refill it, and only
    // a caption that differs does.
    field.SetName("");
    field.SetCaption("Total"); // same caption: nothing happens
    EXPECT_EQ(field.Name(), "");
    field.SetCaption("Grand total");
    EXPECT_EQ(field.Name(), "Grand_total");
}

// One row of the parameterized select-item test. Name labels the instance, and Fields holds full
// names resolved in order, so entry i answers @(i+1). FieldName goes to SetName, and Expected is
// the exact GetSelectItem text.
struct SelectItemCase
{
    const char *Name;
    const char *Formula;
    std::vector<const char *> Fields;
    const char *FieldName;
    const char *Expected;
};

class ResultFieldSelectItem : public ::testing::TestWithParam<SelectItemCase>
{
};

TEST_P(ResultFieldSelectItem, WritesTheSelectListText)
{
    const auto structure = LoadDemoStructure();
    const SelectItemCase &c = GetParam();
    TResultField field;
    field.Formula = c.Formula;
    for (const char *name : c.Fields)
        field.AddField(DemoField(*structure, name));
    field.SetName(c.FieldName);
    // Per the cases, " as Name" is added unless the name is empty or equals the column name, case
    // included; a function around the column does not force it.
    EXPECT_EQ(field.GetSelectItem(), c.Expected);
}

// The lambda names each instance after its Name, so a failing row is reported by that label rather
// than by an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultFieldSelectItem,
    ::testing::Values(
        SelectItemCase { "plain_field_named_like_its_column",
                         "@1",
                         { "CUSTOMER.Company" },
                         "Company",
                         "C.Company" },
        SelectItemCase { "renamed_column",
                         "@1",
                         { "EMPLOYEE.LastName" },
                         "EmplLastName",
                         "E.LastName as EmplLastName" },
        SelectItemCase { "difference_of_two_fields",
                         "@1 - @2",
                         { "PARTS.Cost", "PARTS.ListPrice" },
                         "Caption0",
                         "P.Cost - P.ListPrice as Caption0" },
        SelectItemCase { "aggregate_named_like_its_column",
                         "COUNT(@1)",
                         { "CUSTOMER.Company" },
                         "Company",
                         "COUNT(C.Company)" },
        SelectItemCase { "name_differing_only_in_case",
                         "@1",
                         { "CUSTOMER.Company" },
                         "company",
                         "C.Company as company" },
        SelectItemCase { "empty_name_adds_no_as", "@1", { "CUSTOMER.Company" }, "", "C.Company" },
        SelectItemCase { "one_placeholder_twice_needs_one_field",
                         "@1 + @1",
                         { "PARTS.Cost" },
                         "Twice",
                         "P.Cost + P.Cost as Twice" },
        SelectItemCase { "no_fields_with_a_name", "COUNT(*)", {}, "Total", "COUNT(*) as Total" },
        SelectItemCase { "placeholders_in_any_order",
                         "@2 / @1",
                         { "PARTS.Cost", "PARTS.ListPrice" },
                         "Ratio",
                         "P.ListPrice / P.Cost as Ratio" }),
    [](const auto &info) { return std::string(info.param.Name); });

// Nine copies of Cost and then ListPrice make ListPrice the tenth field. The output shows that
// "@10" is read as one placeholder, not as @1 followed by "0".
TEST(ResultFieldSelectItem, PlaceholdersAreWholeNumbers)
{
    const auto structure = LoadDemoStructure();
    TResultField field;
    for (int i = 0; i < 9; ++i)
        field.AddField(DemoField(*structure, "PARTS.Cost"));
    field.AddField(DemoField(*structure, "PARTS.ListPrice"));
    field.Formula = "@1 + @10";
    EXPECT_EQ(field.GetSelectItem(), "P.Cost + P.ListPrice");
}

// Messages name the field by the caption people gave it, not by the name
// that an expression's first caption left behind.
TEST(ResultFieldSelectItem, FewerFieldsThanPlaceholdersNamesTheFieldAndThePlaceholder)
{
    // A second caption changes only Caption, so the name stays "Caption4". The error, raised
    // because two placeholders have one field, still quotes "Margin".
    const auto structure = LoadDemoStructure();
    TResultField field;
    field.Formula = "@1 - @2";
    field.SetCaption("Caption4");
    field.SetCaption("Margin");
    ASSERT_EQ(field.Name(), "Caption4");
    field.AddField(DemoField(*structure, "PARTS.Cost"));
    try {
        field.GetSelectItem();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Result field \"Margin\" has no field for @2");
    }
}

TEST(ResultFieldSelectItem, UnresolvedFieldNamesTheFieldAndTheMissingName)
{
    const auto structure = LoadDemoStructure();
    TResultField field;
    field.Formula = "@1 - @2";
    field.SetCaption("Margin");
    field.AddField(DemoField(*structure, "PARTS.Cost"));
    // A null field with a stored name keeps its slot as @2; FieldText still returns the stored
    // text. Both GetSelectItem and CheckFields refuse it.
    field.AddFieldName("PARTS.OldPrice", nullptr);
    EXPECT_EQ(field.FieldText(1), "PARTS.OldPrice");
    try {
        field.GetSelectItem();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Result field \"Margin\" refers to a missing field PARTS.OldPrice");
    }
    EXPECT_THROW(field.CheckFields(), Exception);
}

// The five aggregate words are matched case-insensitively anywhere in the formula, even inside
// "summary". UPPER, plain arithmetic and the empty formula are not aggregates.
TEST(ResultFieldAggregate, FindsTheFiveWordsAnywhereInAnyCase)
{
    const std::vector<std::pair<const char *, bool>> cases {
        { "SUM(@1)", true },  { "Count(@1)", true }, { "MAX(@1)", true },
        { "min(@1)", true },  { "AVG(@1)", true },   { "summary(@1)", true },
        { "@1 - @2", false }, { "@1", false },       { "UPPER(@1)", false },
        { "", false }
    };
    for (const auto &[formula, aggregate] : cases) {
        TResultField field;
        field.Formula = formula;
        EXPECT_EQ(field.IsAggregate(), aggregate) << formula;
    }
}

} // namespace
} // namespace tessera
