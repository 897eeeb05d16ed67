/*
 * Checks the rules behind the structure editor: how a link is written as text, which tables and
 * operations are offered, where the selection lands after a delete or a drop, how names sort, and
 * how field type names and type check lists map to indexes and bit sets. Most tests build a
 * TOxDBStructure, either from scratch with AddTable and AddLink or from the dbdemos.dbs test file.
 * Each test passes that structure to one free function and compares the result with a literal. No
 * widgets are involved, and the tests share no state.
 */
#include <tessera/dsfield.h>
#include <tessera/dstable.h>
#include "editorrules_p.h"
#include <tessera/oxdbstructure.h>

#include <gtest/gtest.h>

namespace tessera::testing {
namespace {

TEST(EditorRules, LinkEntryReadsTableDotFieldArrowTableDotField)
{
    TOxDBStructure structure;
    structure.AddTable("CUSTOMER", "Customers");
    structure.AddTable("ORDERS", "Orders");
    // The link's second field name is empty, so the text ends right after the dot that follows
    // ORDERS.
    structure.AddLink("CUSTOMER", "ORDERS", "CustNo", "", ltLeft);
    EXPECT_EQ(LinkEntryText(*structure.Links(0)), "CUSTOMER.CustNo->ORDERS.");
}

TEST(EditorRules, TablesOfferedAreThoseTheStructureLacksIgnoringLetterCase)
{
    TOxDBStructure structure;
    structure.AddTable("customer", "customer");
    structure.AddTable("ORDERS", "ORDERS");
    // Matching ignores letter case in both directions. "Orders" is dropped because ORDERS exists,
    // and "CUSTOMER" is dropped because "customer" exists. The names that are offered keep the
    // caller's spelling and order.
    EXPECT_EQ(TablesToOffer({ "CUSTOMER", "EMPLOYEE", "Orders", "PARTS" }, structure),
              (StringList { "EMPLOYEE", "PARTS" }));
    // When every candidate is already present, the result is an empty list rather than an error.
    EXPECT_EQ(TablesToOffer({ "Customer", "orders" }, structure), StringList {});
}

TEST(EditorRules, SelectionAfterDelete)
{
    struct Case
    {
        const char *name;
        // deleted is the index that was removed, remaining is the entry count after the delete,
        // and selected is the index expected next.
        int deleted, remaining, selected;
    } cases[] = {
        { "middle_keeps_position", 1, 3, 1 },
        { "first_keeps_position", 0, 3, 0 },
        { "last_selects_new_last", 3, 3, 2 },
        { "only_entry_selects_none", 0, 0, -1 },
    };
    // Deleting index 3 with 3 entries left means the last entry went, so the new last entry, index
    // 2, is selected. With 0 left there is nothing to select, and -1 comes back.
    for (const Case &c : cases)
        EXPECT_EQ(SelectionAfterDelete(c.deleted, c.remaining), c.selected) << c.name;
}

TEST(EditorRules, SortsNamesIgnoringLetterCase)
{
    StringList names { "ORDERS", "Items", "customer", "CUSTOMER", "b" };
    SortNames(names);
    // Names that are equal apart from case still get a fixed order. The input has customer before
    // CUSTOMER, but the expected result has CUSTOMER first.
    EXPECT_EQ(names, (StringList { "b", "CUSTOMER", "customer", "Items", "ORDERS" }));
}

TEST(EditorRules, AStringFieldGetsTheThirteenOperationsInCatalogueOrder)
{
    TOxDBStructure structure;
    // The operation catalogue comes from the loaded file, and AddOperatsByType draws on it.
    structure.LoadFromFile(TESSERA_TEST_DATA "/dbdemos.dbs");
    TDSField &field = *structure.Fields(structure.AddField("City", "City", nullptr));
    field.FieldType = ftString;
    // Only FieldType, set on the line before, decides what is attached. For a string that is
    // thirteen names, in the order the catalogue lists them.
    AddOperatsByType(structure, field);
    StringList names;
    for (int i = 0; i < field.OperatCount(); ++i)
        names.push_back(field.Operat(i)->Name);
    EXPECT_EQ(names, (StringList { "EqualTo", "NotEqual", "LessThan", "LessOrEqual", "GreaterThan",
                                   "GreaterOrEqual", "IsNull", "InList", "StartingWith",
                                   "NotStartingWith", "Contains", "NotContains", "Between" }));
}

// Offered are the operations made for the field's type that it lacks, in
// catalogue order: none twice, none that would compare it as another type.
TEST(EditorRules, OperatorsOfferedApplyToTheFieldsTypeAndAreNotYetAllowed)
{
    TOxDBStructure structure;
    structure.LoadFromFile(TESSERA_TEST_DATA "/dbdemos.dbs");
    const struct
    {
        const char *field;
        StringList offered;
    } cases[] = {
        { "PARTS.Cost", // Currency, allowing nothing yet: no text patterns
          { "EqualTo", "NotEqual", "LessThan", "LessOrEqual", "GreaterThan", "GreaterOrEqual",
            "IsNull", "InList", "Between" } },
        { "CUSTOMER.Company", // String with the six string operations
          { "LessThan", "LessOrEqual", "GreaterThan", "GreaterOrEqual", "IsNull", "InList",
            "Between" } },
    };
    // CUSTOMER.Company already allows six of the thirteen string operations, so the other seven
    // are offered. PARTS.Cost allows none, so all nine number operations are offered, and no text
    // pattern operation such as StartingWith.
    for (const auto &c : cases)
        EXPECT_EQ(OperatorsToOffer(structure,
                                   *structure.FindField(TDSNameKind::nkFullName, c.field)),
                  c.offered)
            << c.field;
}

TEST(EditorRules, DeletingATableSaysWhatGoesWithItAndWhetherTheQueryUsesIt)
{
    TOxDBStructure structure;
    structure.LoadFromFile(TESSERA_TEST_DATA "/dbdemos.dbs");
    // EMPTY has no fields and no links, so its details can only be the query sentence or nothing.
    structure.AddTable("EMPTY", "EMPTY");
    // The sentence starts with a space so it can follow the count sentence. When it stands alone,
    // the case removes that space with substr(1).
    const std::string used = " The open query uses it: what the query takes from it stays as "
                             "names and fails to build until it is changed.";
    const struct
    {
        const char *table;
        bool used;
        std::string details;
    } cases[] = {
        { "CUSTOMER", false, "Its 1 field and 1 link go with it." },
        { "ORDERS", true, "Its 4 fields and 3 links go with it." + used },
        { "ITEMS", false, "Its 2 links go with it." },
        { "EMPTY", false, "" },
        { "EMPTY", true, used.substr(1) },
    };
    // The counts come from the loaded structure. A table without fields drops the field clause, as
    // ITEMS does. A table with neither fields nor links gives an empty string. A count of one uses
    // the singular.
    for (const auto &c : cases)
        EXPECT_EQ(DeleteTableDetails(structure, *structure.FindTable(c.table), c.used), c.details)
            << c.table;
}

TEST(EditorRules, AFieldOfATypeNoOperationAppliesToGetsNone)
{
    TOxDBStructure structure;
    structure.LoadFromFile(TESSERA_TEST_DATA "/dbdemos.dbs");
    TDSField &field = *structure.Fields(structure.AddField("Picture", "Picture", nullptr));
    field.FieldType = ftGraphic;
    AddOperatsByType(structure, field);
    // The catalogue has no operation for ftGraphic, so the field keeps a count of zero.
    EXPECT_EQ(field.OperatCount(), 0);
}

TEST(EditorRules, FieldTypeIndexMatchesTheNameExactly)
{
    // The index is the type's position in the type list, with ftUnknown first. The match is exact,
    // so a name in the wrong case, without the ft prefix, or empty gives -1.
    EXPECT_EQ(FieldTypeIndex("ftUnknown"), 0);
    EXPECT_EQ(FieldTypeIndex("ftMemo"), 16);
    EXPECT_EQ(FieldTypeIndex("ftCursor"), 22);
    EXPECT_EQ(FieldTypeIndex("ftmemo"), -1);
    EXPECT_EQ(FieldTypeIndex("Memo"), -1);
    EXPECT_EQ(FieldTypeIndex(""), -1);
}

TEST(EditorRules, TypeChecksShowAndStoreTheAppliedTypes)
{
    // ShowTypes gives one caption and one checked flag per known type, indexed by type, so
    // items[3] is ftInteger and items[1] is ftString.
    std::vector<TypeCheck> items = ShowTypes(TypeBit(ftInteger) | TypeBit(30));
    ASSERT_EQ(items.size(), std::size_t(FieldTypeCount));
    EXPECT_EQ(items[3], TypeCheck("ftInteger", true));
    EXPECT_EQ(items[1], TypeCheck("ftString", false));
    items[1].second = true;
    items[3].second = false;
    // StoreTypes rewrites only the bits that have an item. ftString and ftMemo are checked and
    // ftInteger is unchecked here, and every other bit of the old set passes through.
    items[16].second = true;
    // Code 30 has no item and keeps its state.
    EXPECT_EQ(StoreTypes(TypeBit(ftInteger) | TypeBit(30), items),
              TypeBit(ftString) | TypeBit(ftMemo) | TypeBit(30));
    // An item whose caption names no type changes nothing.
    EXPECT_EQ(StoreTypes(TypeBit(ftDate), { { "Date", false } }), TypeBit(ftDate));
}

TEST(EditorRules, ADropBelowTheLastEntryTargetsTheLastPosition)
{
    // An index inside the list is kept. -1 means a drop below the last entry and becomes count -
    // 1, so 5 entries give 4. With no entries the result stays -1.
    EXPECT_EQ(DropTarget(0, 5), 0);
    EXPECT_EQ(DropTarget(3, 5), 3);
    EXPECT_EQ(DropTarget(-1, 5), 4);
    EXPECT_EQ(DropTarget(-1, 0), -1);
}

} // namespace
} // namespace tessera::testing
