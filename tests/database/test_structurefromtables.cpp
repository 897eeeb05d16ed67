// The structure made from a database's tables, without a database: names,
// aliases, operations, links, notes and the main table as the rules say.
#include <tessera/columntypes.h>
#include <tessera/structurefromdatabase.h>

#include "databasetestsupport.h"

#include <algorithm>

namespace tessera::testing {
namespace {

// Builds a column whose Type is derived from the declared SQL text by ColumnTypeFromDeclared, just
// as a read column would be, so each row of a test only gives a name and a declared type; the
// default INTEGER keeps tests about names short.
ColumnDescription Column(const char *name, const char *declared = "INTEGER")
{
    ColumnDescription column;
    column.Name = QString::fromUtf8(name);
    column.DeclaredType = QLatin1String(declared);
    column.Type = ColumnTypeFromDeclared(column.DeclaredType);
    return column;
}

// Columns and referenced columns pair up by position, so Key({ "region_a", "region_b" }, "region",
// { "a", "b" }) joins region_a to a and region_b to b.
ForeignKey Key(QStringList columns, const char *table, QStringList referenced)
{
    return ForeignKey { std::move(columns), QString::fromUtf8(table), std::move(referenced) };
}

TableDescription Table(const char *name, std::vector<ColumnDescription> columns,
                       std::vector<ForeignKey> keys = {})
{
    TableDescription table;
    table.Name = QString::fromUtf8(name);
    table.Columns = std::move(columns);
    table.ForeignKeys = std::move(keys);
    return table;
}

// Every structure is built for the database name "shop", which the catalogue test reads back
// through DatabaseName(); the engine defaults to SQLite because most tests do not depend on it.
GeneratedStructure Make(const std::vector<TableDescription> &tables,
                        DatabaseEngine engine = DatabaseEngine::SQLite)
{
    return StructureFromTables(tables, engine, QStringLiteral("shop"));
}

// Keeps the field's own order of operations, so comparing with an expected vector checks order as
// well as membership.
std::vector<std::string> Operats(const TDSField &field)
{
    std::vector<std::string> names;
    for (int i = 0; i < field.OperatCount(); ++i)
        names.push_back(field.Operat(i)->Name);
    return names;
}

std::vector<std::string> Aliases(const TOxDBStructure &structure)
{
    std::vector<std::string> aliases;
    for (int i = 0; i < structure.TableCount(); ++i)
        aliases.push_back(structure.Tables(i)->Alias);
    return aliases;
}

// Traced from the expected list: CATEGORY comes after CUSTOMER and both give C, so it is numbered
// C1; order_lines and OrderLines both give OL (underscores and capitals start words); or_registry
// gives OR, which is a keyword, so OR1; a name starting with a non-ASCII letter falls back to T;
// the word 2019 adds no letter; a_b_c_d keeps only three initials.
TEST(StructureFromTables, AliasesAreInitialsNumberedWhenTakenOrAKeyword)
{
    const auto generated = Make({ Table("CUSTOMER", {}), Table("CATEGORY", {}),
                                  Table("order_lines", {}), Table("OrderLines", {}),
                                  Table("or_registry", {}), Table("\xC3\x84rger", {}),
                                  Table("2019 sales figures", {}), Table("a_b_c_d", {}) });
    EXPECT_EQ(Aliases(*generated.Structure),
              (std::vector<std::string> { "C", "C1", "OL", "OL1", "OR1", "T", "SF", "ABC" }));
}

// Expected results: CustNo and custno clash only in letter case, so both get their table's name in
// front; double underscores become one space, and outer underscores are trimmed unless, as for
// "_", nothing would be left; a view's display name says so while TableName() stays bare.
TEST(StructureFromTables, DisplayNamesAreReadableAndNameTheirTableWhenShared)
{
    TableDescription view = Table("recent_orders", { Column("order_no") });
    view.IsView = true;
    const auto generated = Make(
        { Table("CUSTOMER", { Column("CustNo"), Column("first__name", "VARCHAR(20)"),
                              Column("_id_") }),
          Table("ORDERS", { Column("custno"), Column("_") }), view });
    const TOxDBStructure &structure = *generated.Structure;
    std::vector<std::string> names;
    for (int i = 0; i < structure.FieldCount(); ++i)
        names.push_back(structure.Fields(i)->DisplayName);
    // Fields follow table order and then column order: three from CUSTOMER, two from ORDERS, one
    // from the view.
    EXPECT_EQ(names, (std::vector<std::string> { "CUSTOMER CustNo", "first name", "id",
                                                 "ORDERS custno", "_", "order no" }));
    EXPECT_EQ(structure.Tables(2)->DisplayName, "recent_orders (view)");
    EXPECT_EQ(structure.Tables(2)->TableName(), "recent_orders");
}

// One declared type, the operation names its field should offer in that order, and the edit type
// it should get.
struct OperationsRow
{
    const char *Declared;
    std::vector<std::string> Operations;
    int EditType;
};

TEST(StructureFromTables, EachTypeIsOfferedItsOperations)
{
    const std::vector<std::string> text { "EqualTo",     "NotEqual", "StartingWith",
                                          "NotStartingWith", "Contains", "NotContains",
                                          "InList",      "IsNull" };
    const std::vector<std::string> ordered { "EqualTo",     "NotEqual",       "LessThan",
                                             "LessOrEqual", "GreaterThan",    "GreaterOrEqual",
                                             "Between" };
    // Numbers add InList and IsNull to the ordered comparisons, dates add only IsNull, and
    // date-times put IsOnDay first.
    std::vector<std::string> numbers = ordered;
    numbers.insert(numbers.end(), { "InList", "IsNull" });
    std::vector<std::string> dates = ordered;
    dates.push_back("IsNull");
    std::vector<std::string> dateTimes { "IsOnDay" };
    dateTimes.insert(dateTimes.end(), dates.begin(), dates.end());
    // DATE and TIMESTAMP expect a custom editor while TIME keeps a plain edit.
    const OperationsRow rows[] = {
        { "VARCHAR(20)", text, etEdit },   { "TEXT", text, etEdit },
        { "INTEGER", numbers, etEdit },    { "NUMERIC(10,2)", numbers, etEdit },
        { "DOUBLE", numbers, etEdit },     { "MONEY", numbers, etEdit },
        { "DATE", dates, etCustom },       { "TIME", dates, etEdit },
        { "TIMESTAMP", dateTimes, etCustom },
        { "BOOLEAN", { "EqualTo", "NotEqual", "IsNull" }, etEdit },
        { "BLOB", { "IsNull" }, etEdit },  { "UUID", { "IsNull" }, etEdit },
    };
    std::vector<ColumnDescription> columns;
    for (const OperationsRow &row : rows)
        columns.push_back(Column("c", row.Declared));
    // One table each: a table's columns have names of their own.
    std::vector<TableDescription> tables;
    // Tables t0, t1, … each hold one column "c", so field i of the structure belongs to rows[i].
    for (std::size_t i = 0; i < columns.size(); ++i)
        tables.push_back(Table(("t" + std::to_string(i)).c_str(), { columns[i] }));
    const auto generated = Make(tables);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].Declared);
        const TDSField &field = *generated.Structure->Fields(int(i));
        EXPECT_EQ(Operats(field), rows[i].Operations);
        EXPECT_EQ(field.EditType(), rows[i].EditType);
        // The structure editor gives a field of the type what AppliedTypes
        // say; here the same operations.
        for (int j = 0; j < generated.Structure->OperationCount(); ++j) {
            const TDSOperat &operat = *generated.Structure->Operations(j);
            // The check runs both ways: an operation listed in the row must apply to the field's
            // type, and every other catalogue operation must not.
            const bool offered = std::find(rows[i].Operations.begin(), rows[i].Operations.end(),
                                           operat.Name)
                != rows[i].Operations.end();
            EXPECT_EQ(HasType(operat.AppliedTypes, field.FieldType), offered) << operat.Name;
        }
    }
}

// The catalogue should copy the sample structure's operations in their order, comparing name,
// display name, SQL and value format, and then add IsOnDay, whose SQL is the one part that differs
// by engine.
TEST(StructureFromTables, CatalogueIsTheSampleOnesAndTheDayPerEngine)
{
    TOxDBStructure sample;
    sample.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
    const std::pair<DatabaseEngine, const char *> days[] = {
        { DatabaseEngine::SQLite, "date(@f) = date('@1')" },
        { DatabaseEngine::PostgreSQL, "cast(@f as date) = cast('@1' as date)" },
        { DatabaseEngine::MariaDB, "cast(@f as date) = cast('@1' as date)" },
    };
    for (const auto &[engine, day] : days) {
        SCOPED_TRACE(EngineName(engine));
        const auto generated = Make({}, engine);
        const TOxDBStructure &structure = *generated.Structure;
        // An assertion, not an expectation, so that the indexing below never runs past the end
        // when the counts differ.
        ASSERT_EQ(structure.OperationCount(), sample.OperationCount() + 1);
        for (int i = 0; i < sample.OperationCount(); ++i) {
            EXPECT_EQ(structure.Operations(i)->Name, sample.Operations(i)->Name);
            EXPECT_EQ(structure.Operations(i)->DisplayName, sample.Operations(i)->DisplayName);
            EXPECT_EQ(structure.Operations(i)->SQLName, sample.Operations(i)->SQLName);
            EXPECT_EQ(structure.Operations(i)->ValFormat, sample.Operations(i)->ValFormat);
        }
        // IsOnDay sits just past the last sample operation, at index sample.OperationCount().
        const TDSOperat &isOnDay = *structure.Operations(sample.OperationCount());
        EXPECT_EQ(isOnDay.Name, "IsOnDay");
        EXPECT_EQ(isOnDay.DisplayName, "is on day");
        EXPECT_EQ(isOnDay.SQLName, day);
        // The day templates use only @1, so one value is expected.
        EXPECT_EQ(isOnDay.ValueCount(), 1);
        EXPECT_EQ(structure.DatabaseName(), "shop");
    }
}

// Of the five keys only one becomes a link; each of the others gives one note, and the notes
// follow table order and then column order.
TEST(StructureFromTables, SingleColumnKeysBecomeInnerLinksTheOthersNotes)
{
    const auto generated = Make({
        Table("customer", { Column("id"), Column("region_a"), Column("region_b") },
              { Key({ "region_a", "region_b" }, "region", { "a", "b" }) }),
        Table("employee", { Column("id"), Column("boss") },
              { Key({ "boss" }, "employee", { "id" }) }),
        Table("orders", { Column("id"), Column("customer_id"), Column("payer_id"), Column("x") },
              { Key({ "payer_id" }, "customer", { "id" }), Key({ "customer_id" }, "customer", { "id" }),
                Key({ "x" }, "archive.customer", { "id" }) }),
        Table("region", { Column("a"), Column("b") }),
    });
    const TOxDBStructure &structure = *generated.Structure;
    // The orders table lists payer_id before customer_id among its keys, but customer_id comes
    // first among its columns, so customer_id wins the link to customer and payer_id is then
    // refused as a second link between the same tables.
    ASSERT_EQ(structure.LinkCount(), 1);
    const TDSLink &link = *structure.Links(0);
    // Keys are taken in the order of their columns, whatever order the engine lists them in.
    EXPECT_EQ(link.Table1->TableName(), "orders");
    EXPECT_EQ(link.FldName1, "customer_id");
    EXPECT_EQ(link.Table2->TableName(), "customer");
    EXPECT_EQ(link.FldName2, "id");
    EXPECT_EQ(link.LinkType, ltInner);
    // Expected reasons in turn: more than one column, a table referring to itself, a pair of
    // tables already linked, and a target outside the structure.
    EXPECT_EQ(generated.Notes,
              QStringList({ "The foreign key customer (region_a, region_b) to region (a, b) is "
                            "left out: a link joins on one column",
                            "The foreign key employee (boss) to employee (id) is left out: a link "
                            "joins two different tables",
                            "The foreign key orders (payer_id) to customer (id) is left out: the "
                            "two tables are linked already",
                            "The foreign key orders (x) to archive.customer (id) is left out: it "
                            "refers to a table or column that is not in the structure" }));
}

// c is referenced by both a and b and d only by b, so c has the most keys pointing at it; with no
// links the first table that is not a view wins, so b beats a and the leading view; a view is
// chosen only when it is alone, and no tables give no main table.
TEST(StructureFromTables, MainTableIsTheMostLinkedToFirstOfEquals)
{
    TableDescription view = Table("all_things", {});
    view.IsView = true;
    const auto linked = Make({
        Table("a", { Column("id"), Column("c_id") }, { Key({ "c_id" }, "c", { "id" }) }),
        Table("b", { Column("id"), Column("c_id"), Column("d_id") },
              { Key({ "c_id" }, "c", { "id" }), Key({ "d_id" }, "d", { "id" }) }),
        Table("c", { Column("id") }),
        Table("d", { Column("id") }),
    });
    EXPECT_EQ(linked.Structure->DefaultMainTable->TableName(), "c");
    EXPECT_EQ(Make({ view, Table("b", {}), Table("a", {}) }).Structure->DefaultMainTable->TableName(),
              "b");
    EXPECT_EQ(Make({ view }).Structure->DefaultMainTable->TableName(), "all_things");
    EXPECT_EQ(Make({}).Structure->DefaultMainTable, nullptr);
}

// TableName and FieldName are the expected text for statements; the display names are checked
// against the unquoted spelling.
struct QuotingRow
{
    DatabaseEngine Engine;
    const char *Schema;
    const char *Name;
    const char *Column;
    const char *TableName;
    const char *FieldName;
};

// Names that are not plain identifiers go into the statements quoted as
// the engine quotes them; what people read stays as the database spells it.
TEST(StructureFromTables, NamesAreWrittenAsTheEngineNeedsThem)
{
    // Expected quoting per engine: SQLite leaves CustNo bare and quotes only names with spaces;
    // PostgreSQL also quotes capitals and the keyword order, doubles an inner quote and quotes
    // schema and table separately; MariaDB uses backticks.
    const QuotingRow rows[] = {
        { DatabaseEngine::SQLite, "", "Order Lines", "Unit Price", "\"Order Lines\"",
          "\"Unit Price\"" },
        { DatabaseEngine::SQLite, "", "Orders", "CustNo", "Orders", "CustNo" },
        { DatabaseEngine::PostgreSQL, "", "Orders", "CustNo", "\"Orders\"", "\"CustNo\"" },
        { DatabaseEngine::PostgreSQL, "sales", "orders", "order", "sales.orders", "\"order\"" },
        { DatabaseEngine::PostgreSQL, "Sales Dept", "Größe", "a\"b", "\"Sales Dept\".\"Größe\"",
          "\"a\"\"b\"" },
        { DatabaseEngine::MariaDB, "", "Order Lines", "select", "`Order Lines`", "`select`" },
        { DatabaseEngine::MariaDB, "", "Orders", "CustNo", "Orders", "CustNo" },
    };
    for (const QuotingRow &row : rows) {
        SCOPED_TRACE(std::string(EngineName(row.Engine)) + " " + row.Name);
        TableDescription table = Table(row.Name, { Column(row.Column) });
        table.Schema = QString::fromUtf8(row.Schema);
        const auto generated = Make({ table }, row.Engine);
        const TDSField &field = *generated.Structure->Fields(0);
        EXPECT_EQ(field.Table->TableName(), row.TableName);
        EXPECT_EQ(field.FieldName, row.FieldName);
        // The table's display name is expected to be ListedName() of the description, so a schema
        // shows as the database lists it.
        EXPECT_EQ(field.Table->DisplayName, table.ListedName().toStdString());
        EXPECT_EQ(field.DisplayName, row.Column);
    }
}

// PostgreSQL is used here, and still names that differ only in letter case are dropped: the later
// of each pair goes, as do names with a line break or "=" in them.
TEST(StructureFromTables, NamesTheTextCannotKeepApartAreLeftOutWithANote)
{
    const auto generated = Make(
        { Table("Orders", { Column("Name"), Column("name"), Column("a\nb") }),
          Table("ORDERS", { Column("id") }), Table("a=b", { Column("id") }) },
        DatabaseEngine::PostgreSQL);
    // Only Orders with its column Name is left of three tables and four columns.
    EXPECT_EQ(generated.Structure->TableCount(), 1);
    EXPECT_EQ(generated.Structure->FieldCount(), 1);
    // Table notes come before column notes.
    EXPECT_EQ(generated.Notes,
              QStringList({ "Table ORDERS is left out: its name differs only in letter case from "
                            "another table's",
                            "Table a=b is left out: a structure cannot hold a table name with a "
                            "line break or \"=\"",
                            "Column Orders.name is left out: its name differs only in letter case "
                            "from another column's",
                            "Column Orders.a\nb is left out: a structure cannot hold a name with a "
                            "line break" }));
}

} // namespace
} // namespace tessera::testing
