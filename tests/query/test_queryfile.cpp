/*
 * Tests reading and writing query files through QueryModel, both as a list of lines and as one
 * text or file, against a demo structure loaded fresh for each test. Helpers build query texts
 * from titles, a [Main] head, a description, result fields and [Row...] sections. The
 * parameterised suites feed each text through both readers and check the row tree, the first
 * condition, the text written back, or the exact error message. Failed reads must leave the model,
 * its version, its active state and its observers untouched. Mangled texts must give the same
 * outcome either way.
 */
#include "querymodelsupport.h"

#include <tessera/dsfield.h>
#include <tessera/exceptions.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include <tessera/queryresult.h>
#include <tessera/textroutines.h>

using namespace tessera;
using namespace tessera::testing;

namespace {

const std::string SampleFile = std::string(TESSERA_TEST_DATA) + "/sample.qry";

// Reads the file in binary mode so that line ends and 8-bit bytes arrive unchanged for a
// byte-for-byte comparison.
std::string FileBytes(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A query text around the given row sections, with the default titles as
// the model writes them: a text whose rows come before any titles would be
// read a line at a time no further than its first row section.
StringList QueryText(const StringList &rows, const char *version = "1.2")
{
    StringList lines { "[Titles]" };
    // Writes one Title line per title, numbered from 0, each holding the model's default text.
    for (int i = 0; i < QueryModel::TitleCount; ++i)
        lines.push_back("Title" + std::to_string(i) + "="
                        + QueryModel::DefaultTitles()[std::size_t(i)]);
    lines.insert(lines.end(), { "", "[Main]" });
    // A null version leaves the Version key out, and the reader then takes dates as stored as
    // typed rather than as day numbers.
    if (version)
        lines.push_back(std::string("Version=") + version);
    // The head names CUSTOMER as main table, with no result fields and an empty description; the
    // row sections come last.
    lines.insert(lines.end(),
                 { "MainTable=CUSTOMER", "RFieldCount=0", "", "[Description]", "", "[RFields]",
                   "Count=0", "" });
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

StringList CondSection(const std::string &rowNo, const std::string &field,
                       const std::string &operat, const std::string &value1,
                       const std::string &value2)
{
    // An empty rowNo gives the top section [Row], while '1.' gives [Row1.] and '1.1.' its first
    // child. RowType=0 marks a condition, and the blank line ends the section.
    return { "[Row" + rowNo + "]",
             "RowType=0",
             "FldName=" + field,
             "Operator=" + operat,
             "Value1=" + value1,
             "Value2=" + value2,
             "" };
}

StringList BracketSection(const std::string &rowNo, int linkType, int rowCount)
{
    // RowType=1 marks a bracket, and RowCount says how many child sections the reader looks for.
    return { "[Row" + rowNo + "]", "RowType=1", "LinkType=" + std::to_string(linkType),
             "RowCount=" + std::to_string(rowCount), "" };
}

StringList Replaced(StringList text, const std::string &from, const std::string &to)
{
    // Only whole lines equal to from are replaced, and every such line is, so a key must be given
    // together with its value.
    for (std::string &line : text)
        if (line == from)
            line = to;
    return text;
}

StringList Join(std::initializer_list<StringList> parts)
{
    StringList all;
    for (const StringList &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The two readers of query texts: a list of lines goes through the section
// index; a text (and a file) is read a line at a time, handing over to the
// index when the text is not in the order the model writes. Both must read
// every text alike.
enum class ReadWay { Lines, Text };

void Load(QueryModel &model, const StringList &text, ReadWay way)
{
    // The text way joins the lines into one string, so the line-at-a-time reader sees it as a file
    // would give it.
    if (way == ReadWay::Lines)
        model.LoadFromStrings(text);
    else
        model.LoadFromText(JoinLines(text));
}

const char *WayName(ReadWay way)
{
    return way == ReadWay::Lines ? "as lines" : "as text";
}

// Each test gets its own demo structure, bound to model. structure is declared first, so it is
// destroyed after model and the model's pointer into it stays valid to the end.
class QueryFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        structure = LoadDemoStructure();
        model.SetDbStruct(structure.get());
    }

    StringList Saved(const QueryModel &m)
    {
        // Writes m into a fresh list, so the result holds only what SaveToStrings produced.
        StringList lines;
        m.SaveToStrings(lines);
        return lines;
    }

    // The row at index must be a condition, because the result of AsCond is dereferenced without a
    // check.
    TFilterCond &Cond(int index) { return *model.RootBracket()->Rows(index)->AsCond(); }

    std::unique_ptr<TOxDBStructure> structure;
    QueryModel model;
};

// Building the sample's query by hand and writing it must give sample.qry line for line. This pins
// the written form: key order, blank lines and stored values.
TEST_F(QueryFileTest, WorkedExampleIsWrittenLineForLine)
{
    model.SetDescription({ "Customers and their orders" });
    model.SetRFieldsText({ "[RFields]", "Count=2", "", "[RField1]", "Formula=@1",
                           "Fields=CUSTOMER.Company", "Name=Company", "Caption=Company",
                           "Sorting=1", "", "[RField2]", "Formula=@1", "Fields=ORDERS.SaleDate",
                           "Name=SaleDate", "Caption=SaleDate", "Sorting=2", "" });
    TFilterCond *cond = model.RootBracket()->AddCond();
    cond->SetField(structure->FindField(TDSNameKind::nkFullName, "EMPLOYEE.LastName"));
    cond->SetOperat(structure->FindOperation("StartingWith"));
    cond->SetValue(1, "S");

    EXPECT_EQ(Saved(model), ReadLinesFromFile(SampleFile));
}

TEST_F(QueryFileTest, ReadingSampleGivesActivePanelAndWritesItBackUnchanged)
{
    // Loading fires, in order, row creation, result fields, query, title and visibility changes,
    // and activation last. The text written back then equals the file.
    EventLog log;
    model.AddObserver(&log);
    model.LoadFromFile(SampleFile);

    EXPECT_TRUE(model.Active());
    EXPECT_EQ(model.Version(), 1.2);
    EXPECT_EQ(model.MainTable(), structure->FindTable("CUSTOMER"));
    EXPECT_EQ(model.Description(), (StringList { "Customers and their orders" }));
    EXPECT_EQ(model.QResult().RFields().Count(), 2);
    ASSERT_EQ(model.RootBracket()->Count(), 1);
    EXPECT_EQ(Cond(0).Value1(), "S");
    EXPECT_EQ(Cond(0).Operat(), structure->FindOperation("StartingWith"));
    EXPECT_EQ(log.Events,
              (std::vector<std::string> { "created 1.", "result fields", "query",
                                          "changed root Title", "changed root Visible",
                                          "changed 1. Visible", "active 1" }));
    EXPECT_EQ(Saved(model), ReadLinesFromFile(SampleFile));
}

TEST_F(QueryFileTest, TreeSurvivesWriteAndRead)
{
    TFilterBracket *root = model.RootBracket();
    // Link types are set on both brackets so the round trip shows they are kept. The date
    // condition holds a date and a full date and time.
    root->SetLinkType(1);
    root->AddCond()->SetValue(1, "Smith");
    TFilterBracket *bracket = root->AddBracket();
    bracket->SetLinkType(3);
    TFilterCond *date = bracket->AddCond();
    date->SetField(structure->FindField(TDSNameKind::nkFullName, "ORDERS.SaleDate"));
    date->SetOperat(structure->FindOperation("Between"));
    date->SetValue(1, "1995-01-01");
    date->SetValue(2, "1995-12-31 23:59:59");
    bracket->AddBracket()->SetLinkType(2); // stays empty
    TFilterCond *list = bracket->AddCond();
    list->SetField(structure->FindField(TDSNameKind::nkFullName, "ORDERS.PaymentMethod"));
    list->SetValue(1, "AmEx");
    const StringList text = Saved(model);

    QueryModel copy;
    copy.SetDbStruct(structure.get());
    copy.LoadFromStrings(text);
    // Reading the written text and writing it again must give the same lines, so every row, link
    // type and value survives.
    EXPECT_EQ(Saved(copy), text);
    EXPECT_EQ(Layout(*copy.RootBracket()), "1.@1 2.@2 2.1.@3 2.2.@4 2.3.@5");
    const TFilterCond *readDate = copy.RootBracket()->Rows(1)->AsBracket()->Rows(0)->AsCond();
    EXPECT_EQ(readDate->Value1(), "1995-01-01");
    EXPECT_EQ(readDate->Value2(), "1995-12-31 23:59:59");
    // The second row of the first bracket is always [Row2.2.] here.
    EXPECT_NE(std::find(text.begin(), text.end(), "[Row2.2.]"), text.end());
    // The end date is stored as a day number. 1995-12-31 is day 35064, and 23:59:59 is 86399/86400
    // = 0.9999884259 of a day, written to 15 significant digits.
    EXPECT_NE(std::find(text.begin(), text.end(), "Value2=35064.9999884259"), text.end());
}

// One text for the parameterised read test, with what the reader must make of it. An empty
// condition or writtenRows skips that check.
struct ReadCase
{
    const char *name;
    StringList text;
    std::string layout; // rows read, in tree order
    std::vector<std::string> condition; // the first condition: field, operation, value 1, value 2
    StringList writtenRows; // when set: the [Row...] part written back
};

class QueryFileReadTest : public QueryFileTest, public ::testing::WithParamInterface<ReadCase>
{
protected:
    void CheckRead(QueryModel &model);
};

TEST_P(QueryFileReadTest, Reads)
{
    // Each case is read both ways, each into a fresh model, so one reader's result cannot leak
    // into the other's check.
    for (const ReadWay way : { ReadWay::Lines, ReadWay::Text }) {
        SCOPED_TRACE(WayName(way));
        QueryModel model;
        model.SetDbStruct(structure.get());
        Load(model, GetParam().text, way);
        CheckRead(model);
    }
}

void QueryFileReadTest::CheckRead(QueryModel &model)
{
    EXPECT_EQ(Layout(*model.RootBracket()), GetParam().layout);
    if (!GetParam().condition.empty()) {
        TFilterRow *row = model.RootBracket()->Rows(0);
        // Descends through first children until it reaches a condition, so condition is compared
        // with the first condition in tree order even under nested brackets.
        while (row->IsBracket())
            row = row->AsBracket()->Rows(0);
        const TFilterCond &cond = *row->AsCond();
        EXPECT_EQ((std::vector<std::string> { cond.FieldName(), cond.OperatName(), cond.Value1(),
                                              cond.Value2() }),
                  GetParam().condition);
    }
    if (!GetParam().writtenRows.empty()) {
        StringList saved = Saved(model);
        // Row sections are written last, so the list from [Row] to the end holds them all.
        const auto rows = std::find(saved.begin(), saved.end(), "[Row]");
        EXPECT_EQ(StringList(rows, saved.end()), GetParam().writtenRows);
    }
}

// The cases pin the reader's rules. A bracket reads at most RowCount children and skips numbers
// that have no section. A section number must match exactly, so '01.' names no row. Sections are
// found by number in any order, and of two sections with one name the first wins. Keys match
// ignoring case, and the first of each counts. Stored day numbers show as locale text and are
// written back as numbers. Unknown names and odd link types are kept. A head read after the rows
// still sets the version.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryFileReadTest,
    ::testing::Values(
        ReadCase { "row_count_beyond_sections_reads_those_present",
                   QueryText(Join({ BracketSection("", 0, 3),
                                    CondSection("1.", "CUSTOMER.Company", "EqualTo", "a", ""),
                                    CondSection("3.", "CUSTOMER.Company", "EqualTo", "c", "") })),
                   "1.@1 2.@2",
                   { "CUSTOMER.Company", "EqualTo", "a", "" },
                   {} },
        ReadCase { "huge_row_count_reads_only_what_is_there",
                   QueryText(Join({ BracketSection("", 0, 2000000000),
                                    CondSection("1.", "CUSTOMER.Company", "EqualTo", "a", "") })),
                   "1.@1",
                   {},
                   {} },
        ReadCase { "sections_beyond_row_count_are_not_read",
                   QueryText(Join({ BracketSection("", 0, 1),
                                    CondSection("1.", "CUSTOMER.Company", "EqualTo", "a", ""),
                                    CondSection("2.", "CUSTOMER.Company", "EqualTo", "b", "") })),
                   "1.@1",
                   {},
                   {} },
        ReadCase { "without_version_dates_are_taken_as_stored",
                   QueryText(Join({ BracketSection("", 0, 1),
                                    CondSection("1.", "ORDERS.SaleDate", "Between", "12/31/95",
                                                "35065") }),
                             nullptr),
                   "1.@1",
                   { "ORDERS.SaleDate", "Between", "12/31/95", "35065" },
                   {} },
        ReadCase { "stored_date_numbers_read_in_the_locale_form",
                   QueryText(Join({ BracketSection("", 0, 1),
                                    CondSection("1.", "ORDERS.SaleDate", "Between", "35065.5",
                                                "35065") })),
                   "1.@1",
                   { "ORDERS.SaleDate", "Between", "1996-01-01 12:00:00", "1996-01-01" },
                   Join({ BracketSection("", 0, 1),
                          CondSection("1.", "ORDERS.SaleDate", "Between", "35065.5", "35065") }) },
        ReadCase { "date_condition_without_values",
                   QueryText(Join({ BracketSection("", 0, 1),
                                    CondSection("1.", "ORDERS.SaleDate", "EqualTo", "", "") })),
                   "1.@1",
                   { "ORDERS.SaleDate", "EqualTo", "", "" },
                   Join({ BracketSection("", 0, 1),
                          CondSection("1.", "ORDERS.SaleDate", "EqualTo", "", "") }) },
        ReadCase { "unknown_names_are_kept_and_written_back",
                   QueryText(Join({ BracketSection("", 2, 1),
                                    CondSection("1.", "EMPLOYEE.Gone", "Vanished", "x'y", "2") })),
                   "1.@1",
                   { "EMPLOYEE.Gone", "Vanished", "x'y", "2" },
                   Join({ BracketSection("", 2, 1),
                          CondSection("1.", "EMPLOYEE.Gone", "Vanished", "x'y", "2") }) },
        ReadCase {
            "names_match_ignoring_case",
            QueryText(Join({ BracketSection("", 0, 1),
                             CondSection("1.", "employee.lastname", "startingwith", "S", "") })),
            "1.@1",
            { "EMPLOYEE.LastName", "StartingWith", "S", "" },
            {} },
        ReadCase { "nested_brackets_and_odd_link_type_kept",
                   QueryText(Join({ BracketSection("", 0, 1), BracketSection("1.", 7, 1),
                                    BracketSection("1.1.", 1, 1),
                                    CondSection("1.1.1.", "CUSTOMER.Company", "IsNull", "", "") })),
                   "1.@1 1.1.@2 1.1.1.@3",
                   { "CUSTOMER.Company", "IsNull", "", "" },
                   Join({ BracketSection("", 0, 1), BracketSection("1.", 7, 1),
                          BracketSection("1.1.", 1, 1),
                          CondSection("1.1.1.", "CUSTOMER.Company", "IsNull", "", "") }) },
        ReadCase { "numbers_in_other_forms_name_no_row",
                   QueryText(Join({ BracketSection("", 0, 2),
                                    CondSection("01.", "CUSTOMER.Company", "EqualTo", "a", ""),
                                    CondSection("2.", "CUSTOMER.Company", "EqualTo", "b", "") })),
                   "1.@1",
                   { "CUSTOMER.Company", "EqualTo", "b", "" },
                   {} },
        ReadCase { "sections_out_of_order_read_by_number",
                   QueryText(Join({ CondSection("2.", "CUSTOMER.Company", "EqualTo", "b", ""),
                                    BracketSection("", 0, 2),
                                    CondSection("1.", "CUSTOMER.Company", "EqualTo", "a", "") })),
                   "1.@1 2.@2",
                   { "CUSTOMER.Company", "EqualTo", "a", "" },
                   {} },
        ReadCase { "first_of_two_sections_of_one_name_wins",
                   QueryText(Join({ BracketSection("", 0, 2), BracketSection("1.", 1, 1),
                                    CondSection("1.1.", "CUSTOMER.Company", "EqualTo", "a", ""),
                                    CondSection("1.", "CUSTOMER.Company", "EqualTo", "b", ""),
                                    CondSection("1.1.", "CUSTOMER.Company", "EqualTo", "c", ""),
                                    CondSection("2.", "CUSTOMER.Company", "EqualTo", "d", "") })),
                   "1.@1 1.1.@2 2.@3",
                   { "CUSTOMER.Company", "EqualTo", "a", "" },
                   {} },
        ReadCase { "row_before_its_bracket",
                   QueryText(Join({ CondSection("1.1.", "CUSTOMER.Company", "EqualTo", "a", ""),
                                    BracketSection("", 0, 1), BracketSection("1.", 0, 1) })),
                   "1.@1 1.1.@2",
                   { "CUSTOMER.Company", "EqualTo", "a", "" },
                   {} },
        // The head read after the rows still counts: here the version says
        // the dates are stored as typed.
        ReadCase { "main_section_after_the_rows",
                   Join({ { "[Description]", "", "[RFields]", "Count=0", "" },
                          BracketSection("", 0, 1),
                          CondSection("1.", "ORDERS.SaleDate", "EqualTo", "12/31/95", ""),
                          { "[Main]", "Version=1.1", "MainTable=ORDERS", "" } }),
                   "1.@1",
                   { "ORDERS.SaleDate", "EqualTo", "12/31/95", "" },
                   {} },
        ReadCase { "empty_sections_and_children_of_a_condition_are_no_rows",
                   QueryText(Join({ BracketSection("", 0, 3),
                                    CondSection("1.", "CUSTOMER.Company", "EqualTo", "a", ""),
                                    CondSection("1.1.", "CUSTOMER.Company", "EqualTo", "x", ""),
                                    { "[Row2.]", "" },
                                    BracketSection("2.1.", 0, 0),
                                    { "[Row3.]" } })),
                   "1.@1",
                   { "CUSTOMER.Company", "EqualTo", "a", "" },
                   {} },
        // The result field list then reads the whole text itself.
        ReadCase { "result_field_count_beyond_its_sections",
                   Replaced(QueryText(Join({ BracketSection("", 0, 1),
                                             CondSection("1.", "CUSTOMER.Company", "EqualTo",
                                                         "a", "") })),
                            "Count=0", "Count=1"),
                   "1.@1",
                   {},
                   {} },
        ReadCase { "keys_in_any_order_and_case_first_of_each_counts",
                   QueryText({ "[Row]", "rowcount=1", "ROWTYPE=1", "LinkType=1", "RowType=0", "",
                               "[Row1.]", "Value1=a", "operator=EqualTo", "RowType=0",
                               "FldName=CUSTOMER.Company", "Value1=b", "Value2", "=c", "" }),
                   "1.@1",
                   { "CUSTOMER.Company", "EqualTo", "a", "" },
                   {} },
        ReadCase { "lines_before_the_first_header_and_broken_headers_are_passed_over",
                   Join({ { "RowType=0", "[Row" },
                          QueryText(Join({ BracketSection("", 0, 1), { "[Row1.", "RowType=1" },
                                           CondSection("1.", "CUSTOMER.Company", "EqualTo", "a",
                                                       "") })) }),
                   "1.@1",
                   { "CUSTOMER.Company", "EqualTo", "a", "" },
                   {} }),
    [](const auto &info) { return std::string(info.param.name); });

// What the application does on every "Open Query": the model is active and
// holds a query already.
TEST_F(QueryFileTest, ReadingIntoAnActiveModelReplacesItsQuery)
{
    model.LoadFromFile(SampleFile);
    // Adding a bracket gives the old tree nested rows, so the log shows them deleted before the
    // new query's rows are created.
    model.AddBracketCommand(*model.RootBracket());
    ASSERT_TRUE(model.Active());
    StringList text = ReadLinesFromFile(std::string(TESSERA_TEST_DATA) + "/nested.qry");
    // The file has no titles, so these are prepended; each title is split at '@' into a bracket's
    // head and tail text.
    text.insert(text.begin(),
                { "[Titles]", "Title0=Show rows where @ hold", "Title1=Rows where @ hold", "" });
    EventLog log;
    // The observer is added after the first load, so only the replacement's events are logged.
    model.AddObserver(&log);

    // A child's deletion is logged before its parent's: 2.1. goes before 2.
    model.LoadFromStrings(text);

    // Views hear of the deactivation first, the old rows go, the new ones
    // come, and the reactivation shows them.
    EXPECT_EQ(log.Events,
              (std::vector<std::string> {
                  "changed root Visible", "changed 1. Visible", "changed 2. Visible",
                  "changed 2.1. Visible", "active 0", "deleted 1.", "deleted 2.1.", "deleted 2.",
                  "created 1.", "created 2.", "created 2.1.",
                  "created 2.2.", "created 3.", "created 3.1.", "created 4.", "titles",
                  "result fields", "query",
                  "changed root Title", "changed root Visible", "changed 1. Visible",
                  "changed 2. Visible", "changed 2.1. Visible", "changed 2.2. Visible",
                  "changed 3. Visible", "changed 3.1. Visible", "changed 4. Visible",
                  "active 1" }));
    EXPECT_EQ(Layout(*model.RootBracket()), "1.@1 2.@2 2.1.@3 2.2.@4 3.@5 3.1.@6 4.@7");

    // Every row read must point back to the bracket that holds it, both at the top and inside a
    // bracket.
    TFilterBracket *root = model.RootBracket();
    for (int i = 0; i < root->Count(); ++i)
        EXPECT_EQ(root->Rows(i)->ParentBracket(), root) << i;
    TFilterBracket *any = root->Rows(1)->AsBracket();
    EXPECT_EQ(any->Rows(1)->ParentBracket(), any);
    EXPECT_EQ(root->HeadText(), "Show rows where ");
    EXPECT_EQ(root->TailText(), " hold");
    EXPECT_EQ(any->HeadText(), "Rows where ");
    EXPECT_EQ(any->TailText(), " hold");

    // The rows work as rows of this model: deleting one goes through its
    // parent and renumbers the rest.
    model.DeleteRowCommand(*root->Rows(0));
    // Deleting row 1 moves bracket 2. to 1. and renumbers its children 1.1. and 1.2.; the old 3.
    // becomes 2. and the old 4. becomes 3.
    EXPECT_EQ(Layout(*root), "1.@1 1.1.@2 1.2.@3 2.@4 2.1.@5 3.@6");
    model.BuildQuery();
    // Each bracket becomes a parenthesised group of its rows, and the dates read from nested.qry
    // come out as ISO literals.
    EXPECT_EQ(model.QResult().WhereLines,
              (StringList { "(", "(", "O.PaymentMethod = 'AmEx' or", "O.PaymentMethod = 'Visa'",
                            ") and", " not (", "E.LastName like '%son%'", ") and",
                            "O.SaleDate between '1996-01-01 00:00:00' and '1996-12-31 12:00:00'",
                            ")" }));
}

TEST_F(QueryFileTest, ChoosingAFieldForgetsTheUnresolvedName)
{
    model.LoadFromStrings(
        QueryText(Join({ BracketSection("", 0, 2),
                         CondSection("1.", "EMPLOYEE.Gone", "StartingWith", "x", ""),
                         CondSection("2.", "EMPLOYEE.LastName", "Vanished", "y", "") })));
    // Setting a field drops the unresolved field name. As the written rows show, the operation
    // falls back to EqualTo and the values are cleared.
    Cond(0).SetField(structure->FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"));
    // Setting an operation drops the unresolved operation name; the field is kept and the value
    // cleared.
    Cond(1).SetOperat(structure->FindOperation("Contains"));

    EXPECT_EQ(Cond(0).UnresolvedFieldName(), "");
    EXPECT_EQ(Cond(1).UnresolvedOperatName(), "");
    StringList saved = Saved(model);
    EXPECT_EQ(StringList(std::find(saved.begin(), saved.end(), "[Row]"), saved.end()),
              Join({ BracketSection("", 0, 2),
                     CondSection("1.", "CUSTOMER.Company", "EqualTo", "", ""),
                     CondSection("2.", "EMPLOYEE.LastName", "Contains", "", "") }));
    model.BuildQuery();
    // Contains on an empty value gives '%%' as the pattern.
    EXPECT_EQ(model.QResult().WhereLines,
              (StringList { "(", "C.Company = '' and", "E.LastName like '%%'", ")" }));
}

TEST_F(QueryFileTest, TextWithoutTitlesKeepsPanelTitles)
{
    model.SetTitle(2, "every");
    StringList withoutTitles = QueryText({});
    // Cutting everything before [Main] leaves a text without a [Titles] section.
    withoutTitles.erase(withoutTitles.begin(),
                        std::find(withoutTitles.begin(), withoutTitles.end(), "[Main]"));
    model.LoadFromStrings(withoutTitles);
    // A text without titles keeps the title set on the panel.
    EXPECT_EQ(model.Title(2), "every");

    StringList withTitles = Saved(model);
    // The saved list starts with [Titles] and then Title0, so index 3 is Title2 and index 4 is
    // Title3.
    withTitles[3] = "Title2=each";
    withTitles[4] = "Title3="; // empty: keeps the panel's
    model.SetTitle(3, "some");
    model.LoadFromStrings(withTitles);
    EXPECT_EQ(model.Title(2), "each");
    EXPECT_EQ(model.Title(3), "some");

    // With SaveTitles off, the reader ignores the [Titles] section and the writer leaves it out,
    // so the text starts at [Main].
    model.SaveTitles = false;
    withTitles[3] = "Title2=ignored";
    model.LoadFromStrings(withTitles);
    EXPECT_EQ(model.Title(2), "each");
    EXPECT_EQ(Saved(model).front(), "[Main]");
}

TEST_F(QueryFileTest, DescriptionLineStartingWithBracketEndsTheDescription)
{
    // A description line starting with '[' reads as a section header, so the description ends
    // before it.
    model.SetDescription({ "first", "[second]", "third" });
    model.LoadFromStrings(Saved(model));
    EXPECT_EQ(model.Description(), (StringList { "first" }));
}

// A message ending in '*' is matched as a prefix only; CheckFails drops the star before comparing.
struct BadTextCase
{
    const char *name;
    StringList text;
    std::string message;
};

class QueryFileBadTextTest : public QueryFileTest, public ::testing::WithParamInterface<BadTextCase>
{
protected:
    void CheckFails(QueryModel &model, ReadWay way);
};

StringList DeepText(int depth)
{
    // Each level appends '1.' to the number, so depth 300 gives [Row] and bracket sections nested
    // 300 levels below it, beyond the 256 levels the message names.
    StringList rows = BracketSection("", 0, 1);
    std::string rowNo;
    for (int i = 0; i < depth; ++i) {
        rowNo += "1.";
        StringList section = BracketSection(rowNo, 0, 1);
        rows.insert(rows.end(), section.begin(), section.end());
    }
    return QueryText(rows);
}

// In a version 1.2 text the date is stored as day 35065, so these rows read as 1996-01-01; the
// bad-text cases break them one key at a time.
const StringList GoodRows = Join(
    { BracketSection("", 0, 1), CondSection("1.", "ORDERS.SaleDate", "EqualTo", "35065", "") });

// A failed read leaves everything as it was: titles, main table,
// description, result fields, rows, Version and Active.
TEST_P(QueryFileBadTextTest, FailsWithMessageAndChangesNothing)
{
    for (const ReadWay way : { ReadWay::Lines, ReadWay::Text }) {
        SCOPED_TRACE(WayName(way));
        QueryModel model;
        model.SetDbStruct(structure.get());
        CheckFails(model, way);
    }
}

void QueryFileBadTextTest::CheckFails(QueryModel &model, ReadWay way)
{
    // The model starts from the sample. Title 5 and the active flag are then changed, so the state
    // differs from any fresh load and a partial reset would show in the comparison.
    model.LoadFromFile(SampleFile);
    model.SetTitle(5, "not every");
    model.SetActive(false);
    const StringList before = Saved(model);
    const double version = model.Version();
    // The observer is added after this setup, so any event it logs comes from the failed read.
    EventLog log;
    model.AddObserver(&log);

    try {
        Load(model, GetParam().text, way);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // Only the part before the star is compared, for messages whose ending varies.
        if (GetParam().message.back() == '*')
            EXPECT_EQ(e.Message().substr(0, GetParam().message.size() - 1),
                      GetParam().message.substr(0, GetParam().message.size() - 1));
        else
            EXPECT_EQ(e.Message(), GetParam().message);
    }
    // The written text, version and inactive state stay as they were, and no event fires.
    EXPECT_EQ(Saved(model), before);
    EXPECT_EQ(model.Version(), version);
    EXPECT_FALSE(model.Active());
    EXPECT_TRUE(log.Events.empty());
}

// Numbers that do not parse fail with the converter's message, and a missing RowCount reads as an
// empty value. A link type must lie from 0 to 255, so 256 and -1 fail as 300 does. A stored date
// must parse and fall within the calendar. The top section must describe a bracket. Titles are
// checked before any row. When sections are out of order, the error of the lowest-numbered row is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryFileBadTextTest,
    ::testing::Values(
        BadTextCase { "version_not_a_number",
                      Replaced(QueryText(GoodRows), "Version=1.2", "Version=1,2"),
                      "'1,2' is not a valid floating point value" },
        BadTextCase { "row_type_not_a_number",
                      Replaced(QueryText(GoodRows), "RowType=0", "RowType=cond"),
                      "'cond' is not a valid integer value" },
        BadTextCase { "link_type_not_a_number",
                      Replaced(QueryText(GoodRows), "LinkType=0", "LinkType=all"),
                      "'all' is not a valid integer value" },
        BadTextCase { "row_count_missing", Replaced(QueryText(GoodRows), "RowCount=1", "Rows=1"),
                      "'' is not a valid integer value" },
        BadTextCase { "result_field_count_not_a_number",
                      Replaced(QueryText(GoodRows), "Count=0", "Count=two"),
                      "'two' is not a valid integer value" },
        BadTextCase { "stored_date_not_a_number",
                      Replaced(QueryText(GoodRows), "Value1=35065", "Value1=1/1/96"),
                      "'1/1/96' is not a valid floating point value" },
        BadTextCase { "link_type_beyond_a_byte",
                      Replaced(QueryText(GoodRows), "LinkType=0", "LinkType=300"),
                      "Invalid link type 300 in section [Row]" },
        BadTextCase { "link_type_just_beyond_a_byte",
                      Replaced(QueryText(GoodRows), "LinkType=0", "LinkType=256"),
                      "Invalid link type 256 in section [Row]" },
        BadTextCase { "link_type_negative",
                      Replaced(QueryText(GoodRows), "LinkType=0", "LinkType=-1"),
                      "Invalid link type -1 in section [Row]" },
        BadTextCase { "stored_date_beyond_the_calendar",
                      Replaced(QueryText(GoodRows), "Value1=35065", "Value1=99999999"),
                      "'99999999' is not a valid date and time" },
        BadTextCase { "top_row_is_a_condition",
                      QueryText(CondSection("", "CUSTOMER.Company", "EqualTo", "a", "")),
                      "The top row section [Row] must describe a bracket" },
        BadTextCase { "header_title_without_link_word",
                      Join({ { "[Titles]", "Title0=Choose records", "" }, QueryText(GoodRows) }),
                      "Invalid filter title" },
        BadTextCase {
            "bracket_title_without_link_word",
            Join({ { "[Titles]", "Title1=of the following", "" },
                   QueryText(Join({ BracketSection("", 0, 1), BracketSection("1.", 0, 0) })) }),
            "Invalid string format" },
        BadTextCase { "nested_too_deep", DeepText(300), "Rows are nested deeper than 256 levels*" },
        BadTextCase { "garbage",
                      { "\x01\x02garbage", "=", "[", "]]", "[Row]", "RowType=1", "LinkType=0",
                        "RowCount=-5" },
                      "'' is not a valid integer value" },
        // Read in the text's order, row 2 fails first; the rows are read
        // by number, and row 1's error is the one to report.
        BadTextCase { "first_error_by_row_number_when_out_of_order",
                      QueryText(Join({ BracketSection("", 0, 2),
                                       Replaced(CondSection("2.", "CUSTOMER.Company", "EqualTo",
                                                            "b", ""),
                                                "RowType=0", "RowType=two"),
                                       Replaced(CondSection("1.", "CUSTOMER.Company", "EqualTo",
                                                            "a", ""),
                                                "RowType=0", "RowType=one") })),
                      "'one' is not a valid integer value" },
        BadTextCase { "title_checked_before_any_row",
                      Join({ { "[Titles]", "Title0=Choose records", "" },
                             QueryText(Replaced(GoodRows, "RowType=0", "RowType=cond")) }),
                      "Invalid filter title" }),
    [](const auto &info) { return std::string(info.param.name); });

// Texts of shapes the query model never writes but a person or another
// program may: each reads the same line at a time as through the section
// index.
TEST_F(QueryFileTest, UnusualShapesReadAlikeBothWays)
{
    // With the titles the model writes: a text without them is read through
    // the index alone.
    const StringList written = Saved(model);
    // head takes the written lines up to and including the first blank one, which is the [Titles]
    // section the model writes.
    StringList head(written.begin(), std::find(written.begin(), written.end(), "") + 1);
    ASSERT_EQ(head.front(), "[Titles]");
    // The head has version 1.2 and one result field, so each case checks that the Company field
    // was read.
    head.insert(head.end(), { "[Main]", "Version=1.2", "MainTable=CUSTOMER", "RFieldCount=1", "" });
    const StringList resultFields { "[RFields]", "Count=1", "", "[RField1]", "Formula=@1",
                                    "Fields=CUSTOMER.Company", "Name=Company", "Caption=Company",
                                    "Sorting=1", "" };
    const StringList described { "[Description]", "Customers", "" };
    struct Case
    {
        const char *Name;
        StringList Text;
        std::string Layout;
        StringList Description;
        std::string FirstValue; // Value1 of the first condition, when there is one
    };
    // Each case pairs an odd shape with the tree, description and first value that both readers
    // must give. A section of blank lines names no row, and a blank [Row] leaves the tree empty.
    const Case cases[] = {
        { "result_fields_without_a_row_section", Join({ head, described, resultFields }), "",
          { "Customers" }, "" },
        { "result_fields_after_the_description_and_no_rows",
          Join({ head, { "[Description]", "Customers" }, resultFields }), "", { "Customers" }, "" },
        { "indented_description_lines",
          Join({ head, { "[Description]", "first", "  indented", "\tafter a tab", " ", "last", "" },
                 resultFields, GoodRows }),
          "1.@1",
          { "first", "  indented", "\tafter a tab", " ", "last" },
          "1996-01-01" },
        { "row_section_of_one_blank_line",
          Join({ head, described, resultFields, BracketSection("", 0, 2), { "[Row1.]", "" },
                 CondSection("2.", "CUSTOMER.Company", "EqualTo", "b", "") }),
          "1.@1",
          { "Customers" },
          "b" },
        { "last_row_section_of_one_blank_line",
          Join({ head, described, resultFields, BracketSection("", 0, 2),
                 CondSection("1.", "CUSTOMER.Company", "EqualTo", "a", ""), { "[Row2.]", "" } }),
          "1.@1",
          { "Customers" },
          "a" },
        { "top_row_section_of_one_blank_line",
          Join({ head, described, resultFields, { "[Row]", "" },
                 CondSection("1.", "CUSTOMER.Company", "EqualTo", "a", "") }),
          "",
          { "Customers" },
          "" },
        { "row_section_of_blank_lines_and_keys",
          Join({ head, described, resultFields, BracketSection("", 0, 1),
                 { "[Row1.]", "", " ", "RowType=0", "FldName=CUSTOMER.Company", "Operator=EqualTo",
                   "Value1=c", "" } }),
          "1.@1",
          { "Customers" },
          "c" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        StringList saved[2];
        for (const ReadWay way : { ReadWay::Lines, ReadWay::Text }) {
            SCOPED_TRACE(WayName(way));
            QueryModel read;
            read.SetDbStruct(structure.get());
            // Every shape here must read without an error.
            ASSERT_NO_THROW(Load(read, c.Text, way));
            EXPECT_EQ(Layout(*read.RootBracket()), c.Layout);
            EXPECT_EQ(read.Description(), c.Description);
            ASSERT_EQ(read.QResult().RFields().Count(), 1);
            EXPECT_EQ(read.QResult().RFields().Items(0)->Name(), "Company");
            if (!c.FirstValue.empty()) {
                ASSERT_GT(read.RootBracket()->Count(), 0);
                ASSERT_TRUE(read.RootBracket()->Rows(0)->AsCond());
                EXPECT_EQ(read.RootBracket()->Rows(0)->AsCond()->Value1(), c.FirstValue);
            }
            // The bool index puts the reading from lines at 0 and the reading from text at 1.
            saved[way == ReadWay::Text] = Saved(read);
        }
        // Both ways must write the same text.
        EXPECT_EQ(saved[0], saved[1]);
    }
}

TEST_F(QueryFileTest, ReadingWithoutStructureFails)
{
    QueryModel bare;
    try {
        // With no structure set, loading fails and the model stays inactive.
        bare.LoadFromFile(SampleFile);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "DBStruct property must be specified");
    }
    EXPECT_FALSE(bare.Active());
}

TEST_F(QueryFileTest, BadDateValueStopsWritingAndLeavesFileAlone)
{
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / "tessera-queryfile-test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "query.qry").string();
    model.LoadFromFile(SampleFile);
    // The first save writes the sample unchanged, giving a known file to compare against later.
    model.SaveToFile(file);
    EXPECT_EQ(ReadLinesFromFile(file), ReadLinesFromFile(SampleFile));

    TFilterCond *cond = model.RootBracket()->AddCond();
    cond->SetField(structure->FindField(TDSNameKind::nkFullName, "ORDERS.ShipDate"));
    // '31.12.1995' is not in ISO form, so writing fails when it reaches this value.
    cond->SetValue(1, "31.12.1995");
    StringList lines { "untouched" };
    try {
        model.SaveToStrings(lines);
        FAIL() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'31.12.1995' is not a valid date and time");
    }
    // The target list keeps its old line, so nothing is handed over when writing fails.
    EXPECT_EQ(lines, StringList { "untouched" });
    EXPECT_THROW(model.SaveToFile(file), EConvertError);
    // SaveToFile throws as well, and the file on disk still holds the sample.
    EXPECT_EQ(ReadLinesFromFile(file), ReadLinesFromFile(SampleFile));
    std::filesystem::remove_all(dir);
}

TEST_F(QueryFileTest, MissingFileReportsItsName)
{
    try {
        model.LoadFromFile("/nonexistent/q.qry");
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The message quotes the name that was given.
        EXPECT_EQ(e.Message(), "Cannot open file \"/nonexistent/q.qry\"");
    }
}

// A file that is no query says so and names itself, rather than failing on
// the first key it lacks; the query shown stays.
TEST_F(QueryFileTest, AFileThatIsNotAQuerySaysSoAndNamesTheFile)
{
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / "tessera-not-a-query-test";
    std::filesystem::create_directories(dir);
    const std::string structureFile = std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs";
    const std::string textFile = (dir / "notes.txt").string();
    const std::string binaryFile = (dir / "picture.png").string();
    // Three files that are not queries are tried: the structure file, a short text with a broken
    // header, and a run of binary bytes.
    std::ofstream(textFile) << "Shopping list\nmilk\n[not a section\n";
    std::ofstream(binaryFile, std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
    // The query already loaded must survive each refused file and stay active.
    model.LoadFromFile(SampleFile);
    const StringList before = Saved(model);
    for (const std::string &file : { structureFile, textFile, binaryFile }) {
        try {
            model.LoadFromFile(file);
            ADD_FAILURE() << file << " read";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "\"" + file + "\" is not a query file");
        }
        EXPECT_EQ(Saved(model), before) << file;
        EXPECT_TRUE(model.Active()) << file;
    }
    // Read from lines or text rather than a file, the message has no file name to give.
    for (ReadWay way : { ReadWay::Lines, ReadWay::Text }) {
        try {
            Load(model, ReadLinesFromFile(structureFile), way);
            ADD_FAILURE() << WayName(way) << " read";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "The text is not a query") << WayName(way);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(QueryFileTest, StoredValuesOfOtherTypesPassUnchanged)
{
    // The condition has no field, so the stored values are not converted and read back as given.
    TFilterCond *cond = model.RootBracket()->AddCond();
    model.SetStoredValues("35065", "x", *cond);
    std::string v1, v2;
    model.GetStoredValues(*cond, v1, v2);
    EXPECT_EQ(v1, "35065");
    EXPECT_EQ(v2, "x");
}

} // namespace

namespace {

TEST_F(QueryFileTest, TimeValuesStoreAsDayFractionsAndBuildAsTimes)
{
    TDSField *shipDate = structure->FindField(TDSNameKind::nkFullName, "ORDERS.ShipDate");
    // The field becomes a time field on this test's structure only, since SetUp loads a fresh one
    // for each test.
    shipDate->FieldType = 10; // Time
    TFilterCond *cond = model.RootBracket()->AddCond();
    cond->SetField(shipDate);
    cond->SetValue(1, "12:30:00");
    std::string v1, v2;
    model.GetStoredValues(*cond, v1, v2);
    // 12:30 is 12.5 of 24 hours, and 12.5/24 = 0.520833333333333 of a day at 15 significant
    // digits.
    EXPECT_EQ(v1, "0.520833333333333");
    EXPECT_EQ(v2, "");

    model.LoadFromStrings(Saved(model));
    const TFilterCond &read = Cond(0);
    // Read back, the day fraction falls on day 0, 1899-12-30, at 12:30:00, yet the SQL literal
    // writes only the time.
    EXPECT_EQ(read.Value1(), "1899-12-30 12:30:00");
    model.BuildQuery();
    EXPECT_EQ(model.QResult().WhereLines, (StringList { "(", "O.ShipDate = '12:30:00'", ")" }));
}

// Texts mangled at random either read or fail with an Exception that leaves
// the query as it was; nothing else may happen.
TEST_F(QueryFileTest, MangledTextsReadOrFailCleanly)
{
    // Each round starts from nested.qry and mangles a copy of it.
    const StringList sample = ReadLinesFromFile(std::string(TESSERA_TEST_DATA) + "/nested.qry");
    const StringList pieces = { "",
                                "[",
                                "]",
                                "=",
                                "[Row1.]",
                                "[Row]",
                                "RowType=1",
                                "RowType=0",
                                "RowCount=9",
                                "LinkType=5",
                                "Count=3",
                                "Value1=x'y",
                                "Version=1.1",
                                "FldName=ORDERS.SaleDate",
                                "Operator=Between",
                                "\x01",
                                "RowCount=-1",
                                "[RField1]",
                                "Version=",
                                "Title0=@" };
    // A fixed seed makes every run mangle the same texts, so a failing round can be repeated by
    // its number.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Each random number is 15 bits taken from the state.
        return (seed >> 16) & 0x7fff;
    };
    // A version 1.1 text may hold date values that are no dates in the
    // user's form: such a query reads but cannot be written.
    auto Snapshot = [this](const QueryModel &m) {
        // A snapshot holds the layout, version, active flag and written text, or the write error
        // when the query cannot be written.
        StringList state { Layout(*m.RootBracket()), std::to_string(m.Version()),
                           m.Active() ? "active" : "inactive" };
        try {
            StringList saved = Saved(m);
            state.insert(state.end(), saved.begin(), saved.end());
        } catch (const EConvertError &e) {
            state.push_back(e.Message());
        }
        return state;
    };
    int read = 0;
    for (int round = 0; round < 1500; ++round) {
        StringList text = sample;
        // Each round applies 1 to 4 edits.
        for (int edits = 1 + int(next() % 4); edits > 0; --edits) {
            const std::size_t at = next() % text.size();
            // Each edit deletes a line, replaces it with a piece, inserts a piece, or cuts the
            // line to a random length.
            switch (next() % 4) {
            case 0:
                text.erase(text.begin() + std::ptrdiff_t(at));
                break;
            case 1:
                text[at] = pieces[next() % pieces.size()];
                break;
            case 2:
                text.insert(text.begin() + std::ptrdiff_t(at), pieces[next() % pieces.size()]);
                break;
            default:
                // Taking the modulo of size()+1 lets the cut keep anything from nothing to the
                // whole line.
                text[at] = text[at].substr(0, next() % (text[at].size() + 1));
                break;
            }
            // An empty list would make the next modulo by text.size() divide by zero, so one blank
            // line is kept.
            if (text.empty())
                text.push_back("");
        }
        const StringList before = Snapshot(model);
        std::string outcome;
        try {
            model.LoadFromStrings(text);
            ++read;
            outcome = JoinLines(Snapshot(model));
        } catch (const Exception &e) {
            // A failed read must leave the snapshot equal to the one taken before it.
            ASSERT_EQ(Snapshot(model), before) << "round " << round;
            outcome = e.Message();
        }
        // Read as a text, the same query or the same error.
        QueryModel other;
        // A second model reads the same text joined into one string, and its snapshot or error
        // message must equal the first model's outcome.
        other.SetDbStruct(structure.get());
        try {
            other.LoadFromText(JoinLines(text));
            ASSERT_EQ(JoinLines(Snapshot(other)), outcome) << "round " << round;
        } catch (const Exception &e) {
            ASSERT_EQ(e.Message(), outcome) << "round " << round;
        }
    }
    // At least one round must read, so the test cannot pass on errors alone.
    EXPECT_GT(read, 0);
}

} // namespace

// A file is read a piece at a time: a large query, its lines across many
// pieces, reads as its lines do; a NUL ends the text.
TEST_F(QueryFileTest, LargeFileReadsAsItsLines)
{
    // The root bracket holds 8000 rows. Every 50th is an empty bracket; of the rest, odd rows are
    // Company conditions and even rows SaleDate conditions on day 35000 + i.
    StringList rows = BracketSection("", 1, 8000);
    for (int i = 1; i <= 8000; ++i) {
        const std::string no = std::to_string(i) + ".";
        const StringList row = i % 50 == 0
            ? BracketSection(no, 0, 0)
            : CondSection(no, i % 2 ? "CUSTOMER.Company" : "ORDERS.SaleDate", "EqualTo",
                          i % 2 ? "Company " + no : std::to_string(35000 + i), "");
        rows.insert(rows.end(), row.begin(), row.end());
    }
    const StringList text = QueryText(rows);
    QueryModel fromLines;
    fromLines.SetDbStruct(structure.get());
    fromLines.LoadFromStrings(text);
    // Reading as lines gives the reference that the file read must equal.
    ASSERT_EQ(fromLines.RootBracket()->Count(), 8000);

    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / "tessera-queryfile-large-test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "large.qry").string();
    std::string bytes = JoinLines(text);
    // The text exceeds 512 KiB, so it spans many read pieces and lines cross piece boundaries.
    ASSERT_GT(bytes.size(), std::size_t(512) * 1024);
    std::ofstream(file, std::ios::binary) << bytes;
    model.LoadFromFile(file);
    EXPECT_EQ(Saved(model), Saved(fromLines));

    // A NUL before [Row4000.] ends the text there, so rows 1 to 3999 are read even though RowCount
    // says 8000.
    bytes.insert(bytes.find("[Row4000.]"), std::string(1, '\0'));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    model.LoadFromFile(file);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(model.RootBracket()->Count(), 3999);
}

// A query written by an 8-bit program: its bytes are Windows-1252.
TEST_F(QueryFileTest, EightBitFileReadsAsWindows1252AndSavesAsUtf8)
{
    const std::string eightBit = std::string(TESSERA_TEST_DATA) + "/mueller-cp1252.qry";
    // The name in UTF-8, as the model holds it after reading the 8-bit file.
    const std::string name = "M\xC3\xBCller";
    model.LoadFromFile(eightBit);
    EXPECT_EQ(model.Description(), StringList { "Kunden von " + name });
    EXPECT_EQ(Cond(0).Value(1), name);
    model.BuildQuery();
    // The converted name reaches the value and the LIKE pattern alike.
    EXPECT_EQ(model.QResult().WhereLines,
              (StringList { "(", "E.LastName like '" + name + "%'", ")" }));

    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / "tessera-queryfile-encoding-test";
    std::filesystem::create_directories(dir);
    const std::string saved = (dir / "query.qry").string();
    model.SaveToFile(saved);
    const std::string written = FileBytes(saved);
    std::filesystem::remove_all(dir);
    // The saved file equals the original bytes with only the name re-encoded as UTF-8, so nothing
    // else in the file changes on the way through.
    EXPECT_EQ(written, ReplaceAll(FileBytes(eightBit), "M\xFCller", name));
}
