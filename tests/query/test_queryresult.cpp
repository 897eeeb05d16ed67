/*
 * Tests how a query result collects its tables and builds its SQL statement. The fixture loads the
 * demo structure and fills an empty result the way the build step does: first the main table, then
 * each further table through the link from a partner that is already listed. Result fields, where
 * lines, Group By and Order By are set directly on the result. GetSelectLine, GetFromLines and
 * GetSQL are then checked line by line, in both join styles. Error cases are checked by the
 * exception message they raise.
 */
#include "queryresultfixture.h"

#include <tessera/exceptions.h>
#include <gtest/gtest.h>
#include <tessera/queryresult.h>

namespace tessera {
namespace {

using testing::DemoField;
using testing::LoadDemoStructure;

// Given the demo structure and an empty query result, with helpers that add
// tables as the build step does (each joined to the table before it on its path).
class QueryResult : public ::testing::Test
{
protected:
    TDSTable *Table(const char *name) { return structure->FindTable(name); }

    void AddMain(const char *name) { result.RTables().AddTable(Table(name)); }

    // The link is taken from the partner's side, so the partner must already be in the result.
    // ASSERT_NE returns only from this helper. The calling test then goes on, with the failure
    // recorded.
    void Join(const char *from, const char *to)
    {
        TDSLink *link = Table(from)->FindLinkTo(Table(to)->Index);
        ASSERT_NE(link, nullptr);
        result.RTables().AddTable(Table(to), link);
    }

    void AddResultField(const char *fullName, const char *name, std::uint8_t sorting = 0)
    {
        // Inserting at Count appends the field. The formula "@1" stands for the single field added
        // next, so the select line shows that field's reference, e.g. C.Company.
        TResultField *field = result.RFields().Insert(result.RFields().Count());
        field->Formula = "@1";
        field->AddField(DemoField(*structure, fullName));
        field->SetName(name);
        field->Sorting = sorting;
    }

    // The worked example: Company ascending, SaleDate descending, one condition on
    // EmplLastName, as the build step leaves it.
    void WorkedExample()
    {
        AddResultField("CUSTOMER.Company", "Company", 1);
        AddResultField("ORDERS.SaleDate", "SaleDate", 2);
        AddMain("CUSTOMER");
        Join("CUSTOMER", "ORDERS");
        Join("ORDERS", "EMPLOYEE");
        // The user's conditions arrive already bracketed. GetSQL writes them after any link
        // conditions, which then end in "and".
        result.WhereLines = { "(", "E.LastName like 'S%'", ")" };
        result.OrderBy = "Company ASC, SaleDate DESC";
    }

    // Declared before result, so it is destroyed after it. The result's tables point into this
    // structure.
    std::unique_ptr<TOxDBStructure> structure = LoadDemoStructure();
    TQueryResult result;
};

TEST_F(QueryResult, TablesFollowThePartnerTheyJoin)
{
    AddMain("CUSTOMER");
    Join("CUSTOMER", "ORDERS");
    Join("ORDERS", "ITEMS");
    Join("ORDERS", "EMPLOYEE");
    std::vector<std::string> names;
    for (int i = 0; i < result.RTables().Count(); ++i)
        names.push_back(result.RTables().Items(i)->Table->TableName());
    // EMPLOYEE was joined after ITEMS but is listed before it. A table joined to a partner goes
    // straight after that partner, ahead of the partner's earlier joins.
    EXPECT_EQ(names, (std::vector<std::string> { "CUSTOMER", "ORDERS", "EMPLOYEE", "ITEMS" }));
    // Only the main table has no link.
    EXPECT_EQ(result.RTables().Items(0)->Link, nullptr);
    EXPECT_EQ(result.RTables().IndexOfTable(Table("ITEMS")), 3);
    EXPECT_EQ(result.RTables().IndexOfTable(Table("VENDORS")), -1);
    // The lookup by name ignores case, so "employee" finds EMPLOYEE. An unlisted name gives
    // nullptr.
    EXPECT_EQ(result.RTables().FindTable("employee")->Table, Table("EMPLOYEE"));
    EXPECT_EQ(result.RTables().FindTable("PARTS"), nullptr);
}

TEST_F(QueryResult, LinkWithoutItsPartnerListedIsRefused)
{
    AddMain("CUSTOMER");
    TDSLink *partsVendors = Table("PARTS")->FindLinkTo(Table("VENDORS")->Index);
    TDSLink *customerOrders = Table("CUSTOMER")->FindLinkTo(Table("ORDERS")->Index);
    const std::vector<std::pair<const char *, TDSLink *>> cases {
        { "VENDORS", partsVendors }, // partner PARTS not listed
        { "ITEMS", customerOrders }
    }; // link does not touch ITEMS
    for (const auto &[table, link] : cases) {
        try {
            result.RTables().AddTable(Table(table), link);
            ADD_FAILURE() << table;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Can't add result table: wrong link");
        }
        // A refused table leaves the list as it was, with only the main table.
        EXPECT_EQ(result.RTables().Count(), 1);
    }
}

TEST_F(QueryResult, WorkedExampleOldStyle)
{
    WorkedExample();
    // In the old style, inner links become comma-separated entries, and their conditions move into
    // Where. The outer CUSTOMER-ORDERS link is still written as LEFT JOIN.
    result.NewJoinsStyle = false;
    const StringList expected { "Select C.Company, O.SaleDate",
                                "From CUSTOMER C",
                                "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, ",
                                "     EMPLOYEE E",
                                "Where ",
                                "   E.EmpNo=O.EmpNo and",
                                "(",
                                "E.LastName like 'S%'",
                                ")",
                                "Order By Company ASC, SaleDate DESC" };
    EXPECT_EQ(result.GetSQL(), expected);
    EXPECT_TRUE(result.CommaJoins);
    // GetSQL keeps no lines from an earlier call, so repeating it gives the same statement.
    EXPECT_EQ(result.GetSQL(), expected) << "a second call gives the same lines";
}

TEST_F(QueryResult, WorkedExampleNewStyle)
{
    WorkedExample();
    const StringList expected { "Select C.Company, O.SaleDate",
                                "From CUSTOMER C",
                                "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo",
                                "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo",
                                "Where ",
                                "(",
                                "E.LastName like 'S%'",
                                ")",
                                "Order By Company ASC, SaleDate DESC" };
    // A new result uses the new style unless it is switched off.
    EXPECT_TRUE(result.NewJoinsStyle) << "new style after creation";
    EXPECT_EQ(result.GetSQL(), expected);
    EXPECT_FALSE(result.CommaJoins);
}

TEST_F(QueryResult, WorkedExampleVendorPathOldStyle)
{
    AddMain("CUSTOMER");
    Join("CUSTOMER", "ORDERS");
    Join("ORDERS", "ITEMS");
    Join("ITEMS", "PARTS");
    Join("PARTS", "VENDORS");
    result.WhereLines = { "(", "V.VendorName like 'A%'", ")" };
    result.NewJoinsStyle = false;
    // Each inner link adds its condition in Where, in table order. Each one ends in "and" here
    // because the user's conditions follow.
    EXPECT_EQ(result.GetSQL(),
              (StringList { "Select *", "From CUSTOMER C",
                            "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, ", "     ITEMS I, ",
                            "     PARTS P, ", "     VENDORS V", "Where ",
                            "   I.OrderNo=O.OrderNo and", "   I.PartNo=P.PartNo and",
                            "   P.VendorNo=V.VendorNo and", "(", "V.VendorName like 'A%'", ")" }));
}

struct StatementCase
{
    const char *Name;
    bool NewStyle;
    // An empty first string marks the main table. Every later pair is partner and joined table.
    std::vector<std::pair<const char *, const char *>> Joins; // main table first: {"", name}
    StringList WhereLines;
    StringList Expected;
};

class QueryResultStatement : public QueryResult, public ::testing::WithParamInterface<StatementCase>
{
};

TEST_P(QueryResultStatement, AssemblesTheLines)
{
    const StatementCase &c = GetParam();
    for (const auto &[from, to] : c.Joins) {
        if (*from == '\0')
            AddMain(to);
        else
            Join(from, to);
    }
    result.NewJoinsStyle = c.NewStyle;
    result.WhereLines = c.WhereLines;
    EXPECT_EQ(result.GetSQL(), c.Expected);
}

// In the two cases on an outer join, the old style keeps a comma only while an outer join's
// partner lies in the same comma entry. In "reaching_before_a_comma", CUSTOMER's LEFT JOIN needs O
// across EMPLOYEE, so EMPLOYEE is written as INNER JOIN instead of after a comma. In
// "within_its_comma_entry", O is the entry just before the LEFT JOIN, so the comma stays and
// E.EmpNo=O.EmpNo moves to Where. Without conditions, the last link condition has no trailing
// "and". The new style writes no Where at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryResultStatement,
    ::testing::Values(StatementCase { "main_table_alone",
                                      false,
                                      { { "", "CUSTOMER" } },
                                      {},
                                      { "Select *", "From CUSTOMER C" } },
                      StatementCase { "old_style_outer_links_only",
                                      false,
                                      { { "", "CUSTOMER" }, { "CUSTOMER", "ORDERS" } },
                                      {},
                                      { "Select *", "From CUSTOMER C",
                                        "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo" } },
                      StatementCase {
                          "old_style_inner_links_without_conditions",
                          false,
                          { { "", "ORDERS" }, { "ORDERS", "EMPLOYEE" }, { "ORDERS", "ITEMS" } },
                          {},
                          { "Select *", "From ORDERS O, ", "     ITEMS I, ", "     EMPLOYEE E",
                            "Where ", "   I.OrderNo=O.OrderNo and", "   E.EmpNo=O.EmpNo" } },
                      StatementCase { "new_style_without_conditions_has_no_where",
                                      true,
                                      { { "", "ORDERS" }, { "ORDERS", "EMPLOYEE" } },
                                      {},
                                      { "Select *", "From ORDERS O",
                                        "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo" } },
                      // A JOIN sees only the tables since the last comma.
                      StatementCase { "old_style_outer_join_reaching_before_a_comma",
                                      false,
                                      { { "", "ORDERS" }, { "ORDERS", "CUSTOMER" }, { "ORDERS", "EMPLOYEE" } },
                                      {},
                                      { "Select *", "From ORDERS O",
                                        "     INNER JOIN EMPLOYEE E ON E.EmpNo=O.EmpNo",
                                        "     LEFT JOIN CUSTOMER C ON C.CustNo=O.CustNo" } },
                      StatementCase { "old_style_outer_join_within_its_comma_entry",
                                      false,
                                      { { "", "EMPLOYEE" }, { "EMPLOYEE", "ORDERS" }, { "ORDERS", "CUSTOMER" } },
                                      {},
                                      { "Select *", "From EMPLOYEE E, ", "     ORDERS O",
                                        "     LEFT JOIN CUSTOMER C ON C.CustNo=O.CustNo", "Where ",
                                        "   E.EmpNo=O.EmpNo" } },
                      StatementCase { "old_style_outer_link_with_conditions",
                                      false,
                                      { { "", "CUSTOMER" }, { "CUSTOMER", "ORDERS" } },
                                      { "(", "O.Terms = 'COD'", ")" },
                                      { "Select *", "From CUSTOMER C",
                                        "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo", "Where ",
                                        "(", "O.Terms = 'COD'", ")" } }),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(QueryResult, OneResultFieldHasNoSeparator)
{
    AddMain("CUSTOMER");
    AddResultField("CUSTOMER.Company", "Firm");
    // The name differs from the column, so an alias is written. With a single field, no comma
    // follows it.
    EXPECT_EQ(result.GetSelectLine(), "Select C.Company as Firm");
}

TEST_F(QueryResult, GroupByAndOrderByLinesComeLast)
{
    AddMain("CUSTOMER");
    AddResultField("CUSTOMER.Company", "Company", 1);
    // Inserting at 1 puts the count after the Company field.
    TResultField *count = result.RFields().Insert(1);
    count->Formula = "COUNT(@1)";
    count->AddField(DemoField(*structure, "CUSTOMER.Company"));
    count->SetName("Customers");
    result.GroupBy = "C.Company";
    result.OrderBy = "Company ASC";
    // Company equals its column name, so it gets no alias. "@1" inside COUNT is replaced by
    // C.Company, and Customers gets an alias.
    EXPECT_EQ(result.GetSQL(),
              (StringList { "Select C.Company, COUNT(C.Company) as Customers", "From CUSTOMER C",
                            "Group By C.Company", "Order By Company ASC" }));
}

TEST_F(QueryResult, NonAsciiNamesAreRenamedByPositionOnlyWhenAsked)
{
    AddMain("CUSTOMER");
    AddResultField("CUSTOMER.Company", "Company");
    AddResultField("CUSTOMER.Company", "Straße");
    // By default a non-ASCII name is kept as given.
    EXPECT_EQ(result.GetSelectLine(), "Select C.Company, C.Company as Straße");

    result.AsciiRFields = true;
    // With AsciiRFields set, a non-ASCII name becomes C followed by the field's 1-based position:
    // the second field gives C2. The ASCII name Company is left alone.
    EXPECT_EQ(result.GetSelectLine(), "Select C.Company, C.Company as C2");
    EXPECT_EQ(result.RFields().Items(1)->Name(), "C2") << "the new name stays";
    EXPECT_EQ(result.RFields().Items(0)->Name(), "Company");
}

TEST_F(QueryResult, TableReferenceUsesQuotesAndOmitsAnAliasEqualToTheName)
{
    // An alias equal to the table name is left out, so VENDORS is written bare. A quoted table
    // name is wrapped in double quotes.
    Table("VENDORS")->Alias = "VENDORS";
    Table("PARTS")->Quoted = true;
    AddMain("PARTS");
    Join("PARTS", "VENDORS");
    EXPECT_EQ(result.GetFromLines(),
              (StringList { "From \"PARTS\" P",
                            "     INNER JOIN VENDORS ON P.VendorNo=VENDORS.VendorNo" }));
}

TEST_F(QueryResult, MySqlDialectQuotesTableNamesWithBackTicks)
{
    Table("PARTS")->Quoted = true;
    // The MySql dialect quotes with backticks. In the old style, the inner PARTS link puts PARTS
    // after a comma.
    result.SetDialect(SqlDialect::MySql());
    AddMain("VENDORS");
    Join("VENDORS", "PARTS");
    result.NewJoinsStyle = false;
    EXPECT_EQ(result.GetFromLines(), (StringList { "From VENDORS V, ", "     `PARTS` P" }));
}

TEST_F(QueryResult, AddLinkConditionsReportsWhetherItAddedAny)
{
    AddMain("CUSTOMER");
    Join("CUSTOMER", "ORDERS");
    StringList lines { "Where " };
    // An outer link has no condition here. The lines stay untouched and false is returned.
    EXPECT_FALSE(result.AddLinkConditions(lines));
    EXPECT_EQ(lines, StringList { "Where " });
    Join("ORDERS", "ITEMS");
    EXPECT_TRUE(result.AddLinkConditions(lines));
    // An added condition carries no trailing "and".
    EXPECT_EQ(lines, (StringList { "Where ", "   I.OrderNo=O.OrderNo" }));
}

TEST_F(QueryResult, StatementWithoutMainTableIsRefused)
{
    try {
        // Without a main table, GetSQL throws before writing any line.
        result.GetSQL();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Main table must be set");
    }
}

TEST_F(QueryResult, BadFormulaOrNameStopsTheStatement)
{
    AddMain("CUSTOMER");
    AddResultField("CUSTOMER.Company", "Company");
    TResultField &field = *result.RFields().Items(0);
    // A formula that carries a second statement is refused. So is a name holding comment markers,
    // and the message quotes that name.
    field.Formula = "@1; DELETE FROM CUSTOMER";
    EXPECT_THROW(result.GetSQL(), Exception);
    field.Formula = "@1";
    field.SetName("x/**/FROM/**/CUSTOMER;DELETE");
    try {
        result.GetSQL();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid name of result field \"x/**/FROM/**/CUSTOMER;DELETE\"");
    }
}

TEST_F(QueryResult, UnknownLinkTypeIsAnErrorNotAJoinWord)
{
    AddMain("CUSTOMER");
    Join("CUSTOMER", "ORDERS");
    // The link object belongs to this test's own structure, which is loaded fresh for each test.
    // Type 7 matches no join word, so GetFromLines throws and names the linked tables and the
    // type.
    result.RTables().Items(1)->Link->LinkType = 7;
    try {
        result.GetFromLines();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Link CUSTOMER-ORDERS has the unknown link type 7");
    }
}

} // namespace
} // namespace tessera
