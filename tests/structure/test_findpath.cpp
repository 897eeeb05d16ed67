// The join path search: the demo cases, its failures, and agreement with the
// plain level-by-level expansion on many small random structures.
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include "plainfindpath.h"
#include "structuretestdata.h"

#include <gtest/gtest.h>
#include <random>

using namespace tessera;
using tessera::testing::LoadDemo;
using tessera::testing::PlainFindPath;
using tessera::testing::TableNames;

namespace {

// The path's tables, or the failure's kind and message.
std::string Outcome(const std::function<std::string()> &search)
{
    // Turns a result or a failure into one string, so the fast search and the plain expansion can
    // be compared with one equality and a wrong failure shows as a wrong text. The EDBSError
    // clause stands first, so an error it catches keeps its own prefix and does not get the
    // general one.
    try {
        return search();
    } catch (const EDBSError &e) {
        return "EDBSError: " + e.Message();
    } catch (const Exception &e) {
        return "Exception: " + e.Message();
    }
}

std::string FastOutcome(TOxDBStructure &structure, const std::string &first,
                        const std::string &second)
{
    // FindPath hands back the structure's own path object, which the next search overwrites, so
    // its table names are read at once inside the lambda.
    return Outcome([&] { return TableNames(structure.FindPath(first, second).TableList()); });
}

std::string PlainOutcome(const TOxDBStructure &structure, const std::string &first,
                         const std::string &second)
{
    // The plain expansion gets the structure only as const and returns its tables directly, not
    // through the structure's path.
    return Outcome([&] { return TableNames(PlainFindPath(structure, first, second)); });
}

} // namespace

TEST(FindPath, DemoStructure)
{
    const auto demo = LoadDemo();
    // LONELY has no links, so paths to, from or through it fail with the general Exception. A name
    // the structure lacks raises EDBSError instead, and with two unknown names the first one is
    // reported.
    demo->AddTable("LONELY", "LONELY");
    struct Row
    {
        const char *name;
        const char *first;
        const char *second;
        const char *outcome;
    } rows[] = {
        { "direct_link", "CUSTOMER", "ORDERS", "CUSTOMER ORDERS" },
        { "against_link_direction", "ORDERS", "CUSTOMER", "ORDERS CUSTOMER" },
        { "longest_chain", "CUSTOMER", "VENDORS", "CUSTOMER ORDERS ITEMS PARTS VENDORS" },
        { "through_shared_table", "EMPLOYEE", "CUSTOMER", "EMPLOYEE ORDERS CUSTOMER" },
        { "names_ignore_case", "customer", "vendors", "CUSTOMER ORDERS ITEMS PARTS VENDORS" },
        { "table_to_itself", "CUSTOMER", "CUSTOMER", "CUSTOMER ORDERS CUSTOMER" },
        { "table_with_several_links_to_itself", "ITEMS", "ITEMS", "ITEMS ORDERS ITEMS" },
        { "lonely_to_itself", "LONELY", "LONELY", "Exception: Cann't find path between tabels" },
        { "lonely_as_second", "CUSTOMER", "LONELY", "Exception: Cann't find path between tabels" },
        { "lonely_as_first", "LONELY", "ORDERS", "Exception: Cann't find path between tabels" },
        { "unknown_second", "CUSTOMER", "Nowhere", "EDBSError: No such table Nowhere" },
        { "unknown_first_looked_up_first", "Ghost", "Nowhere", "EDBSError: No such table Ghost" },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(FastOutcome(*demo, row.first, row.second), row.outcome) << row.name;
        EXPECT_EQ(PlainOutcome(*demo, row.first, row.second), row.outcome) << row.name;
    }
}

TEST(FindPath, ReturnsTheStructuresPathWhichAFailureLeavesAlone)
{
    const auto demo = LoadDemo();
    demo->AddTable("LONELY", "LONELY");
    TDSPath &first = demo->FindPath("CUSTOMER", "VENDORS");
    TDSPath &second = demo->FindPath("ORDERS", "EMPLOYEE");
    // Both searches return the same object, the structure's Path(), so the second search replaced
    // the tables of the first.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&second, &demo->Path());
    EXPECT_EQ(TableNames(second.TableList()), "ORDERS EMPLOYEE");
    EXPECT_EQ(second.LastTable()->TableName(), "EMPLOYEE");
    // FindTable takes a structure index and gives that table only while it is on the path.
    // EMPLOYEE, index 1, is on it; CUSTOMER, index 0, is not.
    EXPECT_EQ(second.FindTable(1), demo->Tables(1));
    EXPECT_EQ(second.FindTable(0), nullptr);
    // Neither kind of failure touches the path left by the last successful search.
    EXPECT_THROW(demo->FindPath("CUSTOMER", "LONELY"), Exception);
    EXPECT_THROW(demo->FindPath("CUSTOMER", "Nowhere"), EDBSError);
    EXPECT_EQ(TableNames(demo->Path().TableList()), "ORDERS EMPLOYEE");

    TDSPath copy(nullptr);
    // A path without a structure refuses to add tables. Assign then takes both the structure and
    // the table list from its source.
    EXPECT_THROW(copy.AddTable(0), EDBSError);
    copy.Assign(second);
    EXPECT_EQ(copy.Structure(), demo.get());
    EXPECT_EQ(TableNames(copy.TableList()), "ORDERS EMPLOYEE");
    // Here 2 is both the new position on the path and the structure index of ITEMS, so this check
    // does not tell the two apart.
    EXPECT_EQ(copy.AddTable(2), 2);
    EXPECT_EQ(copy.Tables(2)->TableName(), "ITEMS");
}

TEST(FindPath, LinksToTheSameTableAndTwiceBetweenTwoTables)
{
    TOxDBStructure structure;
    for (const char *name : { "A", "B", "C" })
        structure.AddTable(name, name);
    // Two links join A and B, and C links to itself, so duplicates and self links both reach the
    // expansion. A to A goes out along a link and back: A B A.
    structure.AddLink("A", "B", "x", "x", 0);
    structure.AddLink("A", "B", "y", "y", 0);
    structure.AddLink("B", "C", "z", "z", 0);
    structure.AddLink("C", "C", "parent", "id", 0);
    struct Row
    {
        const char *first;
        const char *second;
        const char *outcome;
    } rows[] = {
        { "A", "C", "A B C" },
        { "C", "C", "C C" }, // the link to itself is found while the start is expanded
        { "A", "A", "A B A" },
        { "C", "A", "C B A" },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(FastOutcome(structure, row.first, row.second), row.outcome);
        EXPECT_EQ(PlainOutcome(structure, row.first, row.second), row.outcome);
    }
}

// Small structures with dense, duplicate and self links, built in random
// order and with some links deleted again (so that the tables' lists are not
// in the order of the structure's list): for every ordered pair of tables the
// search must give what the plain expansion gives, failures included.
TEST(FindPath, AgreesWithThePlainExpansionOnRandomStructures)
{
    int compared = 0;
    // Each seed fixes the whole structure, so a failure reported with its seed can be replayed.
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        // From 1 to 9 tables and from 0 to three links per table.
        const int tableCount = 1 + int(random() % 9);
        const int linkCount = int(random() % (tableCount * 3 + 1));
        TOxDBStructure structure;
        for (int i = 0; i < tableCount; ++i)
            structure.AddTable("T" + std::to_string(i), "");
        for (int i = 0; i < linkCount; ++i) {
            const int a = int(random() % tableCount);
            // One link in eight is a self link. The second draw is made only otherwise, so
            // changing this expression changes every structure built after it.
            const int b = random() % 8 == 0 ? a : int(random() % tableCount);
            structure.AddLink("T" + std::to_string(a), "T" + std::to_string(b), "", "", 0);
            if (random() % 6 == 0 && structure.LinkCount() > 1)
                structure.DeleteLink(int(random() % structure.LinkCount()));
        }
        // A deleted table takes its links along and leaves a gap in the T names, so the pairs
        // below are taken from the structure, not from the names built.
        if (tableCount > 2 && random() % 5 == 0)
            structure.DeleteTable(int(random() % tableCount));
        for (int i = 0; i < structure.TableCount(); ++i) {
            for (int j = 0; j < structure.TableCount(); ++j) {
                const std::string first = structure.Tables(i)->TableName();
                const std::string second = structure.Tables(j)->TableName();
                // ASSERT stops the test at the first disagreement, so one seed's report is not
                // buried under later ones.
                ASSERT_EQ(FastOutcome(structure, first, second),
                          PlainOutcome(structure, first, second))
                    << "seed " << seed << ": " << first << " to " << second;
                ++compared;
            }
        }
    }
    // Guards against a generator that makes too few or tiny structures, which would leave the
    // agreement check with almost nothing to compare.
    EXPECT_GT(compared, 5000);
}
