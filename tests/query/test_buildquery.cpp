/*
 * Checks how QueryModel turns result fields and a tree of filter conditions into an SQL statement
 * over the demo structure. The fixture loads the structure, gives it to the model, keeps the root
 * bracket and activates the model. Tests then add conditions and brackets, call BuildQuery, and
 * read the parts from QResult: joined tables, Where lines, Order By, Group By, bound parameters
 * and the shown statement. Parameterised suites run each tree through both join styles and both
 * value forms, and check which row and value a conversion error names. Other tests cover error
 * messages and check that a failed build leaves no stale lines or values.
 */
#include "querymodelsupport.h"

#include <tessera/conditionvalueerror.h>
#include <tessera/dsfield.h>
#include <tessera/dstable.h>
#include <tessera/exceptions.h>
#include <gtest/gtest.h>
#include <tessera/queryresult.h>

using namespace tessera;
using namespace tessera::testing;

namespace {

// One result field as the .qry text describes it: a formula in which @1 stands for the field, the
// field's full name, a column name, and a sort code.
struct RField
{
    std::string formula, fields, name;
    // 0 leaves the field unsorted, 1 sorts ascending and 2 descending, as the Order By
    // expectations below show.
    int sorting = 0;
};

StringList RFieldsText(const std::vector<RField> &fields)
{
    // Writes the [RFields] section with its count, then one numbered [RFieldN] section per field,
    // each ending in an empty line. Caption repeats Name.
    StringList lines { "[RFields]", "Count=" + std::to_string(fields.size()), "" };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        lines.insert(lines.end(),
                     { "[RField" + std::to_string(i + 1) + "]", "Formula=" + fields[i].formula,
                       "Fields=" + fields[i].fields, "Name=" + fields[i].name,
                       "Caption=" + fields[i].name, "Sorting=" + std::to_string(fields[i].sorting),
                       "" });
    }
    return lines;
}

class BuildQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        structure = LoadDemoStructure();
        model.SetDbStruct(structure.get());
        root = model.RootBracket();
        // Without an active model the conditions never reach the Where clause, as
        // InactivePanelAndEmptyRootGiveNoWhere shows.
        model.SetActive(true);
    }

    TFilterCond *Cond(TFilterBracket &bracket, const char *field, const char *operat,
                      const std::string &value1 = "", const std::string &value2 = "")
    {
        // Both values are always set, so any value the operation does not use stays empty.
        TFilterCond *cond = bracket.AddCond();
        cond->SetField(structure->FindField(TDSNameKind::nkFullName, field));
        cond->SetOperat(structure->FindOperation(operat));
        cond->SetValue(1, value1);
        cond->SetValue(2, value2);
        return cond;
    }

    TFilterBracket *Bracket(TFilterBracket &parent, int linkType)
    {
        TFilterBracket *bracket = parent.AddBracket();
        // Judging by the expected lines, 0 joins rows with and, 1 with or, 2 gives not ( ... or
        // ... ), and 3 gives not ( ... and ... ). Values such as 7 and 9 are rejected.
        bracket->SetLinkType(std::uint8_t(linkType));
        return bracket;
    }

    StringList Tables()
    {
        StringList names;
        // RTables holds the tables the build joined, in join order, and the main table CUSTOMER
        // always comes first.
        for (int i = 0; i < model.QResult().RTables().Count(); ++i)
            names.push_back(model.QResult().RTables().Items(i)->Table->TableName());
        return names;
    }

    // The statement as WriteQuery hands it over, a line each.
    StringList Written(ValueForm form = ValueForm::Literals)
    {
        StringList lines;
        // WriteQuery hands each line over in two pieces. Joining them gives the same line GetSQL
        // returns, as the parameterised suite checks.
        model.WriteQuery(form, [&lines](std::string_view head, std::string_view tail) {
            lines.push_back(std::string(head).append(tail));
        });
        return lines;
    }

    std::string BuildError()
    {
        // Both calls can throw: BuildQuery for bad filter rows or result fields, and GetSQL for a
        // result field name it cannot write. "no error" means neither threw.
        try {
            model.BuildQuery();
            model.QResult().GetSQL();
        } catch (const Exception &e) {
            return e.Message();
        }
        return "no error";
    }

    void WorkedExample()
    {
        // Company is sorted ascending and SaleDate descending. The condition on EMPLOYEE forces a
        // third table, which is joined through ORDERS.
        model.SetRFieldsText(RFieldsText({ { "@1", "CUSTOMER.Company", "Company", 1 },
                                           { "@1", "ORDERS.SaleDate", "SaleDate", 2 } }));
        Cond(*root, "EMPLOYEE.LastName", "StartingWith", "S");
    }

    std::unique_ptr<TOxDBStructure> structure;
    QueryModel model;
    TFilterBracket *root = nullptr;
};

TEST_F(BuildQueryTest, WorkedExampleOldJoinStyle)
{
    WorkedExample();
    // In the old style, a table reached only through the filter follows a comma in the From list,
    // and its join condition opens the Where clause, as E.EmpNo=O.EmpNo does here.
    model.Options.Exclude(poNewJoinsStyle);
    model.BuildQuery();
    EXPECT_EQ(Tables(), (StringList { "CUSTOMER", "ORDERS", "EMPLOYEE" }));
    EXPECT_EQ(model.QResult().OrderBy, "Company ASC, SaleDate DESC");
    EXPECT_EQ(model.QResult().GroupBy, "");
    EXPECT_EQ(model.QResult().GetSQL(),
              (StringList { "Select C.Company, O.SaleDate", "From CUSTOMER C",
                            "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, ", "     EMPLOYEE E",
                            "Where ", "   E.EmpNo=O.EmpNo and", "(", "E.LastName like 'S%'", ")",
                            "Order By Company ASC, SaleDate DESC" }));
}

TEST_F(BuildQueryTest, WorkedExampleNewJoinStyle)
{
    WorkedExample();
    model.BuildQuery();
    // In the new style the same join becomes an INNER JOIN line, and the Where clause holds only
    // the filter.
    EXPECT_EQ(model.QResult().GetSQL(),
              (StringList { "Select C.Company, O.SaleDate", "From CUSTOMER C",
                            "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo",
                            "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo", "Where ", "(",
                            "E.LastName like 'S%'", ")", "Order By Company ASC, SaleDate DESC" }));
}

TEST_F(BuildQueryTest, NestedBracketsExample)
{
    Cond(*root, "CUSTOMER.Company", "StartingWith", "A");
    TFilterBracket *any = Bracket(*root, 1);
    Cond(*any, "ORDERS.PaymentMethod", "EqualTo", "AmEx");
    Cond(*any, "ORDERS.PaymentMethod", "EqualTo", "Visa");
    TFilterBracket *none = Bracket(*root, 2);
    Cond(*none, "EMPLOYEE.LastName", "Contains", "son");
    model.BuildQuery();
    // Each nested bracket opens its own parenthesis, and the word joining it to the next row
    // follows the closing one, as in ") and".
    EXPECT_EQ(model.QResult().WhereLines,
              (StringList { "(", "C.Company like 'A%' and", "(", "O.PaymentMethod = 'AmEx' or",
                            "O.PaymentMethod = 'Visa'", ") and", " not (",
                            "E.LastName like '%son%'", ")", ")" }));
    EXPECT_EQ(Tables(), (StringList { "CUSTOMER", "ORDERS", "EMPLOYEE" }));
}

std::string ValuesText(const std::vector<BoundValue> &values)
{
    std::string text;
    // Renders the parameters as type:text, joined by |, for example "text:S" for a single text
    // value.
    for (const BoundValue &value : values)
        text += std::string(text.empty() ? "" : "|") + BoundValueTypeName(value.Type) + ":"
            + value.Text;
    return text;
}

TEST_F(BuildQueryTest, WorkedExamplesWithPlaceholders)
{
    WorkedExample();
    model.Options.Exclude(poNewJoinsStyle);
    // Placeholders move the values into Parameters. The StartingWith pattern is built around the
    // placeholder with the dialect's concatenation: '' || ? || '%' by default and CONCAT(?, '%')
    // for MySQL.
    model.BuildQuery(ValueForm::Placeholders);
    EXPECT_EQ(model.QResult().GetSQL(),
              (StringList { "Select C.Company, O.SaleDate", "From CUSTOMER C",
                            "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, ", "     EMPLOYEE E",
                            "Where ", "   E.EmpNo=O.EmpNo and", "(", "E.LastName like ('' || ? || '%')",
                            ")", "Order By Company ASC, SaleDate DESC" }));
    EXPECT_EQ(ValuesText(model.QResult().Parameters), "text:S");

    model.Options.Include(poNewJoinsStyle);
    model.QResult().SetDialect(SqlDialect::MySql());
    model.BuildQuery(ValueForm::Placeholders);
    EXPECT_EQ(model.QResult().GetSQL(),
              (StringList { "Select C.Company, O.SaleDate", "From CUSTOMER C",
                            "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo",
                            "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo", "Where ", "(",
                            "E.LastName like CONCAT(?, '%')", ")",
                            "Order By Company ASC, SaleDate DESC" }));
    EXPECT_EQ(ValuesText(model.QResult().Parameters), "text:S");

    // The literal form again leaves no values behind.
    model.BuildQuery();
    EXPECT_EQ(model.QResult().WhereLines[1], "E.LastName like 'S%'");
    EXPECT_TRUE(model.QResult().Parameters.empty());
}

TEST_F(BuildQueryTest, NestedBracketsExampleWithPlaceholders)
{
    Cond(*root, "CUSTOMER.Company", "StartingWith", "A");
    TFilterBracket *any = Bracket(*root, 1);
    Cond(*any, "ORDERS.PaymentMethod", "EqualTo", "AmEx");
    Cond(*any, "ORDERS.PaymentMethod", "EqualTo", "Visa");
    TFilterBracket *none = Bracket(*root, 2);
    Cond(*none, "EMPLOYEE.LastName", "Contains", "son");
    // InList gives one placeholder per quoted item and Between gives two. IsNull takes no value,
    // so x and y add nothing.
    Cond(*none, "EMPLOYEE.LastName", "InList", "'Smith','Jones'");
    Cond(*none, "ORDERS.ShipDate", "Between", "1995-01-01", "1995-12-31");
    Cond(*none, "CUSTOMER.Company", "IsNull", "x", "y");
    model.BuildQuery(ValueForm::Placeholders);
    EXPECT_EQ(model.QResult().WhereLines,
              (StringList { "(", "C.Company like ('' || ? || '%') and", "(",
                            "O.PaymentMethod = ? or", "O.PaymentMethod = ?", ") and", " not (",
                            "E.LastName like ('%' || ? || '%') or", "E.LastName in (?,?) or",
                            "O.ShipDate between ? and ? or", "C.Company is null", ")", ")" }));
    // Dates are bound as datetime with the time filled in, so 1995-01-01 becomes 1995-01-01
    // 00:00:00.
    EXPECT_EQ(ValuesText(model.QResult().Parameters),
              "text:A|text:AmEx|text:Visa|text:son|text:Smith|text:Jones"
              "|datetime:1995-01-01 00:00:00|datetime:1995-12-31 00:00:00");
    // ShownWhereLines is the same Where clause with the values written in, for showing to people.
    EXPECT_EQ(model.QResult().ShownWhereLines,
              (StringList { "(", "C.Company like 'A%' and", "(", "O.PaymentMethod = 'AmEx' or",
                            "O.PaymentMethod = 'Visa'", ") and", " not (",
                            "E.LastName like '%son%' or", "E.LastName in ('Smith','Jones') or",
                            "O.ShipDate between '1995-01-01 00:00:00' and '1995-12-31 00:00:00' or",
                            "C.Company is null", ")", ")" }));
    // The statement that runs still ends in the lines with placeholders.
    const StringList &where = model.QResult().WhereLines;
    // GetShownSQL is called first to show that building the shown statement does not change what
    // GetSQL returns next.
    model.QResult().GetShownSQL();
    const StringList run = model.QResult().GetSQL();
    ASSERT_GE(run.size(), where.size());
    // This tree has no result fields and so no Order By, which makes the Where lines the
    // statement's last lines.
    EXPECT_EQ(StringList(run.end() - std::ptrdiff_t(where.size()), run.end()), where);
}

TEST_F(BuildQueryTest, FailedBuildLeavesNoValues)
{
    Cond(*root, "CUSTOMER.Company", "StartingWith", "A");
    model.BuildQuery(ValueForm::Placeholders);
    ASSERT_EQ(model.QResult().Parameters.size(), 1u);
    // This value cannot be converted to a date. The failing build also clears the lines and the
    // single value that the earlier build left.
    Cond(*root, "ORDERS.ShipDate", "EqualTo", "12/31/95");
    EXPECT_THROW(model.BuildQuery(ValueForm::Placeholders), EConvertError);
    EXPECT_TRUE(model.QResult().WhereLines.empty());
    EXPECT_TRUE(model.QResult().ShownWhereLines.empty());
    EXPECT_TRUE(model.QResult().Parameters.empty());

    // Written straight out, a failure writes nothing.
    bool wrote = false;
    EXPECT_THROW(model.WriteQuery(ValueForm::Placeholders,
                                  [&wrote](std::string_view, std::string_view) { wrote = true; }),
                 EConvertError);
    // The callback never ran, so the bad value was found before any line was written.
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(model.QResult().Parameters.empty());
}

TEST_F(BuildQueryTest, InactivePanelAndEmptyRootGiveNoWhere)
{
    Cond(*root, "EMPLOYEE.LastName", "StartingWith", "S");
    // With the model inactive the condition is ignored, and only the main table is joined.
    model.SetActive(false);
    model.BuildQuery();
    EXPECT_TRUE(model.QResult().WhereLines.empty());
    EXPECT_EQ(Tables(), (StringList { "CUSTOMER" }));

    // An active model with an empty root writes neither a Where clause nor an Order By, only
    // Select * From the main table.
    root->Clear();
    model.SetActive(true);
    model.BuildQuery();
    EXPECT_EQ(model.QResult().GetSQL(), (StringList { "Select *", "From CUSTOMER C" }));
}

// One case of the parameterised Where suite: a builder for the tree, the Where lines expected, and
// the tables expected to be joined.
struct WhereCase
{
    const char *name;
    // Builds the tree below the root of the fixture.
    void (*build)(BuildQueryTest &, TFilterBracket &);
    StringList whereLines;
    StringList tables;
};

// Makes Cond and Bracket public so the case builders, which get the fixture as BuildQueryTest, can
// call them after a static_cast.
class BuildQueryWhereTest : public BuildQueryTest, public ::testing::WithParamInterface<WhereCase>
{
public:
    using BuildQueryTest::Bracket;
    using BuildQueryTest::Cond;
};

TEST_P(BuildQueryWhereTest, Lines)
{
    GetParam().build(*this, *root);
    model.BuildQuery();
    EXPECT_EQ(model.QResult().WhereLines, GetParam().whereLines);
    EXPECT_EQ(Tables(), GetParam().tables);
    // Written straight out, the same statement and values in both join
    // styles, and no condition lines kept.
    for (const bool newJoins : { true, false }) {
        SCOPED_TRACE(newJoins ? "new joins" : "old joins");
        // Set switches the option by the flag. Each pass then compares the literal build with the
        // shown form of the placeholder build.
        model.Options.Set(poNewJoinsStyle, newJoins);
        // One build with placeholders also gives the statement people read:
        // the literal build's, line for line.
        model.BuildQuery(ValueForm::Literals);
        const StringList literal = model.QResult().GetSQL();
        // A literal build leaves ShownWhereLines empty, and GetShownSQL still gives the same
        // statement as GetSQL.
        EXPECT_TRUE(model.QResult().ShownWhereLines.empty());
        EXPECT_EQ(model.QResult().GetShownSQL(), literal);
        model.BuildQuery(ValueForm::Placeholders);
        EXPECT_EQ(model.QResult().GetShownSQL(), literal);
        for (const ValueForm form : { ValueForm::Literals, ValueForm::Placeholders }) {
            model.BuildQuery(form);
            const StringList built = model.QResult().GetSQL();
            const std::vector<BoundValue> values = model.QResult().Parameters;
            // Writing must give the built statement while keeping the Parameters of the last build
            // as they were.
            EXPECT_EQ(Written(form), built);
            EXPECT_EQ(model.QResult().Parameters, values);
            EXPECT_TRUE(model.QResult().WhereLines.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildQueryWhereTest,
    ::testing::Values(
        WhereCase { "none_bracket_with_one_condition",
                    [](BuildQueryTest &t, TFilterBracket &root) {
                        // Link type 2 on the root itself wraps the whole Where clause in not ( ...
                        // ).
                        root.SetLinkType(2);
                        static_cast<BuildQueryWhereTest &>(t).Cond(root, "CUSTOMER.Company",
                                                                   "EqualTo", "X");
                    },
                    { " not (", "C.Company = 'X'", ")" },
                    { "CUSTOMER" } },
        WhereCase { "not_all_root",
                    [](BuildQueryTest &t, TFilterBracket &root) {
                        root.SetLinkType(3);
                        static_cast<BuildQueryWhereTest &>(t).Cond(root, "CUSTOMER.Company",
                                                                   "EqualTo", "X");
                        // IsNull takes no value, so "ignored" and "too" appear nowhere in the
                        // statement.
                        static_cast<BuildQueryWhereTest &>(t).Cond(root, "CUSTOMER.Company",
                                                                   "IsNull", "ignored", "too");
                    },
                    { " not (", "C.Company = 'X' and", "C.Company is null", ")" },
                    { "CUSTOMER" } },
        WhereCase { "nested_none_with_single_condition",
                    [](BuildQueryTest &t, TFilterBracket &root) {
                        auto &w = static_cast<BuildQueryWhereTest &>(t);
                        w.Cond(*w.Bracket(root, 2), "CUSTOMER.Company", "Contains", "x");
                    },
                    { "(", " not (", "C.Company like '%x%'", ")", ")" },
                    { "CUSTOMER" } },
        WhereCase { "shared_intermediate_table_added_once",
                    [](BuildQueryTest &t, TFilterBracket &root) {
                        auto &w = static_cast<BuildQueryWhereTest &>(t);
                        // From CUSTOMER, both VENDORS and PARTS lie beyond ORDERS and ITEMS. Each
                        // table on the way is joined once even though several conditions need it.
                        w.Cond(root, "VENDORS.VendorName", "EqualTo", "V");
                        w.Cond(root, "PARTS.Description", "EqualTo", "P");
                        w.Cond(root, "ORDERS.PaymentMethod", "EqualTo", "Cash");
                    },
                    { "(", "V.VendorName = 'V' and", "P.Description = 'P' and",
                      "O.PaymentMethod = 'Cash'", ")" },
                    { "CUSTOMER", "ORDERS", "ITEMS", "PARTS", "VENDORS" } },
        WhereCase { "empty_nested_brackets_add_nothing_and_no_joining_word",
                    [](BuildQueryTest &t, TFilterBracket &root) {
                        auto &w = static_cast<BuildQueryWhereTest &>(t);
                        w.Cond(root, "CUSTOMER.Company", "StartingWith", "A");
                        // Empty brackets, nested ones included, write no lines and no joining
                        // word, so the second condition follows the first after a single and.
                        w.Bracket(*w.Bracket(root, 1), 0); // only an empty bracket inside
                        w.Cond(root, "EMPLOYEE.LastName", "StartingWith", "S");
                        w.Bracket(root, 2); // empty, last
                    },
                    { "(", "C.Company like 'A%' and", "E.LastName like 'S%'", ")" },
                    { "CUSTOMER", "ORDERS", "EMPLOYEE" } },
        WhereCase { "root_with_only_empty_brackets",
                    [](BuildQueryTest &t, TFilterBracket &root) {
                        auto &w = static_cast<BuildQueryWhereTest &>(t);
                        // With nothing but empty brackets the root writes no lines at all, not
                        // even its own parentheses.
                        w.Bracket(*w.Bracket(root, 0), 3);
                    },
                    {},
                    { "CUSTOMER" } },
        WhereCase { "values_stay_literals",
                    [](BuildQueryTest &t, TFilterBracket &root) {
                        auto &w = static_cast<BuildQueryWhereTest &>(t);
                        // A quote inside a value is doubled, a date given without a time gets
                        // 00:00:00, and a given time is kept.
                        w.Cond(root, "EMPLOYEE.LastName", "EqualTo", "O'Brien");
                        w.Cond(root, "EMPLOYEE.LastName", "InList", "'Smith','Jones'");
                        w.Cond(root, "ORDERS.SaleDate", "Between", "1995-01-01",
                               "1995-12-31 12:30:00");
                    },
                    { "(", "E.LastName = 'O''Brien' and", "E.LastName in ('Smith','Jones') and",
                      "O.SaleDate between '1995-01-01 00:00:00' and '1995-12-31 12:30:00'", ")" },
                    { "CUSTOMER", "ORDERS", "EMPLOYEE" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BuildQueryTest, NumericFieldLosesTemplateQuotes)
{
    TDSField *cost = structure->FindField(TDSNameKind::nkFullName, "PARTS.Cost");
    // The loaded structure gives PARTS.Cost no operations, so the test adds the one it uses.
    cost->AddOperat("GreaterOrEqual");
    Cond(*root, "PARTS.Cost", "GreaterOrEqual", "10");
    model.BuildQuery();
    // For a number field the value is written bare: 10 and not '10'.
    EXPECT_EQ(model.QResult().WhereLines, (StringList { "(", "P.Cost >= 10", ")" }));
}

struct ValueErrorCase
{
    const char *name;
    const char *field;
    const char *operat;
    const char *value1;
    const char *value2;
    const char *message;
    // 1 or 2: which of the condition's two values failed.
    int valueNumber;
};

class BuildQueryValueErrorTest : public BuildQueryTest,
                                 public ::testing::WithParamInterface<ValueErrorCase>
{
};

// A value that cannot go into the statement names its row and value, with
// the conversion's message unchanged.
TEST_P(BuildQueryValueErrorTest, NamesTheRowAndTheValue)
{
    const ValueErrorCase &c = GetParam();
    TDSField *cost = structure->FindField(TDSNameKind::nkFullName, "PARTS.Cost");
    cost->AddOperat("EqualTo");
    cost->AddOperat("Between");
    Cond(*root, "CUSTOMER.Company", "EqualTo", "fine");
    TFilterBracket *bracket = Bracket(*root, 1);
    Cond(*bracket, "CUSTOMER.Company", "EqualTo", "fine");
    // The failing condition is the second row of the bracket that is row 2, so it is numbered
    // "2.2.". The two valid conditions before it make the error point past them.
    TFilterCond *failing = Cond(*bracket, c.field, c.operat, c.value1, c.value2);
    try {
        model.BuildQuery();
        FAIL() << "no exception";
    } catch (const EConditionValueError &e) {
        EXPECT_EQ(e.Message(), c.message);
        EXPECT_EQ(&e.Cond(), failing);
        EXPECT_EQ(e.RowNo(), "2.2.");
        EXPECT_EQ(e.ValueNumber(), c.valueNumber);
    }
    // The failure leaves no Where lines from the partial build.
    EXPECT_TRUE(model.QResult().WhereLines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildQueryValueErrorTest,
    ::testing::Values(
        ValueErrorCase { "number_in_first_value", "PARTS.Cost", "EqualTo", "ten", "",
                         "'ten' is not a valid number", 1 },
        ValueErrorCase { "number_in_second_value", "PARTS.Cost", "Between", "1", "x9",
                         "'x9' is not a valid number", 2 },
        ValueErrorCase { "both_values_bad_names_the_first", "PARTS.Cost", "Between", "a", "b",
                         "'a' is not a valid number", 1 },
        ValueErrorCase { "date_in_second_value", "ORDERS.SaleDate", "Between", "1995-01-01",
                         "someday", "'someday' is not a valid date and time", 2 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BuildQueryTest, GroupByListsPlainFieldsOnlyWhenAnAggregateIsPresent)
{
    // COUNT makes the query an aggregate, so the plain Company column goes into Group By. Orders,
    // sorted descending, is ordered by its name.
    model.SetRFieldsText(RFieldsText({ { "@1", "CUSTOMER.Company", "Company", 0 },
                                       { "COUNT(@1)", "ORDERS.SaleDate", "Orders", 2 } }));
    model.BuildQuery();
    EXPECT_EQ(model.QResult().GroupBy, "C.Company");
    EXPECT_EQ(model.QResult().OrderBy, "Orders DESC");

    // With only an aggregate there is nothing to group by, but the tables on the way to PARTS are
    // still joined.
    model.SetRFieldsText(RFieldsText({ { "SUM(@1)", "PARTS.Cost", "Total", 0 } }));
    model.BuildQuery();
    EXPECT_EQ(model.QResult().GroupBy, "");
    EXPECT_EQ(Tables(), (StringList { "CUSTOMER", "ORDERS", "ITEMS", "PARTS" }));
}

TEST_F(BuildQueryTest, NonAsciiNamesAreRenamedBeforeOrderBy)
{
    // The name contains non-ASCII letters. With poAsciiRFields on, the column is renamed C1, and
    // Order By uses that new name.
    model.SetRFieldsText(RFieldsText({ { "@1", "CUSTOMER.Company", "Soci\xc3\xa9t\xc3\xa9", 1 } }));
    model.BuildQuery();
    EXPECT_EQ(model.QResult().OrderBy, "C1 ASC");
    EXPECT_EQ(model.QResult().GetSQL().front(), "Select C.Company as C1");

    model.Options.Exclude(poAsciiRFields);
    model.SetRFieldsText(RFieldsText({ { "@1", "CUSTOMER.Company", "Soci\xc3\xa9t\xc3\xa9", 1 } }));
    model.BuildQuery();
    EXPECT_EQ(model.QResult().OrderBy, "Soci\xc3\xa9t\xc3\xa9 ASC");
}

TEST_F(BuildQueryTest, ErrorsNameTheCause)
{
    TFilterCond *cond = Cond(*root, "EMPLOYEE.LastName", "StartingWith", "S");
    TFilterBracket *bracket = Bracket(*root, 0);
    Cond(*bracket, "CUSTOMER.Company", "EqualTo", "x");

    // The message names the row with the bad link type, or the header row when it is the root's.
    bracket->SetLinkType(7);
    EXPECT_EQ(BuildError(), "Row 2. has the invalid link type 7");
    bracket->SetLinkType(0);
    root->SetLinkType(9);
    EXPECT_EQ(BuildError(), "The header row has the invalid link type 9");
    root->SetLinkType(0);

    // When no operation is set, the message uses the unresolved name if one is kept, and says only
    // "has no operation" otherwise. Missing fields follow the same rule.
    cond->SetOperat(nullptr);
    cond->SetUnresolvedNames("", "Gone");
    EXPECT_EQ(BuildError(), "Row 1. refers to a missing operation Gone");
    cond->SetUnresolvedNames("", "");
    EXPECT_EQ(BuildError(), "Row 1. has no operation");
    cond->SetField(nullptr);
    cond->SetUnresolvedNames("EMPLOYEE.Gone", "StartingWith");
    EXPECT_EQ(BuildError(), "Row 1. refers to a missing field EMPLOYEE.Gone");
    cond->SetUnresolvedNames("", "");
    EXPECT_EQ(BuildError(), "Row 1. has no field");
    // Removing row 1 leaves only the valid bracket, so the result field errors below are the first
    // ones found.
    root->Delete(0);

    model.SetRFieldsText(RFieldsText({ { "@1", "CUSTOMER.Gone", "Lost", 0 } }));
    EXPECT_EQ(BuildError(), "Result field \"Lost\" refers to a missing field CUSTOMER.Gone");
    // An unsorted field needs no name; a sorted one names its column in Order By.
    model.SetRFieldsText(RFieldsText({ { "@1", "CUSTOMER.Company", "Company", 1 },
                                       { "@1", "ORDERS.SaleDate", "", 0 } }));
    EXPECT_NO_THROW(model.BuildQuery());
    model.SetRFieldsText(RFieldsText({ { "@1", "CUSTOMER.Company", "Company", 1 },
                                       { "@1", "ORDERS.SaleDate", "", 2 } }));
    // An unnamed result field is named by its position, "#2" for the second.
    EXPECT_EQ(BuildError(), "Result field \"#2\" is sorted but has no name");
    model.SetRFieldsText(RFieldsText({}));

    // LONELY has an alias, a field and an operation but no link, so a condition on it cannot be
    // joined to CUSTOMER, and the build fails with the path message.
    int lonely = structure->AddTable("LONELY", "Lonely");
    structure->Tables(lonely)->Alias = "L";
    int field = structure->AddField("Name", "LonelyName", nullptr);
    structure->Fields(field)->Table = structure->Tables(lonely);
    structure->Fields(field)->AddOperat("EqualTo");
    Cond(*root, "LONELY.Name", "EqualTo", "x");
    EXPECT_EQ(BuildError(), "Cann't find path between tabels");
}

TEST_F(BuildQueryTest, MainTableErrorsChangeNothing)
{
    Cond(*root, "EMPLOYEE.LastName", "StartingWith", "S");
    model.BuildQuery();
    const StringList before = model.QResult().WhereLines;

    // Main table errors leave the Where lines of the last good build in place, unlike errors found
    // while building the filter.
    model.SetMainTableName("");
    EXPECT_EQ(BuildError(), "Main table must be set");
    EXPECT_EQ(model.QResult().WhereLines, before);

    model.SetMainTableName("NOSUCH");
    EXPECT_EQ(BuildError(), "No such table NOSUCH");
    EXPECT_EQ(model.QResult().WhereLines, before);
}

} // namespace

namespace {

TEST_F(BuildQueryTest, RebuildingGivesOnlyTheNewLines)
{
    Cond(*root, "CUSTOMER.Company", "StartingWith", "A");
    TFilterBracket *bracket = Bracket(*root, 1);
    // The long value and the nested bracket give seven lines, and none of them may survive the
    // rebuild.
    Cond(*bracket, "CUSTOMER.Company", "Contains", "a rather long value that needs its own buffer");
    Cond(*bracket, "CUSTOMER.Company", "EqualTo", "B");
    model.BuildQuery();
    ASSERT_EQ(model.QResult().WhereLines.size(), 7u);

    // Deleting the bracket and changing the first value leave a single condition.
    root->Delete(1);
    root->Rows(0)->AsCond()->SetValue(1, "Z");
    model.BuildQuery();
    EXPECT_EQ(model.QResult().WhereLines, (StringList { "(", "C.Company like 'Z%'", ")" }));

    // A failed build leaves no lines of an earlier one behind.
    Cond(*root, "CUSTOMER.Company", "EqualTo", "x")->SetOperat(nullptr);
    // The added row has no operation, so the build fails on row 2.
    EXPECT_EQ(BuildError(), "Row 2. has no operation");
    EXPECT_TRUE(model.QResult().WhereLines.empty());
}

} // namespace

namespace {

// Found by fuzzing: a result field named with a reserved word built
// "COUNT(O.SaleDate) as Order", which no engine reads.
TEST_F(BuildQueryTest, ResultFieldNamedWithAReservedWordIsRefused)
{
    model.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/fuzz/regressions/result_field_named_order.qry");
    // BuildQuery succeeds. The reserved name is refused only when GetSQL writes the Select list.
    model.BuildQuery();
    try {
        model.QResult().GetSQL();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid name of result field \"Order\"");
    }
}

} // namespace
