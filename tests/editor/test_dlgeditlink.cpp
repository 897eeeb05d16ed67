/*
 * Tests the link editor dialog over a demo structure that shares the fixture's connections. Each
 * test presets the dialog from a LinkChoice and then changes its widgets, calling the change
 * handlers directly. It reads the result back with TakeChoice, or drives the modal dialog through
 * RunLinkEditor.
 */
#include "editortestsupport.h"

#include <tessera/dlgeditlink.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace tessera::testing {
namespace {

// CUSTOMER's columns in the order lbFields1 lists them, which is table order and not sorted.
const QStringList CustomerColumns { "CustNo", "Company", "Addr1", "Addr2", "City", "State", "Zip",
                                    "Country", "Phone", "FAX", "TaxRate", "Contact" };

class LinkEditorTest : public ::testing::Test
{
protected:
    // Members initialise in declaration order, so connections exists before the structure and the
    // dialog take it.
    std::shared_ptr<DatabaseConnections> connections = std::make_shared<DatabaseConnections>();
    std::unique_ptr<TOxDBStructure> structure = DemoStructure(connections);
    TdlgEditLink dialog { *connections };

    // Returns the text of the first checked join radio, or an empty string when none is checked.
    QString CheckedJoin() const
    {
        for (QRadioButton *button : dialog.rbJoinType()->findChildren<QRadioButton *>())
            if (button->isChecked())
                return button->text();
        return {};
    }
};

TEST_F(LinkEditorTest, ANewLinkPresetsTheFirstTableWithNothingSelected)
{
    LinkChoice values;
    // Given in lower case; the check below shows the combo still lands on the upper-case entry.
    values.Table1 = QStringLiteral("customer");
    dialog.Preset(*structure, values);
    EXPECT_EQ(dialog.cbTables1()->count(), 6);
    EXPECT_EQ(dialog.cbTables1()->itemText(5), "PARTS"); // the structure's order, unsorted
    EXPECT_EQ(dialog.cbTables1()->currentText(), "CUSTOMER");
    EXPECT_EQ(Entries(dialog.lbFields1()), CustomerColumns);
    EXPECT_TRUE(dialog.lbFields1()->selectedItems().isEmpty());
    EXPECT_EQ(dialog.cbTables2()->currentIndex(), -1);
    EXPECT_EQ(dialog.lbFields2()->count(), 0);
    EXPECT_EQ(CheckedJoin(), "Inner");
    // A link needs its second table before OK can take it.
    EXPECT_FALSE(dialog.bbOK()->isEnabled());
    // Index 3 is ORDERS; putting it back to -1 restores the state without a second table before
    // TakeChoice runs.
    dialog.cbTables2()->setCurrentIndex(3);
    EXPECT_TRUE(dialog.bbOK()->isEnabled());
    dialog.cbTables2()->setCurrentIndex(-1);

    // OK without any pick: only the first table is taken.
    dialog.TakeChoice(values);
    EXPECT_EQ(values.Table1, "CUSTOMER");
    EXPECT_EQ(values.Table2, "");
    EXPECT_EQ(values.FldName1, "");
    // No checked join other than Inner reaches TakeChoice here, and Inner comes back as 0.
    EXPECT_EQ(values.LinkType, 0);
}

TEST_F(LinkEditorTest, AStoredFieldThatIsNoColumnIsNotSelectedAndIsKeptOnOk)
{
    // "CustomerNumber" matches no CUSTOMER column, while "custno" matches CustNo apart from case.
    LinkChoice values { "CUSTOMER", "ORDERS", "CustomerNumber", "custno", ltFull };
    dialog.Preset(*structure, values);
    EXPECT_TRUE(dialog.lbFields1()->selectedItems().isEmpty());
    ASSERT_EQ(dialog.lbFields2()->selectedItems().size(), 1);
    EXPECT_EQ(dialog.lbFields2()->selectedItems().constFirst()->text(), "CustNo");
    EXPECT_EQ(CheckedJoin(), "Outer Full");

    dialog.TakeChoice(values);
    // The unmatched name survives as stored; the matched one comes back in the list's spelling.
    EXPECT_EQ(values.FldName1, "CustomerNumber");
    EXPECT_EQ(values.FldName2, "CustNo");
    EXPECT_EQ(values.LinkType, ltFull);
}

TEST_F(LinkEditorTest, ChangingTheFirstTableListsItsColumnsAndSelectsTheFirst)
{
    dialog.Preset(*structure, LinkChoice { "CUSTOMER", "", "Company", "", 0 });
    dialog.cbTables1()->setCurrentIndex(1); // EMPLOYEE
    // Setting the index from code is followed by an explicit handler call, so the test does not
    // depend on the signal.
    dialog.cbTables1Change();
    EXPECT_EQ(Entries(dialog.lbFields1()).first(), "EmpNo");
    // EMPLOYEE has seven columns, starting with EmpNo.
    EXPECT_EQ(dialog.lbFields1()->count(), 7);
    ASSERT_EQ(dialog.lbFields1()->selectedItems().size(), 1);
    EXPECT_EQ(dialog.lbFields1()->selectedItems().constFirst()->text(), "EmpNo");
}

TEST_F(LinkEditorTest, OkTakesThePicksAndCancelKeepsEverything)
{
    LinkChoice values { "CUSTOMER", "", "", "", 0 };
    // The callback acts on the dialog once RunLinkEditor shows it modally.
    WhenModal<TdlgEditLink>([](TdlgEditLink *editor) {
        editor->cbTables2()->setCurrentIndex(3); // ORDERS
        editor->cbTables2Change();
        editor->lbFields1()->setCurrentRow(0);
        editor->lbFields2()->setCurrentRow(1);
        // The second join radio maps to ltLeft, as checked below.
        editor->rbJoinType()->findChildren<QRadioButton *>().at(1)->setChecked(true);
        editor->bbOK()->click();
    });
    EXPECT_TRUE(RunLinkEditor(*structure, *connections, nullptr, values));
    EXPECT_EQ(values.Table2, "ORDERS");
    EXPECT_EQ(values.FldName1, "CustNo");
    EXPECT_EQ(values.FldName2, "CustNo");
    EXPECT_EQ(values.LinkType, ltLeft);

    // Snapshot taken so the cancelled run can be shown to leave values untouched.
    const LinkChoice before = values;
    WhenModal<TdlgEditLink>([](TdlgEditLink *editor) {
        editor->cbTables1()->setCurrentIndex(2);
        editor->cbTables1Change();
        editor->bbCancel()->click();
    });
    EXPECT_FALSE(RunLinkEditor(*structure, *connections, nullptr, values));
    EXPECT_EQ(values.Table1, before.Table1);
    EXPECT_EQ(values.FldName1, before.FldName1);
    EXPECT_EQ(values.LinkType, before.LinkType);
}

} // namespace
} // namespace tessera::testing
