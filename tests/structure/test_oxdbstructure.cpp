// The structure model: built-in catalogue, indexed accessors, lookups, and
// what adding and deleting tables, fields, links and operations does.
#include <tessera/dsfieldlist.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include "structuretestdata.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tessera;
using tessera::testing::LoadDemo;
using tessera::testing::TableNames;

namespace {

// Runs the action and gives the message of the expected exception type. Another exception type, or
// no exception at all, gives a marker text, so a row that fails the wrong way shows as a plain
// string mismatch.
template<typename ExceptionType> std::string MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ExceptionType &e) {
        return e.Message();
    } catch (...) {
        return "<other exception>";
    }
    return "<no exception>";
}

// Joins with commas the names of the operations that the field's entries point to, in the field's
// own order.
std::string OperatNames(const TDSField &field)
{
    std::string names;
    for (int i = 0; i < field.OperatCount(); ++i)
        names += (i ? "," : "") + field.Operat(i)->Name;
    return names;
}

// Stands in for the database layer. It remembers the last request as database/table/field, refuses
// the field named Missing, and gives type 1 and size 30 for any other field, which the AddField
// test reads back.
class FakeAccessor : public TableAccessor
{
public:
    ColumnInfo FieldInfo(const std::string &databaseName, const std::string &tableName,
                         const std::string &fieldName) override
    {
        Asked = databaseName + "/" + tableName + "/" + fieldName;
        if (fieldName == "Missing")
            throw Exception("Field 'Missing' not found");
        return { 1, 30 };
    }
    std::string Asked;
};

} // namespace

TEST(Structure, NewStructureHoldsTheBuiltInCatalogueOnly)
{
    TOxDBStructure structure;
    // A new structure already holds 13 operations, the last of them Between with "and" between its
    // values, but no tables, fields or links.
    EXPECT_EQ(structure.OperationCount(), 13);
    EXPECT_EQ(structure.TableCount(), 0);
    EXPECT_EQ(structure.FieldCount(), 0);
    EXPECT_EQ(structure.LinkCount(), 0);
    EXPECT_EQ(structure.Version, 1.2);
    EXPECT_TRUE(structure.StoreStruct);
    EXPECT_EQ(structure.DefaultMainTable, nullptr);
    EXPECT_EQ(structure.Operations(12)->Name, "Between");
    EXPECT_EQ(structure.Operations(12)->ValFormat, "and");
}

TEST(Structure, BuiltInCatalogueIsTheDemoCatalogue)
{
    // The demo file holds the catalogue written out by hand; a new structure
    // must write exactly the same [Operations] and operation sections.
    const auto demo = LoadDemo();
    TOxDBStructure fresh;
    StringList demoLines;
    StringList freshLines;
    demo->WriteStruct(demoLines);
    fresh.WriteStruct(freshLines);
    ASSERT_GT(freshLines.size(), 96u);
    const StringList demoOperations(demoLines.begin() + 4, demoLines.begin() + 96);
    const StringList freshOperations(freshLines.begin() + 4, freshLines.begin() + 96);
    EXPECT_EQ(freshOperations, demoOperations);
    // With no tables, the catalogue is followed by a one-space line and then at once by the tables
    // header.
    EXPECT_EQ(freshLines[96], " ");
    EXPECT_EQ(freshLines[97], "[Tables]");
}

TEST(Structure, BadPositionsRaiseTheModelsMessages)
{
    const auto demo = LoadDemo();
    TOxDBStructure empty;
    // PaymentMethod holds two operation entries, so position 2 is just past its end.
    TDSField *field = demo->FindField(TDSNameKind::nkFullName, "ORDERS.PaymentMethod");
    ASSERT_NE(field, nullptr);
    // The demo has six tables and five links. A freshly loaded demo's path is empty, so path
    // position 0 is already out of range.
    struct Row
    {
        const char *name;
        std::function<void()> action;
        const char *message;
    } rows[] = {
        { "operation_past_end", [&] { empty.Operations(13); }, "Invalid operation index13" },
        { "field_of_empty", [&] { empty.Fields(0); }, "Invalid field index 0" },
        { "negative_table", [&] { demo->Tables(-1); }, "Invalid table index -1" },
        { "structure_link", [&] { demo->Links(5); }, "Invalid link index 5" },
        { "table_link", [&] { demo->Tables(3)->Links(3); }, "Invalid link index 3" },
        { "field_operat", [&] { field->Operat(2); }, "Invalid operator index2" },
        { "path_table", [&] { demo->Path().Tables(0); }, "Invalid table index0" },
        { "path_add_table", [&] { demo->Path().AddTable(6); }, "Invalid table index 6" },
        { "unknown_operator", [&] { field->AddOperat("equalto"); }, "Operator not found equalto" },
        { "link_first_table", [&] { demo->AddLink("NOWHERE", "GHOST", "a", "b", 0); },
          "No such table NOWHERE" },
        { "link_second_table", [&] { demo->AddLink("customer", "GHOST", "a", "b", 0); },
          "No such table GHOST" },
    };
    // The text written before and after the rows shows that none of the refused calls changed the
    // structure. AddOperat matches names exactly, so "equalto" is refused, while AddLink finds
    // "customer" regardless of case and reports GHOST.
    const std::string before = tessera::testing::WrittenText(*demo);
    for (const Row &row : rows)
        EXPECT_EQ(MessageOf<EDBSError>(row.action), row.message) << row.name;
    EXPECT_EQ(tessera::testing::WrittenText(*demo), before);

    // A position stored in Operats that no longer names an operation.
    field->Operats.push_back(40);
    // The message is the same as for a position past the end of the list, so a caller sees the two
    // cases alike.
    EXPECT_EQ(MessageOf<EDBSError>([&] { field->Operat(2); }), "Invalid operator index2");
}

TEST(Structure, BadPositionsOfPlainListsRaiseListErrors)
{
    const auto demo = LoadDemo();
    TDSField *field = demo->Fields(0);
    TDSFieldList list;
    list.Add(field);
    // Deleting and moving by position go through plain lists, which raise EListError with the
    // position in brackets rather than the model's own messages. The demo has eleven fields, so 11
    // is past the end.
    struct Row
    {
        const char *name;
        std::function<void()> action;
        const char *message;
    } rows[] = {
        { "delete_table", [&] { demo->DeleteTable(6); }, "List index out of bounds (6)" },
        { "delete_field", [&] { demo->DeleteField(-1); }, "List index out of bounds (-1)" },
        { "delete_operation", [&] { demo->DeleteOperation(13); }, "List index out of bounds (13)" },
        { "delete_link", [&] { demo->DeleteLink(5); }, "List index out of bounds (5)" },
        { "table_delete_link", [&] { demo->Tables(4)->DeleteLink(1); },
          "List index out of bounds (1)" },
        { "move_field_from", [&] { demo->MoveField(11, 0); }, "List index out of bounds (11)" },
        { "move_field_to", [&] { demo->MoveField(0, 11); }, "List index out of bounds (11)" },
        { "delete_operat", [&] { field->DeleteOperat(6); }, "List index out of bounds (6)" },
        { "move_operat", [&] { field->MoveOperat(0, 6); }, "List index out of bounds (6)" },
        { "move_operat_to_negative", [&] { field->MoveOperat(0, -1); },
          "List index out of bounds (-1)" },
        { "move_operat_from_past_end", [&] { field->MoveOperat(6, 0); },
          "List index out of bounds (6)" },
        { "move_operat_from_negative", [&] { field->MoveOperat(-1, 0); },
          "List index out of bounds (-1)" },
        { "field_list", [&] { list.Items(1); }, "List index out of bounds (1)" },
        { "field_list_negative", [&] { list.Items(-1); }, "List index out of bounds (-1)" },
    };
    const std::string before = tessera::testing::WrittenText(*demo);
    for (const Row &row : rows)
        EXPECT_EQ(MessageOf<EListError>(row.action), row.message) << row.name;
    EXPECT_EQ(tessera::testing::WrittenText(*demo), before);
    // The failed reads leave the plain list holding its one field.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), field);
}

TEST(Structure, LookupsIgnoreLetterCaseButAddOperatDoesNot)
{
    const auto demo = LoadDemo();
    // Table and operation names are matched whole but regardless of case, so the prefixes CUST and
    // Equal find nothing.
    EXPECT_EQ(demo->FindTable("customer"), demo->Tables(0));
    EXPECT_EQ(demo->FindTable("CUST"), nullptr);
    EXPECT_EQ(demo->FindOperation("equalto"), demo->Operations(0));
    EXPECT_EQ(demo->FindOperation("Equal"), nullptr);
    EXPECT_EQ(demo->IndexOfOperation(demo->Operations(7)), 7);
    EXPECT_EQ(demo->IndexOfOperation(demo->Operations(0)), 0);
    // An operation that was never added to this structure has no position in it, so the result is
    // -1.
    const TDSOperat foreign;
    EXPECT_EQ(demo->IndexOfOperation(&foreign), -1);
    EXPECT_EQ(demo->FindField(TDSNameKind::nkFieldName, "lastname"), demo->Fields(0));
    EXPECT_EQ(demo->FindField(TDSNameKind::nkDisplayName, "EMPLFIRSTNAME"), demo->Fields(1));
    EXPECT_EQ(demo->FindField(TDSNameKind::nkFullName, "orders.shipdate"), demo->Fields(6));
    // The alias kind matches p.cost through the table's alias, while the full name kind needs the
    // table name, so P.Cost is not found as a full name.
    EXPECT_EQ(demo->FindField(TDSNameKind::nkAliasName, "p.cost"), demo->Fields(9));
    EXPECT_EQ(demo->FindField(TDSNameKind::nkFullName, "P.Cost"), nullptr);
    // The filtered kinds pass over PARTS.Description and ORDERS.Terms, which
    // have no operations, and go on to the fields after them.
    EXPECT_EQ(demo->FindField(TDSNameKind::nkFilterFullName, "orders.shipdate"), demo->Fields(6));
    EXPECT_EQ(demo->FindField(TDSNameKind::nkFilterDisplayName, "paymentmethod"), demo->Fields(8));
    // A filtered kind skips a field without operations even when its name matches exactly, and the
    // plain kind still finds it.
    EXPECT_EQ(demo->FindField(TDSNameKind::nkFilterFullName, "PARTS.Description"), nullptr);
    EXPECT_EQ(demo->FindField(TDSNameKind::nkFullName, "PARTS.Description"), demo->Fields(5));
    TDSField *company = demo->Fields(4);
    const int before = company->OperatCount();
    // Unlike the lookups, AddOperat wants the exact spelling. A refused name adds nothing, and an
    // accepted one is appended at the old count.
    EXPECT_THROW(company->AddOperat("equalto"), EDBSError);
    EXPECT_EQ(company->OperatCount(), before);
    EXPECT_EQ(company->AddOperat("IsNull"), before);
    EXPECT_EQ(company->Operat(before)->Name, "IsNull");
}

TEST(Structure, NameListsOfTheDemo)
{
    const auto demo = LoadDemo();
    StringList names = { "stale" };
    // Each call replaces the list's content, so "stale" is gone and the same list serves for every
    // kind. The filtered kinds give seven of the eleven fields.
    demo->GetFieldNames(TDSNameKind::nkFilterDisplayName, names);
    EXPECT_EQ(JoinList(names),
              "EmplLastName,EmplFirstName,SaleDate,VendorName,Company,ShipDate,"
              "PaymentMethod");
    demo->GetFieldNames(TDSNameKind::nkFilterFullName, names);
    EXPECT_EQ(JoinList(names),
              "EMPLOYEE.LastName,EMPLOYEE.FirstName,ORDERS.SaleDate,"
              "VENDORS.VendorName,CUSTOMER.Company,ORDERS.ShipDate,"
              "ORDERS.PaymentMethod");
    demo->GetFieldNames(TDSNameKind::nkDisplayName, names);
    EXPECT_EQ(names.size(), 11u);
    demo->GetFieldNames(TDSNameKind::nkAliasName, names);
    EXPECT_EQ(names.front(), "E.LastName");
    EXPECT_EQ(names.back(), "P.ListPrice");
    demo->GetFieldNames(TDSNameKind::nkFieldName, names);
    EXPECT_EQ(names[5], "Description");
    demo->GetTableNames(names);
    EXPECT_EQ(JoinList(names), "CUSTOMER,EMPLOYEE,ITEMS,ORDERS,VENDORS,PARTS");
    demo->GetOperationNames(names);
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(names[4], "GreaterThan");
}

TEST(Structure, DeleteTableTakesItsFieldsAndEveryLinkTouchingIt)
{
    const auto demo = LoadDemo();
    demo->DeleteTable(3); // ORDERS: only the second table of three links
    StringList names;
    demo->GetTableNames(names);
    EXPECT_EQ(JoinList(names), "CUSTOMER,EMPLOYEE,ITEMS,VENDORS,PARTS");
    // Tables after the deleted one move down, and their Index follows the new position.
    for (int i = 0; i < demo->TableCount(); ++i)
        EXPECT_EQ(demo->Tables(i)->Index, i);
    demo->GetFieldNames(TDSNameKind::nkFullName, names);
    EXPECT_EQ(JoinList(names),
              "EMPLOYEE.LastName,EMPLOYEE.FirstName,VENDORS.VendorName,"
              "CUSTOMER.Company,PARTS.Description,PARTS.Cost,PARTS.ListPrice");
    // Of the five links, only the two not touching ORDERS remain, and the tables' own lists lose
    // the others too. CUSTOMER keeps none, and ITEMS keeps its link to PARTS.
    ASSERT_EQ(demo->LinkCount(), 2);
    EXPECT_EQ(demo->Links(0)->JoinText(), "I.PartNo=P.PartNo");
    EXPECT_EQ(demo->Links(1)->JoinText(), "P.VendorNo=V.VendorNo");
    EXPECT_EQ(demo->FindTable("CUSTOMER")->LinkCount(), 0);
    EXPECT_EQ(demo->FindTable("ITEMS")->LinkCount(), 1);
    // The default main table is held by pointer, so the renumbering leaves it on CUSTOMER.
    EXPECT_EQ(demo->DefaultMainTable, demo->FindTable("CUSTOMER"));
    // The links left still find their tables by the new positions.
    EXPECT_EQ(TableNames(demo->FindPath("ITEMS", "VENDORS").TableList()), "ITEMS PARTS VENDORS");
}

TEST(Structure, DeletingTheDefaultMainTableLeavesNone)
{
    const auto demo = LoadDemo();
    // This search puts CUSTOMER on the path, so deleting that table must also clear the path.
    demo->FindPath("CUSTOMER", "ORDERS");
    demo->DeleteTable(0);
    EXPECT_EQ(demo->DefaultMainTable, nullptr);
    // The path held the deleted table; it must not keep a dangling reference.
    EXPECT_EQ(demo->Path().Count(), 0);
    // With no default main table, the written entry has an empty value, and the lines end with
    // carriage return and line feed.
    EXPECT_EQ(tessera::testing::WrittenText(*demo).find("DefaultMainTable=\r\n")
                  != std::string::npos,
              true);
}

TEST(Structure, DeleteOperationKeepsEveryOperatNamingTheSameOperation)
{
    const auto demo = LoadDemo();
    TDSField *saleDate = demo->FindField(TDSNameKind::nkFullName, "ORDERS.SaleDate");
    TDSField *company = demo->FindField(TDSNameKind::nkFullName, "CUSTOMER.Company");
    // Entries pointing past the deleted operation move down with it, so each remaining entry names
    // the same operation as before. SaleDate's entry for LessThan itself goes, and Company, which
    // never had one, is unchanged.
    demo->DeleteOperation(2); // LessThan
    EXPECT_EQ(demo->OperationCount(), 12);
    EXPECT_EQ(OperatNames(*saleDate),
              "EqualTo,NotEqual,LessOrEqual,GreaterThan,GreaterOrEqual,Between");
    EXPECT_EQ(OperatNames(*company),
              "EqualTo,NotEqual,StartingWith,NotStartingWith,Contains,NotContains");
    demo->DeleteOperation(0); // EqualTo, the first entry of most fields
    EXPECT_EQ(OperatNames(*company), "NotEqual,StartingWith,NotStartingWith,Contains,NotContains");
    // The written text reads back, so every entry is still a valid operation.
    TOxDBStructure copy;
    StringList lines;
    demo->WriteStruct(lines);
    copy.ReadStruct(lines);
    // Reading the written text into a fresh structure and writing it again gives the same text.
    EXPECT_EQ(tessera::testing::WrittenText(copy), tessera::testing::WrittenText(*demo));
}

TEST(Structure, FieldOperatsMoveAndDelete)
{
    const auto demo = LoadDemo();
    TDSField *payment = demo->FindField(TDSNameKind::nkFullName, "ORDERS.PaymentMethod");
    // The new entry lands at position 2, and moving it to 0 shifts the other two up by one.
    payment->AddOperat("InList");
    payment->MoveOperat(2, 0);
    EXPECT_EQ(OperatNames(*payment), "InList,EqualTo,NotEqual");
    payment->DeleteOperat(1);
    EXPECT_EQ(OperatNames(*payment), "InList,NotEqual");
    payment->AddOperat("InList"); // the same operation may stand twice
    EXPECT_EQ(OperatNames(*payment), "InList,NotEqual,InList");
}

TEST(Structure, MoveFieldReordersFields)
{
    const auto demo = LoadDemo();
    TDSField *cost = demo->Fields(9);
    // Moving takes the field out and puts it in at the target, so the others shift. With eleven
    // fields, 10 is the last place.
    demo->MoveField(9, 0);
    EXPECT_EQ(demo->Fields(0), cost);
    EXPECT_EQ(demo->Fields(1)->FieldName, "LastName");
    demo->MoveField(0, 10);
    EXPECT_EQ(demo->Fields(10), cost);
    EXPECT_EQ(demo->Fields(9)->FieldName, "ListPrice");
}

TEST(Structure, SetEditTypeKeepsOrReplacesTheEditor)
{
    const auto demo = LoadDemo();
    TDSField *payment = demo->FindField(TDSNameKind::nkFullName, "ORDERS.PaymentMethod");
    TDSListEditor *list = payment->ListEditor();
    ASSERT_NE(list, nullptr);
    list->DefValue = "Visa";
    // Setting the type the field already has keeps the same list editor object, with its items and
    // default value.
    payment->SetEditType(etList);
    EXPECT_EQ(payment->ListEditor(), list);
    EXPECT_EQ(list->Items.size(), 7u);
    EXPECT_EQ(list->DefValue, "Visa");
    // Another type replaces the editor. Going back to a list then gives a new, empty list editor,
    // and the old items are gone.
    payment->SetEditType(etCustom);
    EXPECT_EQ(payment->ListEditor(), nullptr);
    EXPECT_NE(dynamic_cast<TDSCustomEditor *>(&payment->Editor()), nullptr);
    payment->SetEditType(etList);
    ASSERT_NE(payment->ListEditor(), nullptr);
    EXPECT_TRUE(payment->ListEditor()->Items.empty());
    EXPECT_TRUE(payment->ListEditor()->DefValue.empty());
    payment->SetEditType(7); // no editor of its own: free text, number kept
    EXPECT_EQ(payment->EditType(), 7);
    EXPECT_NE(dynamic_cast<TDSTextEditor *>(&payment->Editor()), nullptr);
}

TEST(Structure, TextsOfTablesLinksAndOperations)
{
    TOxDBStructure structure;
    structure.AddTable("CUSTOMER", "Customers");
    structure.AddTable("COUNTRY.DB", "Countries");
    TDSTable *customer = structure.Tables(0);
    TDSTable *country = structure.Tables(1);
    // A table's alias starts as its name, and FromText writes the alias only when it differs from
    // the name.
    EXPECT_EQ(customer->Alias, "CUSTOMER");
    EXPECT_EQ(customer->FromText(), "CUSTOMER");
    customer->Alias = "C";
    EXPECT_EQ(customer->FromText(), "CUSTOMER C");
    customer->Quoted = true;
    // Quoted puts double quotes around the table name, not around the alias.
    EXPECT_EQ(customer->FromText(), "\"CUSTOMER\" C");
    country->Quoted = true;
    EXPECT_EQ(country->FromText(), "\"COUNTRY.DB\"");
    country->Alias = "country.db"; // the comparison is exact
    EXPECT_EQ(country->FromText(), "\"COUNTRY.DB\" country.db");
    // Renaming a table keeps an alias that was set. The link below then finds CUST through the
    // lower-case name cust.
    customer->SetTableName("CUST");
    EXPECT_EQ(customer->Alias, "C"); // an alias that is set stays

    structure.AddLink("cust", "COUNTRY.DB", "Country", "Name", ltFull);
    EXPECT_EQ(structure.Links(0)->Table1, customer);
    // JoinText writes each side as the table's alias, a dot and the field name.
    EXPECT_EQ(structure.Links(0)->JoinText(), "C.Country=country.db.Name");

    struct Row
    {
        const char *sql;
        int count;
    } rows[] = {
        { "@f = '@1'", 1 }, { "@f between '@1' and '@2'", 2 }, { "@f is null", 0 }, { "", -1 }
    };
    // ValueCount gives the number of value placeholders: 0 for a template with none, and -1 for an
    // empty template.
    for (const Row &row : rows) {
        TDSOperat operat;
        operat.SQLName = row.sql;
        EXPECT_EQ(operat.ValueCount(), row.count) << row.sql;
    }
}

// A template may hold the field and its own values only: a parameter token
// of any engine, two values side by side and a value run into quoted text or
// a word would be read otherwise in the literal and the placeholder form.
TEST(Structure, OperationTemplateRefusesWhatTheEngineReadsAsAParameter)
{
    // Each row's fault is a phrase the message must contain. numberField is the extra prefix for
    // rows where only the form without quotes fails.
    const std::string parameter = "which the database would read as a parameter";
    const std::string sideBySide = "writes two values side by side";
    const std::string beside = "writes a value right beside quoted text";
    const std::string against = "writes a value right against other text";
    const std::string numeric = "on a number field, where it loses its quotes, ";
    struct Row
    {
        const char *sql;
        std::string fault; // "" = accepted
        std::string numberField = {}; // set when only the number field's form fails
    } rows[] = {
        // The sample's templates and the forms the builder's tests use.
        { "@f = '@1'", "" }, { "@f >'@1'", "" }, { "@f in (@1)", "" }, { "@f is null", "" },
        { "not(@f like '%@1%')", "" }, { "@f between '@1' and '@2'", "" },
        { "date(@f) = date('@1')", "" }, { "cast(@f as date) = cast('@1' as date)", "" },
        { "@f-@1 > 0", "" }, { "@f = '@2-@1'", "" }, { "@f > -'@1.0'", "" },
        { "@f = \"@1\"", "" }, { "@f like '@f@1'", "" }, { "(@1) = @f", "" },
        { "@f = '@1' -- ? :x @9", "" }, { "@f like 'a?b :c $1 @x%@1'", "" },
        { "@f::text like '@1%'", "" }, { "@f @> '@1' or @f <@ '@1' or @f @@ '@1'", "" },
        { "@f = '@1' or my$col = 1", "" }, { "@foo = @1", "" }, { "@f = @1 || '!'", "" },
        { "@f = /* c */ @1", "" },
        // Parameter tokens of one engine or another.
        { "@f = ?", parameter }, { "@f = ?1", parameter }, { "@f = :name", parameter },
        { "@f = $1", parameter }, { "@f = $name", parameter }, { "@f = @name", parameter },
        { "@f = @F", parameter }, { "@f = #x", parameter }, { "@f = @'x'", parameter },
        { "@f = @2", parameter }, { "@f = @0", parameter },
        { "@f = @@x", parameter },
        // Values into each other, into a literal, into a word.
        { "@f = @1@2", sideBySide }, { "@f = @1 /* */ @2", sideBySide },
        { "@f = @1'!'", beside }, { "@f = '!'@1", beside }, { "@f = @1 '!'", beside },
        { "@f = \"x\" @1", beside }, { "@f = E@1", against }, { "@f = N@1", against },
        { "@f = @1x", against }, { "@f = @@1", against },
        // Only the number field's form, without the quotes, fails.
        { "@f = '@1@2'", sideBySide, numeric }, { "@f = '@1 @2'", sideBySide, numeric },
        { "@f = '@1' or '@10' = 1", parameter, numeric }, { "@f like '%?%'", parameter, numeric },
        { "@f = 'a?b :c $1 @x'", parameter, numeric },
    };
    for (const Row &row : rows) {
        // SCOPED_TRACE adds the template to every failure reported inside this pass of the loop.
        SCOPED_TRACE(row.sql);
        TDSOperat operat;
        operat.Name = "Odd";
        operat.SQLName = row.sql;
        const std::string problem = operat.TemplateProblem();
        if (row.fault.empty()) {
            EXPECT_EQ(problem, "");
            continue;
        }
        // rfind from position 0 can only match at the start, so this checks that the message
        // begins with the operation's name and, for number-field rows, with that qualifier.
        EXPECT_EQ(problem.rfind("The SQL template of operation \"Odd\" " + row.numberField, 0), 0u)
            << problem;
        EXPECT_NE(problem.find(row.fault), std::string::npos) << problem;
    }
    // The messages name what is refused.
    TDSOperat operat;
    operat.Name = "Two";
    operat.SQLName = "@f = '@1  @2'";
    // On the number field the quotes are dropped, so @1 and @2 meet with only spaces between them.
    // The message quotes that stretch as it stands.
    EXPECT_EQ(operat.TemplateProblem(),
              "The SQL template of operation \"Two\" on a number field, where it loses its "
              "quotes, writes two values side by side (@1  @2): the database would read them as "
              "one");
    operat.Name = "Is named";
    operat.SQLName = "@f = :who";
    // The message quotes the token as written and states which placeholders a template may hold.
    EXPECT_EQ(operat.TemplateProblem(),
              "The SQL template of operation \"Is named\" holds :who, which the database would "
              "read as a parameter: values are @1, @2 and so on up to the operation's number of "
              "values, the field is @f");
}

TEST(Structure, LinksStandInThreeListsAndLeaveAllOfThem)
{
    TOxDBStructure structure;
    for (const char *name : { "A", "B", "C" })
        structure.AddTable(name, name);
    structure.AddLink("A", "B", "x", "x", 0);
    structure.AddLink("C", "A", "y", "y", 0);
    structure.AddLink("B", "B", "parent", "id", 0); // a table linked to itself
    TDSTable *a = structure.Tables(0);
    TDSTable *b = structure.Tables(1);
    EXPECT_EQ(a->LinkCount(), 2);
    EXPECT_EQ(b->LinkCount(), 3); // the link to itself stands twice
    // FindLinkTo searches the table's own list and finds a link whichever side the other table
    // stands on. Here A is the second table of C's link.
    EXPECT_EQ(a->FindLinkTo(2), structure.Links(1));
    EXPECT_EQ(a->FindLinkTo(1), structure.Links(0));
    // C's only link goes to A, so it has none to B.
    EXPECT_EQ(structure.Tables(2)->FindLinkTo(1), nullptr);

    // Deleting one entry of the self link removes both of B's entries and the structure's entry.
    b->DeleteLink(1); // the link to itself
    EXPECT_EQ(b->LinkCount(), 1);
    EXPECT_EQ(structure.LinkCount(), 2);
    // Deleting through A also removes the link from B's list and from the structure's list.
    a->DeleteLink(0);
    EXPECT_EQ(b->LinkCount(), 0);
    EXPECT_EQ(structure.LinkCount(), 1);
    // Deleting through the structure empties the lists of both tables.
    structure.DeleteLink(0);
    EXPECT_EQ(a->LinkCount(), 0);
    EXPECT_EQ(structure.Tables(2)->LinkCount(), 0);
    EXPECT_EQ(structure.LinkCount(), 0);
}

TEST(Structure, AddFieldAsksTheTableAccessor)
{
    auto accessor = std::make_unique<FakeAccessor>();
    // The pointer is taken before the accessor is moved into the structure, so the test can still
    // read what was asked.
    FakeAccessor *fake = accessor.get();
    TOxDBStructure structure(std::move(accessor));
    structure.SetDatabaseName("DBDEMOS");
    structure.AddTable("CUSTOMER", "CUSTOMER");
    // AddField gives the new field's position and asks the accessor with the database, table and
    // field names. A field added this way has no operation entries.
    EXPECT_EQ(structure.AddField("Company", "Company", structure.Tables(0)), 0);
    EXPECT_EQ(fake->Asked, "DBDEMOS/CUSTOMER/Company");
    EXPECT_EQ(structure.Fields(0)->FieldType, 1);
    EXPECT_EQ(structure.Fields(0)->FieldSize, 30);
    EXPECT_TRUE(structure.Fields(0)->Operats.empty());

    // The database layer's error reaches the caller; the field stays.
    try {
        structure.AddField("Missing", "Missing", structure.Tables(0));
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Field 'Missing' not found");
    }
    ASSERT_EQ(structure.FieldCount(), 2);
    // The field kept after the accessor's error has type 0.
    EXPECT_EQ(structure.Fields(1)->FieldType, 0);

    // Without a table nothing is asked.
    fake->Asked.clear();
    structure.AddField("Free", "Free", nullptr);
    EXPECT_TRUE(fake->Asked.empty());
    // A field with no table has just its field name as its full name.
    EXPECT_EQ(structure.Fields(2)->FullName(), "Free");
}

TEST(Structure, AddFieldWithATableNeedsAnAccessor)
{
    // Without an accessor the request fails before the field is added, unlike a failing accessor,
    // which leaves the field in place.
    TOxDBStructure structure;
    structure.AddTable("CUSTOMER", "CUSTOMER");
    try {
        structure.AddField("Company", "Company", structure.Tables(0));
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "No table accessor to read the type of field CUSTOMER.Company");
    }
    EXPECT_EQ(structure.FieldCount(), 0);
}

TEST(Structure, DatabaseNameIsKeptByReading)
{
    const auto demo = LoadDemo();
    demo->SetDatabaseName("DBDEMOS");
    // Reading a file replaces the content but keeps the database name that was set before.
    demo->LoadFromFile(tessera::testing::DemoFile());
    EXPECT_EQ(demo->DatabaseName(), "DBDEMOS");
}

// --- users told about a replaced content -------------------------------------

namespace {

// Records what it hears as "before NAME" / "after NAME" / "destroyed NAME",
// with the number of tables the structure holds at that moment, into a log
// shared by several users; may remove a user at its first notification.
class RecordingUser : public StructureUser
{
public:
    RecordingUser(std::string name, std::vector<std::string> &log)
        : Name(std::move(name))
        , Log(log)
    { }

    void StructureAboutToBeReplaced(TOxDBStructure &structure) override
    {
        Record("before", structure);
    }
    void StructureReplaced(TOxDBStructure &structure) override { Record("after", structure); }
    void StructureDestroyed(TOxDBStructure &structure) override { Record("destroyed", structure); }

    std::string Name;
    std::vector<std::string> &Log;
    // Set by a test, then used and cleared at the next notification, so each setting causes
    // exactly one removal.
    StructureUser *Remove = nullptr;

private:
    void Record(const char *what, TOxDBStructure &structure)
    {
        Log.push_back(std::string(what) + " " + Name + " "
                      + std::to_string(structure.TableCount()));
        if (Remove)
            structure.RemoveUser(std::exchange(Remove, nullptr));
    }
};

} // namespace

TEST(StructureUsers, AreToldAroundASuccessfulReadOnly)
{
    const auto demo = LoadDemo();
    const StringList demoText = [&] {
        StringList lines;
        demo->WriteStruct(lines);
        return lines;
    }();
    TOxDBStructure structure;
    std::vector<std::string> log;
    RecordingUser first("first", log);
    RecordingUser second("second", log);
    structure.AddUser(&first);
    structure.AddUser(&second);

    // Users hear "before" and "after" in the order they were added. "Before" still sees no tables,
    // and "after" sees the demo's six.
    structure.ReadStruct(demoText);
    // Before: the old content (no tables) intact; after: the new one in place.
    EXPECT_EQ(log, (std::vector<std::string> { "before first 0", "before second 0",
                                                "after first 6", "after second 6" }));

    log.clear();
    // A read that fails tells no user and keeps the previous six tables.
    EXPECT_THROW(structure.ReadStruct({ "[Tables]", "X=X", "[Table:X]", "Links=NOWHERE" }),
                 EDBSError);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(structure.TableCount(), 6);
    // The users and the log are declared after the structure and are destroyed before it, so they
    // are taken off here while they still exist.
    structure.RemoveUser(&first);
    structure.RemoveUser(&second);
}

TEST(StructureUsers, OneRemovedDuringANotificationMakesNoOtherMissIt)
{
    std::vector<std::string> log;
    RecordingUser leaving("leaving", log);
    RecordingUser removed("removed", log);
    RecordingUser next("next", log);
    {
        // The structure lives in this block, so its destructor runs while the users still exist.
        TOxDBStructure structure;
        for (RecordingUser *user : { &leaving, &removed, &next })
            structure.AddUser(user);
        // During its first notification, leaving removes removed: removed hears nothing, and next,
        // which comes after it, is still told.
        leaving.Remove = &removed;
        structure.ReadStruct({});
        EXPECT_EQ(log, (std::vector<std::string> { "before leaving 0", "before next 0",
                                                    "after leaving 0", "after next 0" }));
        log.clear();
        leaving.Remove = &next; // in the destructor, the one after it
    }
    // Leaving removes next during the destroyed notice, so only leaving hears it.
    EXPECT_EQ(log, (std::vector<std::string> { "destroyed leaving 0" }));
}

TEST(StructureUsers, ReplacePairsNestAndAReadInsideTellsNobody)
{
    const auto demo = LoadDemo();
    StringList demoText;
    demo->WriteStruct(demoText);
    TOxDBStructure structure;
    std::vector<std::string> log;
    RecordingUser user("user", log);
    structure.AddUser(&user);

    // Replace pairs nest: "before" is told at the outermost begin, and the read and the table
    // deletion inside tell nobody.
    structure.BeginReplace();
    structure.BeginReplace();
    structure.ReadStruct(demoText);
    structure.DeleteTable(0);
    structure.EndReplace();
    EXPECT_EQ(log, (std::vector<std::string> { "before user 0" }));
    // Only the outermost end tells "after", now with five tables left.
    structure.EndReplace();
    structure.EndReplace(); // unmatched: ignored
    EXPECT_EQ(log, (std::vector<std::string> { "before user 0", "after user 5" }));
    // The user is declared after the structure and is destroyed first, so it is removed here.
    structure.RemoveUser(&user);
}
