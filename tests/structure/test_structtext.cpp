// Reading and writing the structure text and the files that hold it.
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include "structuretestdata.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace tessera;
using tessera::testing::DemoFile;
using tessera::testing::FileBytes;
using tessera::testing::LoadDemo;
using tessera::testing::TableNames;
using tessera::testing::WrittenText;

namespace {

// Joins each link in the table's own list as "first-second" table names, separated by single
// blanks and kept in list order; a table with no links gives an empty string. For example, links
// A-C and then A-B give "A-C A-B".
std::string LinkNames(const TDSTable &table)
{
    std::string names;
    for (int i = 0; i < table.LinkCount(); ++i) {
        const TDSLink *link = table.Links(i);
        // The blank goes before every name but the first, so the result has no leading or trailing
        // blank.
        names += (i ? " " : "") + link->Table1->TableName() + "-" + link->Table2->TableName();
    }
    return names;
}

// Joins the names of the operations a field allows with commas, in the field's order. A repeated
// operation appears each time, as in "Between,EqualTo,Between".
std::string OperatNames(const TDSField &field)
{
    std::string names;
    for (int i = 0; i < field.OperatCount(); ++i)
        names += (i ? "," : "") + field.Operat(i)->Name;
    return names;
}

// A small version 1.23 text; the rows of a test change single lines of it.
StringList SmallText()
{
    // The tests find and replace exact whole lines of this text, and two of them insert at
    // positions 5 and 6, just before and just after the "EqualTo=is equal to" line of
    // [Operations]. Editing, reordering or removing a line here changes what those rows test. Each
    // section is closed by a line holding one blank.
    return { "[Main]",
             "Version=1.23",
             "DefaultMainTable=A",
             " ",
             "[Operations]",
             "EqualTo=is equal to",
             " ",
             "[Operation:EqualTo]",
             "DisplayName=ignored",
             "SQLName=@f = '@1'",
             "ValFormat=",
             "AppliedTypes=1,",
             " ",
             "[Tables]",
             "A=Table A",
             "B=Table B",
             " ",
             "[Table:A]",
             "Alias=TA",
             "Links=B",
             " ",
             "[Link:A-B]",
             "FldName1=x",
             "FldName2=y",
             "LinkType=Left",
             " ",
             "[Table:B]",
             "Alias=TB",
             "Links=",
             " ",
             "[Fields]",
             "A.f",
             " ",
             "[Field:A.f]",
             "FieldName=f",
             "DisplayName=Field f",
             "TableName=A",
             "EditType=0",
             "FieldType=1",
             "FieldSize=10",
             "Operats=EqualTo" };
}

// Takes the list by value and returns the changed copy. A line is replaced only when it equals
// `from` in full, and every such line is replaced. When no line matches, the copy comes back
// unchanged and no error is raised.
StringList Replaced(StringList lines, const std::string &from, const std::string &to)
{
    for (std::string &line : lines) {
        if (line == from)
            line = to;
    }
    return lines;
}

} // namespace

// Byte equality means the writer must reproduce the demo file's section order, key order, blank
// lines and line ends exactly.
TEST(StructText, DemoFileWritesBackByteIdentical)
{
    const auto demo = LoadDemo();
    EXPECT_EQ(WrittenText(*demo), FileBytes(DemoFile()));
}

TEST(StructText, DemoFileReadsTheDemoStructure)
{
    const auto demo = LoadDemo();
    EXPECT_EQ(demo->Version, 1.23);
    ASSERT_NE(demo->DefaultMainTable, nullptr);
    EXPECT_EQ(demo->DefaultMainTable->TableName(), "CUSTOMER");
    std::string aliases;
    for (int i = 0; i < demo->TableCount(); ++i)
        aliases += demo->Tables(i)->Alias;
    // These are the one-letter aliases concatenated in table order, so this also checks the order
    // in which the tables were read.
    EXPECT_EQ(aliases, "CEIOVP");
    // Every table's list holds the links in reading order, also those read
    // under tables that come later.
    EXPECT_EQ(LinkNames(*demo->FindTable("ORDERS")),
              "CUSTOMER-ORDERS EMPLOYEE-ORDERS ITEMS-ORDERS");
    EXPECT_EQ(LinkNames(*demo->FindTable("VENDORS")), "PARTS-VENDORS");
    EXPECT_EQ(LinkNames(*demo->FindTable("PARTS")), "ITEMS-PARTS PARTS-VENDORS");
    // Links(0) is the CUSTOMER-ORDERS link. Its join text is built from the table aliases and
    // field names as "alias.field=alias.field".
    EXPECT_EQ(demo->Links(0)->LinkType, ltLeft);
    EXPECT_EQ(demo->Links(0)->JoinText(), "C.CustNo=O.CustNo");
    EXPECT_EQ(demo->Links(4)->LinkType, ltInner);

    // A full name has the form "TABLE.Field".
    const TDSField *payment = demo->FindField(TDSNameKind::nkFullName, "ORDERS.PaymentMethod");
    ASSERT_NE(payment, nullptr);
    ASSERT_NE(payment->ListEditor(), nullptr);
    EXPECT_EQ(JoinList(payment->ListEditor()->Items),
              "Visa,American Express,COD,Cash,Check,Credit,MC");
    EXPECT_EQ(JoinList(payment->ListEditor()->Values), "Visa,AmEx,COD,Cash,Check,Credit,MC");
    // Fields are indexed in the order the file lists them, so this depends on the demo file
    // keeping ShipDate seventh.
    const TDSField *shipDate = demo->Fields(6);
    EXPECT_EQ(shipDate->EditType(), etCustom);
    EXPECT_EQ(shipDate->FieldType, 11);
    EXPECT_EQ(OperatNames(*shipDate),
              "EqualTo,NotEqual,GreaterOrEqual,LessOrEqual,GreaterThan,LessThan,Between");
    EXPECT_EQ(demo->Fields(0)->DisplayName, "EmplLastName");
    EXPECT_EQ(demo->Fields(0)->FieldSize, 20);
}

// Round-trips a hand-built model through WriteStruct and ReadStruct. The table's Quoted flag and
// the list editor's DefCaption are not written, so they come back unset. Link type 9 has no word,
// so it comes back as Inner.
TEST(StructText, WriteAndReadCarryTheWholeModelButEditorDefaultsAndQuoting)
{
    TOxDBStructure original;
    original.AddTable("A", "Table A");
    original.AddTable("B", "Table B");
    original.AddTable("C", "Table C");
    original.Tables(0)->Alias = "TA";
    original.Tables(2)->Quoted = true;
    original.AddLink("B", "A", "b1", "a1", ltRight);
    original.AddLink("A", "C", "a2", "c2", ltFull);
    original.AddLink("C", "C", "parent", "id", ltLeft);
    original.AddLink("A", "B", "a3", "b3", 9); // no word for it: read back as Inner
    original.DefaultMainTable = original.Tables(1);
    original.AddField("list", "List field", nullptr);
    original.AddField("odd", "Odd editor", nullptr);
    TDSField *list = original.Fields(0);
    TDSField *odd = original.Fields(1);
    list->Table = original.Tables(2);
    list->SetEditType(etList);
    // The items hold a quote, an empty text, a comma and a leading blank, each of which the Items
    // line must quote to survive splitting.
    list->ListEditor()->Items = { "5\" disk", "", "a,b", " lead" };
    list->ListEditor()->Values = { "D", "E", "AB", "L" };
    list->ListEditor()->DefCaption = "not stored";
    list->FieldType = 1;
    // A negative size is written and read back as it is.
    list->FieldSize = -3;
    list->AddOperat("Between");
    list->AddOperat("EqualTo");
    // The repeated operation is kept, so the field ends up allowing Between twice.
    list->AddOperat("Between");
    odd->Table = original.Tables(0);
    // An edit type with no editor behind it is carried as the bare number 7. With no operations
    // added, the field writes an empty Operats line.
    odd->SetEditType(7);

    StringList lines;
    original.WriteStruct(lines);
    TOxDBStructure copy;
    copy.ReadStruct(lines);

    EXPECT_EQ(copy.Version, 1.23);
    EXPECT_EQ(
        TableNames(std::vector<TDSTable *> { copy.Tables(0), copy.Tables(1), copy.Tables(2) }),
        "A B C");
    EXPECT_EQ(copy.Tables(0)->Alias, "TA");
    EXPECT_EQ(copy.Tables(2)->DisplayName, "Table C");
    EXPECT_FALSE(copy.Tables(2)->Quoted);
    EXPECT_EQ(copy.DefaultMainTable, copy.Tables(1));
    // Links come back in the order of the tables they are written under.
    EXPECT_EQ(LinkNames(*copy.Tables(0)), "A-C A-B B-A");
    // The self link C-C is entered twice in table C's list, once for each end. It is still only
    // one link in the structure, as the count of 4 shows.
    EXPECT_EQ(LinkNames(*copy.Tables(2)), "A-C C-C C-C");
    ASSERT_EQ(copy.LinkCount(), 4);
    EXPECT_EQ(copy.Links(0)->LinkType, ltFull);
    EXPECT_EQ(copy.Links(1)->LinkType, ltInner);
    EXPECT_EQ(copy.Links(2)->LinkType, ltRight);
    EXPECT_EQ(copy.Links(3)->LinkType, ltLeft);
    EXPECT_EQ(copy.Links(3)->JoinText(), "C.parent=C.id");

    const TDSField *listCopy = copy.Fields(0);
    EXPECT_EQ(listCopy->FullName(), "C.list");
    EXPECT_EQ(listCopy->DisplayName, "List field");
    EXPECT_EQ(listCopy->FieldSize, -3);
    ASSERT_NE(listCopy->ListEditor(), nullptr);
    EXPECT_EQ(listCopy->ListEditor()->Items, list->ListEditor()->Items);
    EXPECT_EQ(listCopy->ListEditor()->Values, list->ListEditor()->Values);
    EXPECT_EQ(listCopy->ListEditor()->DefCaption, "");
    EXPECT_EQ(OperatNames(*listCopy), "Between,EqualTo,Between");
    EXPECT_EQ(copy.Fields(1)->EditType(), 7);
    EXPECT_EQ(copy.Fields(1)->OperatCount(), 0);

    // From the second generation on the text is stable; the first differs
    // only by the link type that had no word.
    StringList again;
    copy.WriteStruct(again);
    // The second text is one line longer because the type-9 link wrote no LinkType line at first,
    // while its Inner copy writes "LinkType=Inner".
    ASSERT_EQ(again.size(), lines.size() + 1);
    EXPECT_EQ(std::count(again.begin(), again.end(), "LinkType=Inner"), 1);
    TOxDBStructure third;
    third.ReadStruct(again);
    // Reading the second text and writing it again gives the same text, so the output stops
    // changing from here on.
    EXPECT_EQ(WrittenText(third), JoinLines(again));
}

// Checks single lines of the written demo text rather than the whole file, so that a failure
// points at the rule that broke.
TEST(StructText, TablesWithoutOwnLinksAndListLinesAreWrittenExactly)
{
    StringList lines;
    LoadDemo()->WriteStruct(lines);
    const auto has = [&](const std::string &line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // A Links line lists second-table names without quotes when they are plain.
    EXPECT_TRUE(has("Links=ORDERS,PARTS"));
    // Every list item is quoted, even one that holds no blank or comma.
    EXPECT_TRUE(
        has("Items=\"Visa\",\"American Express\",\"COD\",\"Cash\",\"Check\",\"Credit\",\"MC\""));
    // A table that is first in none of its links still gets an empty "Links=" line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Links="), 2); // ORDERS and VENDORS
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Operats="), 4);
    // The text ends with the last field's Operats line, with no blank line after it. That field
    // allows no operation.
    EXPECT_EQ(lines.back(), "Operats=");

    TOxDBStructure empty;
    // The same list is reused; writing replaces all of its lines. An empty structure ends at the
    // [Fields] header.
    empty.WriteStruct(lines);
    EXPECT_EQ(lines.back(), "[Fields]");
    EXPECT_EQ(lines[2], "DefaultMainTable=");
}

// Each row rewrites the field lines of SmallText in the layout of an older version. Up to 1.21 the
// display name is taken from the value of the [Fields] line. Below 1.21 the field name is the
// whole entry key, "A.f", and the section's FieldName key is ignored.
TEST(StructText, LayoutsOfEarlierVersions)
{
    struct Row
    {
        const char *name;
        const char *version;
        const char *fieldsLine;
        const char *fieldNameKey;
        const char *displayNameKey;
        const char *fieldName;
        const char *displayName;
    } rows[] = {
        { "no_version_means_1_1", nullptr, "A.f=Shown", "FieldName=other", "DisplayName=other",
          "A.f", "Shown" },
        { "below_1_21_key_is_field_name", "Version=1.2", "A.f=Shown", "FieldName=other",
          "DisplayName=other", "A.f", "Shown" },
        { "exactly_1_21_field_name_key", "Version=1.21", "A.f=Shown", "FieldName=f",
          "DisplayName=other", "f", "Shown" },
        { "above_1_21_both_keys", "Version=1.22", "A.f", "FieldName=f", "DisplayName=Field f", "f",
          "Field f" },
    };
    for (const Row &row : rows) {
        StringList text = Replaced(SmallText(), "A.f", row.fieldsLine);
        text = Replaced(text, "[Field:A.f]", "[Field:A.f]");
        text = Replaced(text, "FieldName=f", row.fieldNameKey);
        text = Replaced(text, "DisplayName=Field f", row.displayNameKey);
        // A missing version becomes an empty line rather than a removed one. Without a Version key
        // the text reads as version 1.1.
        text = Replaced(text, "Version=1.23", row.version ? row.version : "");
        if (!row.version) {
            // The 1.1 catalogue has no operation sections.
            text = Replaced(text, "EqualTo=is equal to", "EqualTo=is equal to,@f = '@1'");
        }
        TOxDBStructure structure;
        structure.ReadStruct(text);
        // ASSERT inside the loop stops the whole test at the first row that fails; `<< row.name`
        // names that row in the message.
        ASSERT_EQ(structure.FieldCount(), 1) << row.name;
        EXPECT_EQ(structure.Fields(0)->FieldName, row.fieldName) << row.name;
        EXPECT_EQ(structure.Fields(0)->DisplayName, row.displayName) << row.name;
    }
}

// With no [Main] section the version is 1.1. The catalogue line is split at its first comma into
// display name and SQL text; a line without a comma is all display name with empty SQL. The blank
// "  " line names no operation, so the count is 2.
TEST(StructText, Version11CatalogueLine)
{
    TOxDBStructure structure;
    structure.ReadStruct({ "[Operations]", "EqualTo=is equal to,@f = '@1'", "  ", "Odd=no comma" });
    EXPECT_EQ(structure.Version, 1.1);
    ASSERT_EQ(structure.OperationCount(), 2);
    const TDSOperat *equal = structure.Operations(0);
    EXPECT_EQ(equal->Name, "EqualTo");
    EXPECT_EQ(equal->DisplayName, "is equal to");
    EXPECT_EQ(equal->SQLName, "@f = '@1'");
    EXPECT_EQ(equal->ValFormat, "");
    EXPECT_EQ(equal->AppliedTypes, 0u);
    EXPECT_EQ(structure.Operations(1)->DisplayName, "no comma");
    EXPECT_EQ(structure.Operations(1)->SQLName, "");
}

// A structure whose template the engine would read otherwise than the
// builder writes it is refused whole, in either layout, naming the operation.
TEST(StructText, TemplateWithAParameterTokenIsRefused)
{
    // Read first, so the count can show that each refused read leaves the earlier content in
    // place.
    TOxDBStructure structure;
    structure.ReadStruct(SmallText());
    const int operations = structure.OperationCount();
    for (const StringList &text :
         { Replaced(SmallText(), "SQLName=@f = '@1'", "SQLName=@f = '@1' or @f = ?"),
           StringList { "[Operations]", "Odd=odd,@f = @1'!'" } }) {
        try {
            structure.ReadStruct(text);
            ADD_FAILURE() << "read: " << JoinLines(text);
        } catch (const EDBSError &e) {
            // Only the "operation \"" part of the message is checked, so any operation name may
            // follow it.
            EXPECT_NE(e.Message().find("operation \""), std::string::npos) << e.Message();
        }
        EXPECT_EQ(structure.OperationCount(), operations); // the structure stays as it was
    }
}

TEST(StructText, CatalogueDisplayNameComesFromTheListLine)
{
    TOxDBStructure structure;
    // Changes the list line's display name so the test can see which of the two lines a display
    // name comes from.
    StringList text = Replaced(SmallText(), "EqualTo=is equal to", "EqualTo=from the list");
    // Position 6 is right after the EqualTo line, still inside [Operations], so this adds a second
    // list line whose name differs only in letter case.
    text.insert(text.begin() + 6, "EQUALTO=second line, not used");
    structure.ReadStruct(text);
    // Both list lines become operations, even though their names differ only in case.
    ASSERT_EQ(structure.OperationCount(), 2); // every list line is an operation
    EXPECT_EQ(structure.Operations(0)->DisplayName, "from the list");
    EXPECT_EQ(structure.Operations(0)->SQLName, "@f = '@1'");
    EXPECT_EQ(structure.Operations(0)->AppliedTypes, TypeBit(1));
    // The display name key ignores letter case, the section header does not.
    EXPECT_EQ(structure.Operations(1)->Name, "EQUALTO");
    EXPECT_EQ(structure.Operations(1)->DisplayName, "from the list");
    EXPECT_EQ(structure.Operations(1)->SQLName, "");
}

TEST(StructText, CatalogueLinesWithoutANameAreSkipped)
{
    // A blank line, a line without "=" and one with nothing before its "="
    // name no operation; the operation listed after them is still read.
    StringList text = SmallText();
    // Position 5 is the start of [Operations], before its only real entry. The empty line is kept
    // in the section, so it too must be skipped.
    text.insert(text.begin() + 5, { "", "no key here", "=nameless" });
    TOxDBStructure structure;
    structure.ReadStruct(text);
    ASSERT_EQ(structure.OperationCount(), 1);
    EXPECT_EQ(structure.Operations(0)->Name, "EqualTo");
    EXPECT_EQ(structure.Operations(0)->DisplayName, "is equal to");
    ASSERT_EQ(structure.FieldCount(), 1);
    // The field's "Operats=EqualTo" still resolves, so the skipped lines did not shift the
    // operation indexes the field refers to.
    EXPECT_EQ(OperatNames(*structure.Fields(0)), "EqualTo");
}

// The value must be one of the words with nothing around it, in any letter case. A leading blank,
// any other word or a missing LinkType key reads as Inner.
TEST(StructText, LinkTypeWords)
{
    struct Row
    {
        const char *line;
        std::uint8_t type;
    } rows[] = { { "LinkType=Left", ltLeft },        { "LinkType=LEFT", ltLeft },
                 { "LinkType=left", ltLeft },        { "LinkType=Right", ltRight },
                 { "LinkType=fULL", ltFull },        { "LinkType=Inner", ltInner },
                 { "LinkType=Outer Left", ltInner }, { "LinkType= Left", ltInner },
                 { "NoLinkType=Left", ltInner } };
    for (const Row &row : rows) {
        TOxDBStructure structure;
        structure.ReadStruct(Replaced(SmallText(), "LinkType=Left", row.line));
        ASSERT_EQ(structure.LinkCount(), 1) << row.line;
        EXPECT_EQ(structure.Links(0)->LinkType, row.type) << row.line;
    }
}

// A key is matched case-blind, but a blank before it makes it another key. A header is found after
// trimming the line, but only in its exact letter case. When [Table:A] is not found, A has no
// alias and its link to B is never read. A bare "Links" line or a blank value gives no link.
TEST(StructText, KeysAndHeadersAsTheyAreFound)
{
    struct Row
    {
        const char *name;
        const char *from;
        const char *to;
        const char *alias;
        int links;
    } rows[] = {
        { "blank_before_key_is_not_the_key", "Alias=TA", " Alias=X", "", 1 },
        { "key_in_lower_case_is_the_key", "Alias=TA", "alias=X", "X", 1 },
        { "header_with_blanks_is_found", "[Table:A]", "  [Table:A]\t", "TA", 1 },
        { "header_in_lower_case_is_not", "[Table:A]", "[table:A]", "", 0 },
        { "bare_links_line_reads_as_none", "Links=B", "Links", "TA", 0 },
        { "blank_links_value", "Links=B", "Links=  ", "TA", 0 },
    };
    for (const Row &row : rows) {
        TOxDBStructure structure;
        structure.ReadStruct(Replaced(SmallText(), row.from, row.to));
        EXPECT_EQ(structure.Tables(0)->Alias, row.alias) << row.name;
        EXPECT_EQ(structure.LinkCount(), row.links) << row.name;
    }
}

// The later duplicate section is never consulted; the alias comes from the first [Table:A].
TEST(StructText, FirstOfTwoEqualHeadersWins)
{
    StringList text = SmallText();
    text.push_back("[Table:A]");
    text.push_back("Alias=Late");
    TOxDBStructure structure;
    structure.ReadStruct(text);
    EXPECT_EQ(structure.Tables(0)->Alias, "TA");
}

// Reading into the loaded demo drops all of its tables, links, fields and operations, so nothing
// of the demo survives into the new content.
TEST(StructText, ReadingReplacesAllContent)
{
    const auto demo = LoadDemo();
    demo->ReadStruct(SmallText());
    EXPECT_EQ(demo->TableCount(), 2);
    EXPECT_EQ(demo->FieldCount(), 1);
    EXPECT_EQ(demo->LinkCount(), 1);
    EXPECT_EQ(demo->OperationCount(), 1);
    EXPECT_EQ(demo->FindTable("CUSTOMER"), nullptr);
    // Indexes are renumbered from zero for the new tables.
    EXPECT_EQ(demo->Tables(1)->Index, 1);
    EXPECT_EQ(demo->DefaultMainTable, demo->Tables(0));
    // The objects read belong to the structure they were read into.
    EXPECT_EQ(demo->Tables(0)->Structure(), demo.get());
    EXPECT_EQ(demo->Fields(0)->Structure(), demo.get());
    EXPECT_EQ(demo->Fields(0)->Operat(0)->Name, "EqualTo");
    // Deleting table A also removes the field A.f and the link A-B, which both depend on it.
    demo->DeleteTable(0);
    EXPECT_EQ(demo->FieldCount(), 0);
    EXPECT_EQ(demo->LinkCount(), 0);

    TOxDBStructure structure;
    // An empty text still sets the version to 1.1 and leaves every list empty.
    structure.ReadStruct({});
    EXPECT_EQ(structure.Version, 1.1);
    EXPECT_EQ(structure.OperationCount(), 0);
    EXPECT_EQ(structure.TableCount(), 0);
}

TEST(StructText, DefaultMainTableNamingNoTableReadsAsNone)
{
    TOxDBStructure structure;
    // A name that matches no table gives no default main table, not an error.
    structure.ReadStruct(Replaced(SmallText(), "DefaultMainTable=A", "DefaultMainTable=Z"));
    EXPECT_EQ(structure.DefaultMainTable, nullptr);
    // The lookup ignores letter case, so "b" finds table B.
    structure.ReadStruct(Replaced(SmallText(), "DefaultMainTable=A", "DefaultMainTable=b"));
    EXPECT_EQ(structure.DefaultMainTable, structure.Tables(1));
}

// The Operats line is a comma list, so an unquoted blank splits "New operation" into "New" and
// "operation". Reading then fails at the first part, and the message is "Operator not found"
// followed directly by the name.
TEST(StructText, OperationNamedWithABlankIsWrittenButCannotBeReadBack)
{
    TOxDBStructure structure;
    structure.AddTable("A", "A");
    structure.AddOperation("New operation", "New operation", "", "", 0);
    structure.AddField("f", "f", nullptr);
    structure.Fields(0)->Table = structure.Tables(0);
    structure.Fields(0)->AddOperat("New operation");
    StringList lines;
    structure.WriteStruct(lines);
    EXPECT_EQ(lines.back(), "Operats=New operation");
    TOxDBStructure copy;
    try {
        copy.ReadStruct(lines);
        ADD_FAILURE();
    } catch (const EDBSError &e) {
        EXPECT_EQ(e.Message(), "Operator not found New");
    }
}

// The write stops before it touches the list, so the caller's lines stay as they were.
TEST(StructText, FieldWithoutTableCannotBeWritten)
{
    TOxDBStructure structure;
    structure.AddField("Loose", "Loose", nullptr);
    StringList lines = { "kept" };
    try {
        structure.WriteStruct(lines);
        ADD_FAILURE();
    } catch (const EDBSError &e) {
        EXPECT_EQ(e.Message(), "Field without table Loose");
    }
    EXPECT_EQ(lines, StringList { "kept" });
}

TEST(StructText, WritingReplacesWhateverTheListHeld)
{
    const auto demo = LoadDemo();
    // 400 lines of 100 bytes each, more than the demo text, so leftover lines would show up in the
    // join.
    StringList longer(400, std::string(100, 'x'));
    demo->WriteStruct(longer);
    EXPECT_TRUE(JoinLines(longer) == FileBytes(DemoFile()));

    // A failure found half way must not leave a half-written list.
    demo->Fields(10)->Operats.push_back(99);
    StringList kept = { "kept" };
    try {
        demo->WriteStruct(kept);
        ADD_FAILURE();
    } catch (const EDBSError &e) {
        EXPECT_EQ(e.Message(), "Invalid operator index0");
    }
    EXPECT_EQ(kept, StringList { "kept" });
}

// A set is written as the number of each set bit followed by a comma, in ascending order. The
// empty set is written as an empty text.
TEST(StructText, TypeSets)
{
    struct Row
    {
        TFieldTypes types;
        const char *text;
    } rows[] = { { 0, "" },
                 { TypeBit(1) | TypeBit(16) | TypeBit(18), "1,16,18," },
                 { TypeBit(0) | TypeBit(22), "0,22," } };
    for (const Row &row : rows) {
        EXPECT_EQ(TOxDBStructure::TypesToText(row.types), row.text);
        EXPECT_EQ(TOxDBStructure::TextToTypes(row.text), row.types);
    }
    // Reading accepts a repeated number and a blank before a number.
    EXPECT_EQ(TOxDBStructure::TextToTypes("3,3, 5,"), TypeBit(3) | TypeBit(5));
    // Pins NumericTypes to the type numbers 2, 3, 4, 6, 7, 8 and 14.
    EXPECT_EQ(NumericTypes, TOxDBStructure::TextToTypes("2,3,4,6,7,8,14,"));
    // These name tables are indexed by the type number; entries 0 and 22 are the first and last
    // checked here.
    EXPECT_EQ(FieldTypeNames[0], "ftUnknown");
    EXPECT_EQ(FieldTypeNames[22], "ftCursor");
    EXPECT_EQ(FieldTypeEditorNames[19], "ParadoxOle");
}

// Gives each test its own folder under the system temp path, named after the test. It is wiped
// before use, so files from a run that crashed do not affect the checks, and it is removed again
// afterwards.
class StructFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("tessera_structfiles_"
               + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

// Equality with the demo file's bytes means SaveToFile writes the text with CR LF after every
// line, the last included.
TEST_F(StructFiles, SaveWritesTheLayoutWithCrLf)
{
    const auto demo = LoadDemo();
    const std::string file = (m_dir / "saved.dbs").string();
    demo->SaveToFile(file);
    EXPECT_EQ(FileBytes(file), FileBytes(DemoFile()));
}

TEST_F(StructFiles, FailedLoadAndSaveLeaveEverythingAsItWas)
{
    const auto demo = LoadDemo();
    // A folder opens like a file on some systems but reads as nothing, which
    // must not pass for an empty structure text.
    const std::string folder = (m_dir / "folder.dbs").string();
    std::filesystem::create_directory(folder);
    // A missing file and a folder must both fail the same way. The message quotes the name exactly
    // as it was passed.
    for (const std::string &unreadable : { (m_dir / "missing.dbs").string(), folder }) {
        try {
            demo->LoadFromFile(unreadable);
            ADD_FAILURE() << unreadable;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Cannot open file \"" + unreadable + "\"");
        }
        // Writing the demo again proves the failed load left every table, link, field and
        // operation as they were.
        EXPECT_EQ(WrittenText(*demo), FileBytes(DemoFile()));
    }

    const std::string target = (m_dir / "target.dbs").string();
    std::filesystem::create_directory(target);
    // Saving to a path held by a folder throws, and the folder is neither replaced nor removed.
    EXPECT_THROW(demo->SaveToFile(target), Exception);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(WrittenText(*demo), FileBytes(DemoFile()));
}

namespace {

std::string RoundTripFile(const std::string &name)
{
    // TESSERA_TEST_DATA is a macro defined outside this file; the round-trip texts sit in its
    // "roundtrip" folder.
    return std::string(TESSERA_TEST_DATA) + "/roundtrip/" + name;
}

} // namespace

// Texts that repeat a name read without error; what they hold either writes a
// text that reads back to the same structure or is refused before anything
// is written.
TEST(StructText, RepeatedNamesReadBackOrAreRefusedOnWriting)
{
    struct Row
    {
        const char *file;
        const char *refusal; // nullptr: writes and reads back
    } rows[] = {
        { "operations_same_name_differ.dbs", "Two operations are named New operation" },
        { "operations_case_differ.dbs", "Two operations are named equalto" },
        { "operations_identical.dbs", nullptr },
        { "operation_empty_name.dbs", nullptr },
        { "links_same_pair_differ.dbs", "Two links are named A-B" },
        { "links_identical.dbs", nullptr },
        { "fields_same_name_differ.dbs", "Two fields are named A.f" },
        { "fields_identical.dbs", nullptr },
        { "tables_same_name.dbs", "Two tables are named a" },
        { "link_names_quoted.dbs", nullptr },
    };
    for (const Row &row : rows) {
        TOxDBStructure structure;
        ASSERT_NO_THROW(structure.LoadFromFile(RoundTripFile(row.file))) << row.file;
        StringList written = { "kept" };
        if (row.refusal) {
            try {
                structure.WriteStruct(written);
                ADD_FAILURE() << row.file << ": written";
            } catch (const EDBSError &e) {
                EXPECT_EQ(e.Message(), row.refusal) << row.file;
            }
            EXPECT_EQ(written, StringList { "kept" }) << row.file;
            continue;
        }
        structure.WriteStruct(written);
        TOxDBStructure copy;
        copy.ReadStruct(written);
        EXPECT_EQ(WrittenText(copy), JoinLines(written)) << row.file;
        EXPECT_EQ(copy.OperationCount(), structure.OperationCount()) << row.file;
        EXPECT_EQ(copy.LinkCount(), structure.LinkCount()) << row.file;
        EXPECT_EQ(copy.FieldCount(), structure.FieldCount()) << row.file;
    }
}

// Identical repeated entries are both kept: two operations, two links, two fields.
TEST(StructText, IdenticalRepeatsStayAndNamelessOldOperationsAreSkipped)
{
    const auto load = [](const char *file) {
        auto structure = std::make_unique<TOxDBStructure>();
        structure->LoadFromFile(RoundTripFile(file));
        return structure;
    };
    EXPECT_EQ(load("operations_identical.dbs")->OperationCount(), 2);
    EXPECT_EQ(load("links_identical.dbs")->LinkCount(), 2);
    EXPECT_EQ(load("fields_identical.dbs")->FieldCount(), 2);

    // In this older text the operation without a name is dropped at load, so EqualTo becomes
    // operation 0 and the field's reference still resolves to it.
    const auto nameless = load("operation_empty_name.dbs");
    ASSERT_EQ(nameless->OperationCount(), 1);
    EXPECT_EQ(nameless->Operations(0)->Name, "EqualTo");
    EXPECT_EQ(nameless->Fields(0)->Operat(0)->Name, "EqualTo");

    // A field that allows the nameless operation fails at once, as it does
    // in newer texts, instead of writing a text that cannot be read.
    TOxDBStructure used;
    try {
        used.LoadFromFile(RoundTripFile("operation_empty_name_used.dbs"));
        ADD_FAILURE();
    } catch (const EDBSError &e) {
        // The message ends right after "found " because the missing name is empty.
        EXPECT_EQ(e.Message(), "Operator not found ");
    }
}

// Names with a blank or a comma, and an empty name, would be split or lost in an unquoted Links
// line, so each is written quoted.
TEST(StructText, LinkNamesThatTheListWouldSplitAreQuoted)
{
    TOxDBStructure structure;
    structure.LoadFromFile(RoundTripFile("link_names_quoted.dbs"));
    ASSERT_EQ(structure.LinkCount(), 3);
    StringList lines;
    structure.WriteStruct(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Links=\"Order Items\",\"a,b\",\"\""),
              lines.end());
    TOxDBStructure copy;
    copy.ReadStruct(lines);
    ASSERT_EQ(copy.LinkCount(), 3);
    EXPECT_EQ(copy.Links(0)->Table2->TableName(), "Order Items");
    EXPECT_EQ(copy.Links(1)->Table2->TableName(), "a,b");
    EXPECT_EQ(copy.Links(1)->LinkType, ltFull);
    EXPECT_EQ(copy.Links(2)->Table2->TableName(), "");
    // The second table's alias is N, so the join text reads "A.x=N.w" even though that table's
    // name is empty.
    EXPECT_EQ(copy.Links(2)->JoinText(), "A.x=N.w");
}

TEST_F(StructFiles, EntriesOfOneNameThatDifferAreNotSaved)
{
    struct Row
    {
        const char *name;
        std::function<void(TOxDBStructure &)> change;
        const char *message;
    } rows[] = {
        { "two_new_operations_one_edited",
          [](TOxDBStructure &s) {
              s.AddOperation("New operation", "New operation", "", "", 0);
              s.AddOperation("New operation", "New operation", "", "", 0);
              s.Operations(s.OperationCount() - 1)->SQLName = "@f = 1";
          },
          "Two operations are named New operation" },
        { "two_links_one_pair",
          [](TOxDBStructure &s) {
              // A second CUSTOMER-ORDERS link that joins on other fields.
              s.AddLink("CUSTOMER", "ORDERS", "CustNo", "ShipToNo", ltInner);
          },
          "Two links are named CUSTOMER-ORDERS" },
        { "two_tables_one_name", [](TOxDBStructure &s) { s.AddTable("Customer", "Again"); },
          "Two tables are named Customer" },
    };
    const std::string file = (m_dir / "saved.dbs").string();
    for (const Row &row : rows) {
        // A fresh demo is loaded for each row, so every row makes only its own change.
        const auto demo = LoadDemo();
        row.change(*demo);
        try {
            demo->SaveToFile(file);
            ADD_FAILURE() << row.name;
        } catch (const EDBSError &e) {
            EXPECT_EQ(e.Message(), row.message) << row.name;
        }
        // The duplicate check runs before the file is created, so a refused save leaves no file,
        // not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(file)) << row.name;
    }
    // Two new operations as the editor adds them are alike and are saved.
    const auto demo = LoadDemo();
    // Two operations added the same way are identical, so they count as one name without conflict.
    demo->AddOperation("New operation", "New operation", "", "", 0);
    demo->AddOperation("New operation", "New operation", "", "", 0);
    demo->SaveToFile(file);
    TOxDBStructure copy;
    copy.LoadFromFile(file);
    EXPECT_EQ(copy.OperationCount(), demo->OperationCount());
}

// A structure written by an 8-bit program: its bytes are Windows-1252.
TEST_F(StructFiles, EightBitFileReadsAsWindows1252AndSavesAsUtf8)
{
    // The file's bytes are not valid UTF-8, so the whole file is decoded as Windows-1252.
    const std::string eightBit = std::string(TESSERA_TEST_DATA) + "/mueller-cp1252.dbs";
    TOxDBStructure structure;
    structure.LoadFromFile(eightBit);
    const std::string name = "M\xC3\xBCller & S\xC3\xB6hne";
    EXPECT_EQ(structure.FindField(TDSNameKind::nkFullName, "CUSTOMER.Company")->DisplayName, name);

    const std::string saved = (m_dir / "saved.dbs").string();
    structure.SaveToFile(saved);
    // The saved file differs from the original only in that one name, which now has its UTF-8
    // bytes in place of its Windows-1252 bytes.
    EXPECT_EQ(FileBytes(saved),
              ReplaceAll(FileBytes(eightBit), "M\xFCller & S\xF6hne", name));

    // Read back as UTF-8, not taken for 8-bit a second time.
    TOxDBStructure again;
    // The saved file is valid UTF-8, so it is taken as it is. Decoding it as Windows-1252 again
    // would turn each two-byte character into two characters.
    again.LoadFromFile(saved);
    EXPECT_EQ(again.FindField(TDSNameKind::nkFullName, "CUSTOMER.Company")->DisplayName, name);
}
