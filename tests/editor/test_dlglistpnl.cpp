/*
 * Tests ListTableFields and the list panel dialog against the sample database. ListTableFields
 * appends a table's columns in column order, while the dialog sorts both its table list and the
 * column list it loads in TableChanged. Read failures surface as Exception, and SelectedItems
 * reports picks in list order.
 */
#include "editortestsupport.h"

#include <tessera/dlglistpnl.h>
#include <tessera/exceptions.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>

namespace tessera::testing {
namespace {

class ListDialogTest : public ::testing::Test
{
protected:
    std::shared_ptr<DatabaseConnections> connections = std::make_shared<DatabaseConnections>();
};

TEST_F(ListDialogTest, ListsTheColumnsOfATableInColumnOrder)
{
    // The pre-filled entry shows that ListTableFields appends rather than clears.
    QStringList columns { QStringLiteral("kept") };
    ListTableFields(*connections, SampleDatabase, QStringLiteral("EMPLOYEE"), columns);
    EXPECT_EQ(columns, (QStringList { "kept", "EmpNo", "LastName", "FirstName", "PhoneExt",
                                      "HireDate", "Salary", "ShiftStart" }));
}

TEST_F(ListDialogTest, PickingAnotherTableReplacesTheListWithItsColumnsSorted)
{
    TdlgListPnl dialog(*connections);
    dialog.DatabaseName = SampleDatabase;
    // The names are given unsorted; the combo holds them sorted, with nothing current.
    dialog.SetTables({ "VENDORS", "PARTS", "EMPLOYEE" });
    EXPECT_EQ(dialog.cbTables()->currentIndex(), -1);
    EXPECT_EQ(dialog.cbTables()->itemText(0), "EMPLOYEE");
    EXPECT_EQ(dialog.cbTables()->itemText(2), "VENDORS");

    // The lower-case name still finds EMPLOYEE; SelectTable reports whether it found a match.
    ASSERT_TRUE(dialog.SelectTable(QStringLiteral("employee")));
    dialog.TableChanged();
    EXPECT_EQ(dialog.Items(), (QStringList { "EmpNo", "FirstName", "HireDate", "LastName",
                                             "PhoneExt", "Salary", "ShiftStart" }));

    // As the user picks: the combo's own signal runs the handler.
    CollectErrors errors;
    // The dialog must be shown and focused so that the key event reaches the combo.
    dialog.show();
    dialog.cbTables()->setFocus();
    // Moves from EMPLOYEE to the next sorted entry, PARTS.
    QTest::keyClick(dialog.cbTables(), Qt::Key_Down);
    EXPECT_EQ(dialog.cbTables()->currentText(), "PARTS");
    EXPECT_EQ(dialog.Items(), (QStringList { "Cost", "Description", "ListPrice", "OnHand",
                                             "OnOrder", "PartNo", "VendorNo" }));
    EXPECT_TRUE(errors.Errors.isEmpty()) << errors.Errors.join('\n').toStdString();
}

TEST_F(ListDialogTest, ATableThatCannotBeReadLeavesTheListEmptyAndTheCursorRestored)
{
    TdlgListPnl dialog(*connections);
    dialog.DatabaseName = SampleDatabase;
    // The stale entry proves the list is cleared even when loading fails.
    dialog.SetItems({ "stale" });
    dialog.SetTables({ "NOSUCHTABLE" });
    dialog.SelectTable(QStringLiteral("NOSUCHTABLE"));
    try {
        dialog.TableChanged();
        FAIL() << "no exception";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), "Table NOSUCHTABLE not found in database DBDEMOS");
    }
    EXPECT_TRUE(dialog.Items().isEmpty());
    // The busy cursor must be popped even though TableChanged threw.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ListDialogTest, SelectedEntriesComeTopToBottom)
{
    TdlgListPnl dialog(*connections);
    // The list is sorted to A, b, c, so item 2 is "c" and item 0 is "A".
    dialog.SetItems({ "c", "A", "b" });
    dialog.SetMultiSelect(true);
    dialog.lbList()->item(2)->setSelected(true);
    // They are selected bottom first, yet they come back top to bottom.
    dialog.lbList()->item(0)->setSelected(true);
    EXPECT_EQ(dialog.SelectedItems(), (QStringList { "A", "c" }));
}

} // namespace
} // namespace tessera::testing
