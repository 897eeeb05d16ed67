#include "editortestsupport.h"

#include <tessera/dlgkeylinks.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include <tessera/keylinks.h>

#include <QListWidget>

namespace tessera {

void PrintTo(const TKeyLink &link, std::ostream *os)
{
    *os << link.Table1 << '.' << link.FldName1 << "->" << link.Table2 << '.' << link.FldName2;
}

} // namespace tessera

namespace tessera::testing {
namespace {

class KeyLinksTest : public ::testing::Test
{
protected:
    std::shared_ptr<DatabaseConnections> connections = std::make_shared<DatabaseConnections>();
    std::unique_ptr<TOxDBStructure> structure = DemoStructure(connections);

    void DeleteAllLinks()
    {
        while (structure->LinkCount() > 0)
            structure->Links(0)->Table1->DeleteLink(0);
    }
};

TEST_F(KeyLinksTest, TheSampleDatabaseProposesTheDemoStructuresFiveLinksWhenTheyAreMissing)
{
    DeleteAllLinks();
    const std::vector<TKeyLink> expected {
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
    EXPECT_TRUE(KeyLinksToAdd(*structure, *connections).empty());
    // CUSTOMER-ORDERS is written from the referenced side, in other case.
    structure->FindTable("CUSTOMER")->DeleteLink(0);
    structure->AddLink("CUSTOMER", "ORDERS", "custno", "CUSTNO", ltLeft);
    EXPECT_TRUE(KeyLinksToAdd(*structure, *connections).empty());
}

TEST_F(KeyLinksTest, KeysToTablesOutsideTheStructureAreNotProposed)
{
    DeleteAllLinks();
    structure->DeleteTable(structure->FindTable("ORDERS")->Index);
    const std::vector<TKeyLink> expected {
        { "ITEMS", "PartNo", "PARTS", "PartNo" },
        { "PARTS", "VendorNo", "VENDORS", "VendorNo" },
    };
    EXPECT_EQ(KeyLinksToAdd(*structure, *connections), expected);
}

TEST_F(KeyLinksTest, TheDialogOffersEveryLinkCheckedAndAddsTheCheckedAsInnerJoins)
{
    DeleteAllLinks();
    TdlgKeyLinks dialog;
    dialog.SetLinks(KeyLinksToAdd(*structure, *connections));
    ASSERT_EQ(dialog.lvKeys()->count(), 5);
    EXPECT_EQ(dialog.lvKeys()->item(2)->text(), "ORDERS.CustNo->CUSTOMER.CustNo");
    for (int i = 0; i < dialog.lvKeys()->count(); ++i)
        EXPECT_EQ(dialog.lvKeys()->item(i)->checkState(), Qt::Checked) << i;
    dialog.lvKeys()->item(0)->setCheckState(Qt::Unchecked);

    EXPECT_EQ(AddKeyLinks(*structure, dialog.CheckedLinks()), 4);
    ASSERT_EQ(structure->LinkCount(), 4);
    const TDSLink &link = *structure->Links(1);
    EXPECT_EQ(link.Table1->TableName(), "ORDERS");
    EXPECT_EQ(link.Table2->TableName(), "CUSTOMER");
    EXPECT_EQ(link.FldName1, "CustNo");
    EXPECT_EQ(link.LinkType, ltInner);
    // Only the unchecked one is still proposed.
    const std::vector<TKeyLink> rest { { "ITEMS", "OrderNo", "ORDERS", "OrderNo" } };
    EXPECT_EQ(KeyLinksToAdd(*structure, *connections), rest);
}

} // namespace
} // namespace tessera::testing
