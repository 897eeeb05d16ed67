/*
 * Checks how foreign keys read from the database become proposed links and then links in a
 * structure. KeyLinksToAdd compares the database's keys with the links a TOxDBStructure already
 * has and returns the keys still missing. KeyLinksDialog shows those keys as checkable items, and
 * AddKeyLinks adds the checked ones to the structure. The fixture loads the demo structure over a
 * shared DatabaseConnections. The last test creates its own SQLite file so that keys whose columns
 * share names can be told apart.
 */
#include "editortestsupport.h"

#include "keylinksdialog_p.h"
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include "keylinks_p.h"

#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace tessera {

// Lets GoogleTest print a KeyLink as Table1.Field1->Table2.Field2 in failure messages. It lives in
// the tessera namespace so argument-dependent lookup finds it.
void PrintTo(const KeyLink &link, std::ostream *os)
{
    *os << link.Table1 << '.' << link.FldName1 << "->" << link.Table2 << '.' << link.FldName2;
}

} // namespace tessera

namespace tessera::testing {
namespace {

class KeyLinksTest : public ::testing::Test
{
protected:
    // This member is declared before structure, so it is initialised first and already exists when
    // DemoStructure receives it. KeyLinksToAdd later reads keys through the same object.
    std::shared_ptr<DatabaseConnections> connections = std::make_shared<DatabaseConnections>();
    std::unique_ptr<TOxDBStructure> structure = DemoStructure(connections);

    void DeleteAllLinks()
    {
        // Each pass removes one link of the first link's Table1, so the link count falls by one
        // per pass until no link is left.
        while (structure->LinkCount() > 0)
            structure->Links(0)->Table1->DeleteLink(0);
    }
};

TEST_F(KeyLinksTest, TheSampleDatabaseProposesTheDemoStructuresFiveLinksWhenTheyAreMissing)
{
    DeleteAllLinks();
    // Each key is written from the referencing table to the referenced one, and the proposals are
    // expected in exactly this order.
    const std::vector<KeyLink> expected {
        { "ITEMS", "OrderNo", "ORDERS", "OrderNo" },
        { "ITEMS", "PartNo", "PARTS", "PartNo" },
        { "ORDERS", "CustNo", "CUSTOMER", "CustNo" },
        { "ORDERS", "EmpNo", "EMPLOYEE", "EmpNo" },
        { "PARTS", "VendorNo", "VENDORS", "VendorNo" },
    };
    EXPECT_EQ(KeyLinksToAdd(*structure, *connections), expected);
}

TEST_F(KeyLinksTest, KeysThatHaveALinkInEitherDirectionAreNotProposed)
{
    // The demo structure already has all its links, so nothing is proposed.
    EXPECT_TRUE(KeyLinksToAdd(*structure, *connections).empty());
    // CUSTOMER-ORDERS is written from the referenced side, in other case.
    structure->FindTable("CUSTOMER")->DeleteLink(0);
    structure->AddLink("CUSTOMER", "ORDERS", "custno", "CUSTNO", ltLeft);
    EXPECT_TRUE(KeyLinksToAdd(*structure, *connections).empty());
}

TEST_F(KeyLinksTest, KeysToTablesOutsideTheStructureAreNotProposed)
{
    DeleteAllLinks();
    // DeleteTable takes the table's index. Removing ORDERS drops the three keys that start or end
    // at it, leaving the two among ITEMS, PARTS and VENDORS.
    structure->DeleteTable(structure->FindTable("ORDERS")->Index);
    const std::vector<KeyLink> expected {
        { "ITEMS", "PartNo", "PARTS", "PartNo" },
        { "PARTS", "VendorNo", "VENDORS", "VendorNo" },
    };
    EXPECT_EQ(KeyLinksToAdd(*structure, *connections), expected);
}

TEST_F(KeyLinksTest, TheDialogOffersEveryLinkCheckedAndAddsTheCheckedAsInnerJoins)
{
    DeleteAllLinks();
    KeyLinksDialog dialog;
    // The dialog lists the keys in the order it is given them, so item 2 is the third key,
    // ORDERS.CustNo.
    dialog.SetLinks(KeyLinksToAdd(*structure, *connections));
    ASSERT_EQ(dialog.lvKeys()->count(), 5);
    EXPECT_EQ(dialog.lvKeys()->item(2)->text(), "ORDERS.CustNo->CUSTOMER.CustNo");
    for (int i = 0; i < dialog.lvKeys()->count(); ++i)
        EXPECT_EQ(dialog.lvKeys()->item(i)->checkState(), Qt::Checked) << i;
    // Unchecking item 0 leaves ITEMS.OrderNo out of what CheckedLinks returns.
    dialog.lvKeys()->item(0)->setCheckState(Qt::Unchecked);

    // The return value is the number of links added: here the four checked keys, each added as an
    // inner join.
    EXPECT_EQ(AddKeyLinks(*structure, dialog.CheckedLinks()), 4);
    ASSERT_EQ(structure->LinkCount(), 4);
    // The checked keys are added in list order, so Links(1) is the second checked key,
    // ORDERS.CustNo.
    const TDSLink &link = *structure->Links(1);
    EXPECT_EQ(link.Table1->TableName(), "ORDERS");
    EXPECT_EQ(link.Table2->TableName(), "CUSTOMER");
    EXPECT_EQ(link.FldName1, "CustNo");
    EXPECT_EQ(link.LinkType, ltInner);
    // Only the unchecked one is still proposed.
    const std::vector<KeyLink> rest { { "ITEMS", "OrderNo", "ORDERS", "OrderNo" } };
    EXPECT_EQ(KeyLinksToAdd(*structure, *connections), rest);
}

// Keys between tables whose columns share names, as real schemas have them:
// only a link that joins the key's own two tables on its own two columns,
// either way round and in any letter case, counts as the key's.
TEST(KeyLinksOfSameNamedFields, OnlyTheKeysOwnLinkHidesIt)
{
    // The database file lives in a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keys.sqlite"));
    {
        // A separate read-write connection creates the schema. The enclosing block destroys the
        // QSqlDatabase and the query before removeDatabase is called, because Qt expects no live
        // copies of a connection it removes.
        QSqlDatabase db = OpenDatabase(
            ParseDatabaseUrl(file), QStringLiteral("test-keylinks-writer"), AccessMode::ReadWrite);
        QSqlQuery query(db);
        // orders has keys to three tables. region's key column has the same name as the column it
        // references, and invoice repeats orders' customer key, so only the table and the column
        // together tell two keys apart.
        for (const char *statement : { "CREATE TABLE customer (id INTEGER PRIMARY KEY, name TEXT)",
                                       "CREATE TABLE employee (id INTEGER PRIMARY KEY, name TEXT)",
                                       "CREATE TABLE region (region TEXT PRIMARY KEY)",
                                       "CREATE TABLE orders (id INTEGER PRIMARY KEY, "
                                       "customer_id INTEGER REFERENCES customer (id), "
                                       "employee_id INTEGER REFERENCES employee (id), region TEXT "
                                       "REFERENCES region (region))",
                                       "CREATE TABLE invoice (id INTEGER PRIMARY KEY, "
                                       "customer_id INTEGER REFERENCES customer (id))" })
            ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << statement;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-keylinks-writer"));

    const KeyLink orderCustomer { "orders", "customer_id", "customer", "id" };
    const KeyLink orderEmployee { "orders", "employee_id", "employee", "id" };
    const KeyLink orderRegion { "orders", "region", "region", "region" };
    const KeyLink invoiceCustomer { "invoice", "customer_id", "customer", "id" };
    const std::vector<KeyLink> every { orderCustomer, orderEmployee, orderRegion,
                                        invoiceCustomer };
    struct Case
    {
        const char *Name;
        std::vector<KeyLink> Links; // in the structure, as Table1.FldName1 = Table2.FldName2
        std::vector<KeyLink> Proposed;
    };
    // In same_tables_ending_on_the_referenced_field_from_another, orders.id is linked to
    // customer.id. The tables and the end column match the key, but the start column is not the
    // key's own, so all four keys stay proposed.
    const Case cases[] = {
        { "no_links", {}, every },
        { "the_keys_own_link", { orderCustomer }, { orderEmployee, orderRegion, invoiceCustomer } },
        { "written_the_other_way_in_other_case",
          { { "CUSTOMER", "ID", "Orders", "Customer_Id" } },
          { orderEmployee, orderRegion, invoiceCustomer } },
        { "a_same_named_key_linked",
          { orderRegion },
          { orderCustomer, orderEmployee, invoiceCustomer } },
        { "same_tables_ending_on_the_referenced_field_from_another",
          { { "orders", "id", "customer", "id" } },
          every },
        { "same_tables_from_the_key_field_to_another",
          { { "orders", "customer_id", "customer", "name" } },
          every },
        { "the_same_fields_of_another_table",
          { { "invoice", "customer_id", "customer", "id" } },
          { orderCustomer, orderEmployee, orderRegion } },
        { "the_key_field_to_the_same_named_field_of_another_table",
          { { "orders", "employee_id", "customer", "id" } },
          every },
        { "same_named_fields_of_two_other_tables",
          { { "employee", "id", "customer", "id" }, { "employee", "name", "customer", "name" } },
          every },
    };
    // One connections object serves every case. Each case builds a fresh structure on the same
    // file, with all five tables and only that case's links.
    auto connections = std::make_shared<DatabaseConnections>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TOxDBStructure structure;
        structure.SetDatabaseName(file.toStdString());
        for (const char *table : { "customer", "employee", "region", "orders", "invoice" })
            structure.AddTable(table, table);
        for (const KeyLink &link : c.Links)
            structure.AddLink(link.Table1, link.Table2, link.FldName1, link.FldName2, ltInner);
        EXPECT_EQ(KeyLinksToAdd(structure, *connections), c.Proposed);
    }
}

} // namespace
} // namespace tessera::testing
