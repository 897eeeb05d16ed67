/*
 * Tests FindMissingNames and MissingNamesMessage. FindMissingNames compares a loaded query with
 * its structure and collects the main table, fields and operations that the structure lacks.
 * MissingNamesMessage turns that collection into one sentence for the user. Each test loads the
 * demo structure, may delete tables or an operation from it, then loads the sample query against
 * it.
 */
#include "querymodelsupport.h"

#include <gtest/gtest.h>
#include <tessera/dstable.h>
#include <tessera/missingnames.h>

namespace tessera::testing {
namespace {

const std::string SampleQuery = std::string(TESSERA_TEST_DATA) + "/sample.qry";

// The table must exist, because the result of FindTable is used without a check and its Index is
// passed to DeleteTable.
void DeleteTable(TOxDBStructure &structure, const std::string &name)
{
    structure.DeleteTable(structure.FindTable(name)->Index);
}

TEST(MissingNames, AQueryOnItsOwnStructureLacksNothing)
{
    const auto structure = LoadDemoStructure();
    QueryModel query;
    query.SetDbStruct(structure.get());
    query.LoadFromFile(SampleQuery);

    const MissingNames missing = FindMissingNames(query);
    // A query loaded against the structure it names yields an empty result and an empty message.
    EXPECT_TRUE(missing.Empty());
    EXPECT_EQ(MissingNamesMessage(missing), "");
}

// The sample query on a structure without CUSTOMER, EMPLOYEE and the
// operation of its condition: the main table, the condition's field and
// operation and a result field are named; ORDERS.SaleDate is there.
TEST(MissingNames, AQueryForAnotherStructureNamesEachMissingNameOnce)
{
    const auto structure = LoadDemoStructure();
    DeleteTable(*structure, "CUSTOMER");
    DeleteTable(*structure, "EMPLOYEE");
    structure->DeleteOperation(
        structure->IndexOfOperation(structure->FindOperation("StartingWith")));
    QueryModel query;
    query.SetDbStruct(structure.get());
    query.LoadFromFile(SampleQuery);
    // A second condition on the same field, in another letter case.
    query.RootBracket()->AddCond()->SetUnresolvedNames("employee.lastname", "");

    const MissingNames missing = FindMissingNames(query);
    EXPECT_EQ(missing.MainTable, "CUSTOMER");
    // Here the condition's field comes first and the result field second.
    EXPECT_EQ(missing.Fields, (StringList { "EMPLOYEE.LastName", "CUSTOMER.Company" }));
    EXPECT_EQ(missing.Operations, (StringList { "StartingWith" }));
    // Each part is named with singular or plural wording, and parts are joined by semicolons. The
    // sentence ends by saying the query was made for another structure.
    EXPECT_EQ(MissingNamesMessage(missing),
              "The query names what the structure lacks: the main table CUSTOMER; the fields "
              "EMPLOYEE.LastName and CUSTOMER.Company; the operation StartingWith. It was made "
              "for another structure.");
}

TEST(MissingNames, LongListsAreCutWithACount)
{
    MissingNames missing;
    missing.Fields = { "T.A", "T.B", "T.C", "T.D" };
    // With a limit of 2, the first two of four names are listed and the rest counted: 4 - 2 gives
    // '2 more'.
    EXPECT_EQ(MissingNamesMessage(missing, 2),
              "The query names what the structure lacks: the fields T.A, T.B and 2 more. It was "
              "made for another structure.");
    missing.Fields = { "T.A" };
    missing.Operations = { "IsOnDay", "Near" };
    // One field takes the singular 'field', and two operations are joined by 'and'.
    EXPECT_EQ(MissingNamesMessage(missing),
              "The query names what the structure lacks: the field T.A; the operations IsOnDay "
              "and Near. It was made for another structure.");
}

} // namespace
} // namespace tessera::testing
