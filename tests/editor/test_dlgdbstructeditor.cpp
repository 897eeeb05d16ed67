/*
 * Drives the structure editor dialog over the demo structure. It checks that lists, panels and
 * buttons follow what is picked, and that list dialogs for tables, fields and operators add only
 * what is chosen. It also checks that edits typed into panels reach the structure only when
 * written back: by picking another entry, closing or saving. StructureEditorTest opens a fresh
 * dialog on a structure it owns. Modal questions and list dialogs are answered by WhenModal
 * answers queued before the call that opens them. Errors are gathered by CollectErrors instead of
 * being shown.
 */
#include "editortestsupport.h"

#include <tessera/dlgdbstructeditor.h>
#include <tessera/dlgeditlink.h>
#include <tessera/dlglistpnl.h>
#include <tessera/dsfield.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include "editorrules_p.h"
#include <tessera/qtstrings.h>

#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace tessera::testing {
namespace {

class StructureEditorTest : public ::testing::Test
{
public:
    // Every test starts on the demo structure read from dbdemos.dbs, whose table accessor shares
    // the fixture's connections.
    void SetUp() override { Open(DemoStructure(connections)); }

    // Resets the dialog first, so the old dialog, which points at the old structure, is gone
    // before the move frees that structure.
    void Open(std::unique_ptr<TOxDBStructure> edited)
    {
        dialog.reset();
        structure = std::move(edited);
        dialog = std::make_unique<T_dlgDBStructEditor>(connections);
        // The dialog borrows the structure through a raw pointer, and the fixture keeps ownership.
        dialog->Structure = structure.get();
        dialog->show();
    }

    template<typename T> T *Child(const char *name) const
    {
        // A missing name records a failure and returns null.
        T *child = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QListWidget *List(const char *name) const { return Child<QListWidget>(name); }
    QLineEdit *Edit(const char *name) const { return Child<QLineEdit>(name); }
    // Whether the panel is shown on its page, whichever page is in front.
    bool Shown(const char *name) const { return !Child<QWidget>(name)->isHidden(); }

    // Picks the entry as a click does: the list's own signal runs the handler.
    void Pick(const char *list, const QString &entry)
    {
        // Exactly one match is required, and setCurrentItem fires the list's current-change signal
        // just as a click does.
        const QList<QListWidgetItem *> found = List(list)->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        List(list)->setCurrentItem(found.constFirst());
    }
    // The row form, for lists whose entries are picked by position.
    void Pick(const char *list, int row) { List(list)->setCurrentRow(row); }

    void Type(const char *edit, const QString &text)
    {
        // selectAll makes the typed keys replace the text. keyClicks sends one key at a time, so
        // the edit's change signals fire as they do when typing.
        Edit(edit)->selectAll();
        QTest::keyClicks(Edit(edit), text);
    }

    // Saving through the dialog also writes back pending panel edits, which the write-back checks
    // rely on. The temporary directory goes away on return, after the text has been read.
    QString SavedText()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("saved.dbs"));
        dialog->SaveToFile(file);
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly));
        return QString::fromUtf8(read.readAll());
    }

    // Declared first, so the error handler is set before any dialog exists and is removed only
    // after the dialog is destroyed, because members are destroyed in reverse order.
    CollectErrors errors;
    std::shared_ptr<DatabaseConnections> connections = std::make_shared<DatabaseConnections>();
    std::unique_ptr<TOxDBStructure> structure;
    // Declared after structure, so it is destroyed first and never outlives the structure it
    // points at.
    std::unique_ptr<T_dlgDBStructEditor> dialog;
};

TEST_F(StructureEditorTest, ShowsTheStructureWithNothingPickedAndTheButtonsDisabled)
{
    EXPECT_EQ(dialog->windowTitle(), "Structure Editor");
    EXPECT_EQ(Entries(List("lbTables")),
              (QStringList { "CUSTOMER", "EMPLOYEE", "ITEMS", "ORDERS", "VENDORS", "PARTS" }));
    EXPECT_EQ(Entries(List("lbFields")).at(0), "EMPLOYEE.LastName");
    // The demo structure's catalogue holds 13 operations.
    EXPECT_EQ(List("lbOperats")->count(), 13);
    EXPECT_FALSE(Shown("pnlTblMain"));
    EXPECT_FALSE(Shown("pnlFldMain"));
    EXPECT_FALSE(Shown("pnlOpetars"));
    // Link and operator buttons stay disabled until a table or field is picked.
    for (const char *button : { "pbAddLink", "pbEditLink", "pbDelLink", "pbAddOperat",
                                "pbDelOperat", "pdDelAllOretars" })
        EXPECT_FALSE(Child<QPushButton>(button)->isEnabled()) << button;

    Pick("lbTables", "ITEMS");
    EXPECT_TRUE(Shown("pnlTblMain"));
    EXPECT_EQ(Edit("edTblAlias")->text(), "I");
    EXPECT_EQ(Entries(List("lbLinks")),
              (QStringList { "ITEMS.OrderNo->ORDERS.OrderNo", "ITEMS.PartNo->PARTS.PartNo" }));
    EXPECT_TRUE(Child<QPushButton>("pbAddLink")->isEnabled());
    // Editing a link also needs a picked link, which the next lines supply.
    EXPECT_FALSE(Child<QPushButton>("pbEditLink")->isEnabled());
    Pick("lbLinks", 1);
    EXPECT_TRUE(Child<QPushButton>("pbEditLink")->isEnabled());
    EXPECT_TRUE(Child<QAction>("miDelLink")->isEnabled());
}

TEST_F(StructureEditorTest, AddTableOffersNothingWhenEveryTableIsPresent)
{
    // Starts non-empty, so an empty result shows the answer really ran.
    QStringList offered { "not run" };
    WhenModal<TdlgListPnl>([&offered](TdlgListPnl *list) {
        offered = list->Items();
        EXPECT_EQ(list->windowTitle(), "Tables list");
        EXPECT_FALSE(list->pnlTop()->isVisibleTo(list));
        list->OK()->click();
    });
    dialog->AddTable();
    // Every table of the sample database is already in the demo structure, so nothing is offered
    // and nothing is added.
    EXPECT_TRUE(offered.isEmpty()) << offered.join(',').toStdString();
    EXPECT_EQ(structure->TableCount(), 6);
}

TEST_F(StructureEditorTest, AddTableSkipsATableDifferingOnlyInCaseAndAddsThePicksInOrder)
{
    auto small = std::make_unique<TOxDBStructure>();
    small->SetDatabaseName(SampleDatabase.toStdString());
    small->AddTable("customer", "Customers");
    Open(std::move(small));
    QStringList offered;
    WhenModal<TdlgListPnl>([&offered](TdlgListPnl *list) {
        offered = list->Items();
        list->lbList()->item(4)->setSelected(true); // VENDORS
        list->lbList()->item(2)->setSelected(true); // ORDERS
        list->OK()->click();
    });
    dialog->AddTable();
    // CUSTOMER is left out because the structure has customer, compared without regard to case.
    // The offer is in alphabetical order, so item 4 is VENDORS and item 2 is ORDERS.
    EXPECT_EQ(offered, (QStringList { "EMPLOYEE", "ITEMS", "ORDERS", "PARTS", "VENDORS" }));
    // Picks are appended in list order, ORDERS before VENDORS, even though VENDORS was selected
    // first.
    EXPECT_EQ(Entries(List("lbTables")), (QStringList { "customer", "ORDERS", "VENDORS" }));
    EXPECT_EQ(structure->Tables(2)->TableName(), "VENDORS");
    EXPECT_EQ(structure->Tables(2)->DisplayName, "VENDORS");
    // Display name and alias both default to the table's name.
    EXPECT_EQ(structure->Tables(2)->Alias, "VENDORS");
}

TEST_F(StructureEditorTest, CancellingAListDialogChangesNothingInAnyRole)
{
    Pick("lbTables", "PARTS");
    Pick("lbFields", "PARTS.Cost");
    // Each role opens a list dialog on the picked PARTS table or PARTS.Cost field.
    const std::function<void()> roles[] = {
        [this] { dialog->AddTable(); },
        [this] { dialog->AddField(); },
        [this] { dialog->AddOperator(); },
    };
    for (const auto &role : roles) {
        // Every entry is selected before Cancel, so only Cancel can explain why nothing changes.
        WhenModal<TdlgListPnl>([](TdlgListPnl *list) {
            for (int i = 0; i < list->lbList()->count(); ++i)
                list->lbList()->item(i)->setSelected(true);
            list->pbCancel()->click();
        });
        role();
    }
    // The demo counts: 6 tables, 11 fields, and no operations on PARTS.Cost.
    EXPECT_EQ(structure->TableCount(), 6);
    EXPECT_EQ(structure->FieldCount(), 11);
    EXPECT_EQ(structure->FindField(TDSNameKind::nkFullName, "PARTS.Cost")->OperatCount(), 0);
    EXPECT_EQ(List("lbFldOps")->count(), 0);
    EXPECT_TRUE(errors.Errors.isEmpty()) << errors.Errors.join('\n').toStdString();
}

TEST_F(StructureEditorTest, DeletingTheLastTableHidesThePanelAndTakesItsFields)
{
    auto small = std::make_unique<TOxDBStructure>(
        std::make_unique<DatabaseTableAccessor>(connections));
    small->SetDatabaseName(SampleDatabase.toStdString());
    TDSTable *table = small->Tables(small->AddTable("PARTS", "Parts"));
    small->AddField("Cost", "Cost", table);
    small->DefaultMainTable = table;
    Open(std::move(small));
    Pick("lbFields", 0);
    Pick("lbTables", 0);

    QString asked;
    // The first try answers No to the plain question, which keeps the table.
    AnswerQuestion(false, &asked);
    dialog->DelTable();
    EXPECT_EQ(asked, "Delete table?");
    QString details;
    // TablesInUse names the table in lower case and still matches PARTS. The question then carries
    // details: the count of fields that go with the table and the open query's use of it.
    dialog->TablesInUse = QStringList { QStringLiteral("parts") };
    WhenModal<QMessageBox>([&details](QMessageBox *box) {
        details = box->informativeText();
        box->done(QMessageBox::No);
    });
    dialog->DelTable();
    EXPECT_TRUE(
        details.startsWith(QStringLiteral("Its 1 field goes with it. The open query uses it")))
        << details.toStdString();
    EXPECT_EQ(structure->TableCount(), 1);

    // The third try answers Yes, which takes the table, its one field and the default main table
    // with it.
    AnswerQuestion(true);
    dialog->DelTable();
    EXPECT_EQ(structure->TableCount(), 0);
    EXPECT_EQ(structure->FieldCount(), 0);
    EXPECT_EQ(structure->DefaultMainTable, nullptr);
    EXPECT_EQ(List("lbTables")->count(), 0);
    EXPECT_EQ(List("lbFields")->count(), 0);
    EXPECT_FALSE(Shown("pnlTblMain"));
    EXPECT_FALSE(Shown("pnlFldMain"));
    EXPECT_FALSE(Child<QPushButton>("pbAddLink")->isEnabled());
    EXPECT_EQ(dialog->CurrentTable(), nullptr);
    EXPECT_EQ(dialog->CurrentField(), nullptr);
    // After this, nothing is picked, so the write-back on close finds nothing to write.
    dialog->close(); // the write-back on close finds nothing to write
    EXPECT_TRUE(errors.Errors.isEmpty()) << errors.Errors.join('\n').toStdString();
}

TEST_F(StructureEditorTest, DeletingTheDefaultMainTableSelectsTheNextAndClearsTheDefault)
{
    Pick("lbTables", "CUSTOMER");
    AnswerQuestion(true);
    dialog->DelTable();
    // The default main table is cleared together with the table it pointed at.
    EXPECT_EQ(structure->DefaultMainTable, nullptr);
    EXPECT_EQ(structure->FindTable("CUSTOMER"), nullptr);
    EXPECT_EQ(structure->FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"), nullptr);
    EXPECT_FALSE(Entries(List("lbFields")).contains("CUSTOMER.Company"));
    // CUSTOMER is the first entry, so EMPLOYEE, the next one, becomes current.
    EXPECT_EQ(List("lbTables")->currentItem()->text(), "EMPLOYEE");
    EXPECT_EQ(dialog->CurrentTable(), structure->FindTable("EMPLOYEE"));
    // The links that went with it are gone from the other table's list.
    Pick("lbTables", "ORDERS");
    EXPECT_EQ(Entries(List("lbLinks")),
              (QStringList { "EMPLOYEE.EmpNo->ORDERS.EmpNo", "ITEMS.OrderNo->ORDERS.OrderNo" }));
}

TEST_F(StructureEditorTest, DefaultMainMovesOnlyWhenWrittenBack)
{
    // Each case is one way the pending checkbox reaches the structure.
    struct Case
    {
        const char *name;
        std::function<void(StructureEditorTest &)> writeBack;
    } cases[] = {
        { "picking_another_table", [](StructureEditorTest &t) { t.Pick("lbTables", "ITEMS"); } },
        { "closing", [](StructureEditorTest &t) { t.dialog->close(); } },
        { "saving", [](StructureEditorTest &t) { t.SavedText(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog and structure each round, so one case's write-back cannot carry over into
        // the next.
        Open(DemoStructure(connections));
        Pick("lbTables", "EMPLOYEE");
        Child<QCheckBox>("cbDefaultMain")->setChecked(true);
        // Checking the box alone leaves CUSTOMER the default until something writes back.
        EXPECT_EQ(structure->DefaultMainTable->TableName(), "CUSTOMER");
        c.writeBack(*this);
        EXPECT_EQ(structure->DefaultMainTable->TableName(), "EMPLOYEE");
    }
    // Clearing the box on the default main table changes nothing.
    Open(DemoStructure(connections));
    Pick("lbTables", "CUSTOMER");
    EXPECT_TRUE(Child<QCheckBox>("cbDefaultMain")->isChecked());
    Child<QCheckBox>("cbDefaultMain")->setChecked(false);
    Pick("lbTables", "ITEMS");
    // Picking another table writes back, yet an unchecked box on the default table does not clear
    // the default.
    EXPECT_EQ(structure->DefaultMainTable->TableName(), "CUSTOMER");
}

TEST_F(StructureEditorTest, ClosingAfterTypingKeepsTheEditsAndSavingWritesThem)
{
    Pick("lbTables", "VENDORS");
    Type("edTblDisplayName", QStringLiteral("Suppliers"));
    Child<QCheckBox>("cbQuotes")->setChecked(true);
    // The typed text stays in the panel and is not yet in the structure.
    EXPECT_EQ(structure->FindTable("VENDORS")->DisplayName, "VENDORS");
    // The saved file holds the typed display name on a VENDORS=Suppliers line ending in CRLF.
    EXPECT_TRUE(SavedText().contains(QStringLiteral("VENDORS=Suppliers\r\n")));

    Type("edTblAlias", QStringLiteral("SUP"));
    Pick("lbFields", "VENDORS.VendorName");
    Type("edFldDisplayName", QStringLiteral("Supplier"));
    // Closing writes back both panels: the table's alias and quote flag, and the field's display
    // name.
    dialog->close();
    const TDSTable &table = *structure->FindTable("VENDORS");
    EXPECT_EQ(table.Alias, "SUP");
    EXPECT_TRUE(table.Quoted);
    EXPECT_EQ(structure->FindField(TDSNameKind::nkFullName, "VENDORS.VendorName")->DisplayName,
              "Supplier");
}

TEST_F(StructureEditorTest, LinkAddCancelledAddsNothingAndEditWithoutSelectionDoesNothing)
{
    Pick("lbTables", "VENDORS");
    WhenModal<TdlgEditLink>([](TdlgEditLink *editor) {
        // The second table is changed before Cancel, so the check is that Cancel drops a dialog
        // that was filled in.
        editor->cbTables2()->setCurrentIndex(0);
        editor->cbTables2Change();
        editor->bbCancel()->click();
    });
    dialog->AddLink();
    // The demo structure still has its five links.
    EXPECT_EQ(structure->LinkCount(), 5);
    EXPECT_EQ(Entries(List("lbLinks")), QStringList { "PARTS.VendorNo->VENDORS.VendorNo" });

    // ITEMS is picked but none of its links is, so EditLinkClick should open nothing.
    Pick("lbTables", "ITEMS");
    // A dialog that opened would be closed, and seen, by the check.
    bool opened = false;
    // A modal that did open would block EditLinkClick. The timer closes it and records that it
    // opened, so the test goes on either way.
    QTimer::singleShot(100, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    dialog->EditLinkClick();
    // Waits long enough for the 100 ms timer to fire.
    QTest::qWait(150);
    EXPECT_FALSE(opened);
}

TEST_F(StructureEditorTest, AddsALinkAndEditsItFromTheSecondTablesPage)
{
    Pick("lbTables", "VENDORS");
    WhenModal<TdlgEditLink>([](TdlgEditLink *editor) {
        EXPECT_EQ(editor->cbTables1()->currentText(), "VENDORS");
        editor->cbTables2()->setCurrentIndex(0); // CUSTOMER
        // cbTables2Change refills the second field list for CUSTOMER before its row is picked.
        editor->cbTables2Change();
        editor->lbFields1()->setCurrentRow(4); // City
        editor->lbFields2()->setCurrentRow(4); // City
        editor->bbOK()->click();
    });
    dialog->AddLink();
    // The new link lists after VENDORS' existing one.
    ASSERT_EQ(structure->LinkCount(), 6);
    EXPECT_EQ(Entries(List("lbLinks")),
              (QStringList { "PARTS.VendorNo->VENDORS.VendorNo", "VENDORS.City->CUSTOMER.City" }));

    // On CUSTOMER's page the link's first table is still VENDORS, and the
    // tables cannot be swapped for others.
    Pick("lbTables", "CUSTOMER");
    Pick("lbLinks", "VENDORS.City->CUSTOMER.City");
    WhenModal<TdlgEditLink>([](TdlgEditLink *editor) {
        EXPECT_EQ(editor->cbTables1()->currentText(), "VENDORS");
        EXPECT_EQ(editor->cbTables2()->currentText(), "CUSTOMER");
        EXPECT_FALSE(editor->cbTables1()->isEnabled());
        EXPECT_EQ(editor->lbFields1()->currentItem()->text(), "City");
        editor->lbFields1()->setCurrentRow(9); // FAX
        // The fourth join-type button gives ltFull.
        editor->rbJoinType()->findChildren<QAbstractButton *>().at(3)->setChecked(true);
        editor->bbOK()->click();
    });
    dialog->EditLinkClick();
    // Links(5) is the sixth link, the one added above.
    const TDSLink &link = *structure->Links(5);
    EXPECT_EQ(link.Table1->TableName(), "VENDORS");
    EXPECT_EQ(link.FldName1, "FAX");
    // Only the first field was changed, so the second keeps City.
    EXPECT_EQ(link.FldName2, "City");
    EXPECT_EQ(link.LinkType, ltFull);
    EXPECT_EQ(List("lbLinks")->item(1)->text(), "VENDORS.FAX->CUSTOMER.City");

    AnswerQuestion(true);
    dialog->DelLink();
    EXPECT_EQ(structure->LinkCount(), 5);
    // Deleting from CUSTOMER's page leaves its other link and picks row 0.
    EXPECT_EQ(Entries(List("lbLinks")), QStringList { "CUSTOMER.CustNo->ORDERS.CustNo" });
    EXPECT_EQ(List("lbLinks")->currentRow(), 0);
}

TEST_F(StructureEditorTest, AStringColumnAddedGetsTheThirteenOperationsAndItsRealType)
{
    Pick("lbTables", "CUSTOMER");
    WhenModal<TdlgListPnl>([](TdlgListPnl *list) {
        EXPECT_EQ(list->windowTitle(), "Fields list");
        EXPECT_EQ(list->cbTables()->currentText(), "CUSTOMER");
        list->lbList()->findItems(QStringLiteral("City"), Qt::MatchExactly).constFirst()->setSelected(true);
        list->OK()->click();
    });
    dialog->AddField();
    // The new field is appended at index 11, after the demo's 11.
    ASSERT_EQ(structure->FieldCount(), 12);
    const TDSField &field = *structure->Fields(11);
    EXPECT_EQ(field.FullName(), "CUSTOMER.City");
    EXPECT_EQ(field.FieldType, ftString);
    // Type and size come from the database column: a string of 20 characters.
    EXPECT_EQ(field.FieldSize, 20);
    QStringList names;
    for (int i = 0; i < field.OperatCount(); ++i)
        names.append(ToQString(field.Operat(i)->Name));
    // A string field gets every operation of the catalogue, in catalogue order.
    EXPECT_EQ(names, OperationNames(*structure));
    EXPECT_EQ(List("lbFields")->item(11)->text(), "CUSTOMER.City");
    // Adding a field leaves no field picked.
    EXPECT_EQ(dialog->CurrentField(), nullptr);
}

TEST_F(StructureEditorTest, ColumnsOfPartsAttachToParts)
{
    // VENDORS stands before PARTS in the structure and after it in the combo.
    Pick("lbTables", "PARTS");
    QStringList listed;
    WhenModal<TdlgListPnl>([&listed](TdlgListPnl *list) {
        listed = list->Items();
        // The combo sorts PARTS to index 4, the index VENDORS holds in the structure. The fields
        // must still go to PARTS.
        EXPECT_EQ(list->cbTables()->itemText(4), "PARTS");
        list->lbList()->item(3)->setSelected(true); // OnHand
        list->lbList()->item(4)->setSelected(true); // OnOrder
        list->OK()->click();
    });
    dialog->AddField();
    // Columns are offered in alphabetical order, so items 3 and 4 are OnHand and OnOrder.
    EXPECT_EQ(listed, (QStringList { "Cost", "Description", "ListPrice", "OnHand", "OnOrder",
                                     "PartNo", "VendorNo" }));
    ASSERT_EQ(structure->FieldCount(), 13);
    // Both new fields belong to PARTS, not to VENDORS.
    for (int i : { 11, 12 })
        EXPECT_EQ(structure->Fields(i)->Table, structure->FindTable("PARTS")) << i;
    EXPECT_EQ(structure->Fields(12)->FieldName, "OnOrder");
    EXPECT_EQ(structure->Fields(12)->FieldType, ftInteger);
}

TEST_F(StructureEditorTest, SwitchingAnEditFieldToListAndTypingTwoEntries)
{
    Pick("lbFields", "ORDERS.Terms");
    EXPECT_EQ(Child<QLabel>("lbFieldType")->text(), "String");
    EXPECT_EQ(Child<QLabel>("lbTableName")->text(), "ORDERS");
    auto *editType = Child<QComboBox>("cbEditType");
    editType->setCurrentIndex(etList);
    // Choosing etList turns the editor parameters to their list page, index 1.
    EXPECT_EQ(Child<QStackedWidget>("nbEditorParams")->currentIndex(), 1);

    auto *grid = Child<QTableView>("sgEditorValues");
    QAbstractItemModel *model = grid->model();
    const auto type = [model](int row, int column, const char *text) {
        EXPECT_TRUE(model->setData(model->index(row, column), QString::fromLatin1(text)));
    };
    // Typing into the last, empty row appends a new empty row. Vertical headers number rows from
    // 1.
    type(0, 0, "Net 30");
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "2");
    type(0, 1, "N30");
    type(1, 0, "Prepaid");
    type(1, 1, "PP");
    EXPECT_EQ(model->rowCount(), 3);

    // Picking another field writes back Terms' two entries and loads PaymentMethod's seven.
    Pick("lbFields", "ORDERS.PaymentMethod");
    EXPECT_EQ(model->rowCount(), 8); // seven entries and the empty row
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "American Express");
    const TDSField &terms = *structure->FindField(TDSNameKind::nkFullName, "ORDERS.Terms");
    ASSERT_NE(terms.ListEditor(), nullptr);
    EXPECT_EQ(terms.ListEditor()->Items, (StringList { "Net 30", "Prepaid" }));
    EXPECT_EQ(terms.ListEditor()->Values, (StringList { "N30", "PP" }));
}

TEST_F(StructureEditorTest, CtrlDeleteRemovesAnEntryRowAndDoesNothingOnAnEmptyGrid)
{
    Pick("lbFields", "ORDERS.Terms");
    Child<QComboBox>("cbEditType")->setCurrentIndex(etList);
    auto *grid = Child<QTableView>("sgEditorValues");
    QAbstractItemModel *model = grid->model();
    grid->setCurrentIndex(model->index(0, 0));
    QKeyEvent ctrlDelete(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    // On Terms' only row, the empty one, Ctrl+Delete removes nothing and returns false.
    EXPECT_FALSE(dialog->sgEditorValuesKeyDown(ctrlDelete));
    EXPECT_EQ(model->rowCount(), 1);

    Pick("lbFields", "ORDERS.PaymentMethod");
    grid->setCurrentIndex(model->index(1, 0));
    // With Shift added the row still goes: row 1 of 8 is removed, so COD moves up to row 1.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->rowCount(), 7);
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "COD");
    // Delete alone is the grid's own key.
    const QKeyEvent plainDelete(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(dialog->sgEditorValuesKeyDown(plainDelete));

    // Picking another field writes back six entries, because the empty row is not counted.
    Pick("lbFields", 0);
    const TDSListEditor *list
        = structure->FindField(TDSNameKind::nkFullName, "ORDERS.PaymentMethod")->ListEditor();
    EXPECT_EQ(list->Items.size(), 6u);
    EXPECT_EQ(list->Values.at(1), "COD");
}

TEST_F(StructureEditorTest, DraggingTheThirdFieldToTheTopChangesTheSavedOrder)
{
    Pick("lbFields", 0);
    // Moves row 2 to row 0 as a drop would. Row 0 stays current, yet the current field is still
    // EMPLOYEE.LastName, now at row 1.
    dialog->MoveFieldEntry(2, 0);
    EXPECT_EQ(List("lbFields")->item(0)->text(), "ORDERS.SaleDate");
    EXPECT_EQ(List("lbFields")->currentRow(), 0);
    EXPECT_EQ(dialog->CurrentField()->FullName(), "EMPLOYEE.LastName");
    // Saving writes the [Fields] section in the new list order.
    EXPECT_TRUE(SavedText().contains(
        QStringLiteral("[Fields]\r\nORDERS.SaleDate\r\nEMPLOYEE.LastName\r\nEMPLOYEE.FirstName\r\n")));
}

TEST_F(StructureEditorTest, FieldOperatorsAreAddedDeletedAndReordered)
{
    Pick("lbFields", "ORDERS.PaymentMethod");
    EXPECT_EQ(Entries(List("lbFldOps")), (QStringList { "EqualTo", "NotEqual" }));
    WhenModal<TdlgListPnl>([](TdlgListPnl *list) {
        EXPECT_EQ(list->windowTitle(), "Operators list");
        // Offered operators are sorted by name.
        EXPECT_EQ(list->Items().first(), "Between"); // sorted
        list->lbList()->item(0)->setSelected(true);
        list->OK()->click();
    });
    dialog->AddOperator();
    EXPECT_EQ(Entries(List("lbFldOps")), (QStringList { "EqualTo", "NotEqual", "Between" }));

    // Moving the list entry reorders the field's operations at once, with no write-back needed.
    dialog->MoveOperatEntry(2, 0);
    const TDSField &field = *dialog->CurrentField();
    EXPECT_EQ(field.Operat(0)->Name, "Between");
    EXPECT_TRUE(Child<QPushButton>("pbDelOperat")->isEnabled());

    List("lbFldOps")->setCurrentRow(1);
    AnswerQuestion(true);
    // After the move the list is Between, EqualTo, NotEqual. Deleting row 1 removes EqualTo.
    dialog->DelOperator();
    EXPECT_EQ(Entries(List("lbFldOps")), (QStringList { "Between", "NotEqual" }));
    EXPECT_EQ(field.OperatCount(), 2);

    AnswerQuestion(true);
    dialog->DelAllOperats();
    EXPECT_EQ(field.OperatCount(), 0);
    EXPECT_EQ(List("lbFldOps")->count(), 0);
    // With no operations left, the delete button is disabled.
    EXPECT_FALSE(Child<QPushButton>("pbDelOperat")->isEnabled());
}

TEST_F(StructureEditorTest, RenamingAnOperationFollowsEachKeystrokeAndTheModelOnWriteBack)
{
    Pick("lbOperats", "Contains");
    QTest::keyClick(Edit("edOpName"), Qt::Key_End);
    QTest::keyClicks(Edit("edOpName"), QStringLiteral("Te"));
    // Each keystroke renames the list entry at once, while the operation keeps its old name until
    // a write-back.
    EXPECT_EQ(List("lbOperats")->item(10)->text(), "ContainsTe");
    QTest::keyClicks(Edit("edOpName"), QStringLiteral("xt"));
    EXPECT_EQ(List("lbOperats")->item(10)->text(), "ContainsText");
    EXPECT_EQ(structure->Operations(10)->Name, "Contains");

    Pick("lbOperats", 0);
    // Picking another operation writes the name back.
    EXPECT_EQ(structure->Operations(10)->Name, "ContainsText");
    // Fields keep the operations they allow across the rename.
    const TDSField &company = *structure->FindField(TDSNameKind::nkFullName, "CUSTOMER.Company");
    // CUSTOMER.Company's fifth allowed operation shows the new name.
    EXPECT_EQ(company.Operat(4)->Name, "ContainsText");
}

TEST_F(StructureEditorTest, ANewOperationWithStringAndMemoCheckedAppliesToTypesOneAndSixteen)
{
    dialog->AddOperation();
    dialog->AddOperation();
    // Two additions on top of the 13. The last one added becomes current.
    EXPECT_EQ(structure->OperationCount(), 15);
    EXPECT_EQ(List("lbOperats")->item(14)->text(), "New operation");
    EXPECT_EQ(List("lbOperats")->currentRow(), 14);
    auto *types = List("lvTypes");
    // One checkable entry per field type, 23 in all. Row numbers match the type numbers given to
    // TypeBit.
    ASSERT_EQ(types->count(), 23);
    EXPECT_EQ(types->item(22)->text(), "Cursor"); // the name people read, not ftCursor
    types->item(1)->setCheckState(Qt::Checked);
    types->item(16)->setCheckState(Qt::Checked);
    Type("edOpSQLName", QStringLiteral("@f like '%@1'"));
    Pick("lbOperats", 0);
    const TDSOperat &added = *structure->Operations(14);
    EXPECT_EQ(added.AppliedTypes, TypeBit(1) | TypeBit(16));
    EXPECT_EQ(added.SQLName, "@f like '%@1'");
    // The first added operation was left unchecked, so it applies to no type.
    EXPECT_EQ(structure->Operations(13)->AppliedTypes, 0u);
    // The list now shows EqualTo's types: strings checked, memo not.
    EXPECT_EQ(types->item(1)->checkState(), Qt::Checked); // EqualTo applies to strings too
    EXPECT_EQ(types->item(16)->checkState(), Qt::Unchecked);
}

// A template the engine would read a parameter in says so while it is typed,
// and is not written back: the operation stays picked until it is put right.
TEST_F(StructureEditorTest, ATemplateWithAParameterSaysWhyAndIsNotWrittenBack)
{
    Pick("lbOperats", "Contains");
    EXPECT_FALSE(Shown("lbOpSQLProblem"));
    // A ? in the template brings up the problem note while typing.
    Type("edOpSQLName", QStringLiteral("@f like ?"));
    ASSERT_TRUE(Shown("lbOpSQLProblem"));
    const QString why = Child<QLabel>("lbOpSQLProblem")->text();
    EXPECT_TRUE(why.contains(QStringLiteral("\"Contains\" holds ?"))) << why.toStdString();
    EXPECT_EQ(Edit("edOpSQLName")->toolTip(), why);

    // Picking another operation reports the problem once. The structure keeps the old template,
    // and Contains stays picked with the typed text.
    Pick("lbOperats", 0);
    ASSERT_EQ(errors.Errors.size(), 1);
    EXPECT_EQ(errors.Errors.first(), why);
    EXPECT_EQ(structure->Operations(10)->SQLName, "@f like '%@1%'");
    EXPECT_EQ(List("lbOperats")->currentRow(), 10);
    EXPECT_EQ(Edit("edOpSQLName")->text(), QStringLiteral("@f like ?"));

    // This template uses @1 and no ?, so the note and tool tip clear, and the next pick writes it
    // back with no new error.
    Type("edOpSQLName", QStringLiteral("@f like '%@1%' or @f like @1 || '%'"));
    EXPECT_FALSE(Shown("lbOpSQLProblem"));
    EXPECT_TRUE(Edit("edOpSQLName")->toolTip().isEmpty());
    Pick("lbOperats", 0);
    EXPECT_EQ(errors.Errors.size(), 1);
    EXPECT_EQ(structure->Operations(10)->SQLName, "@f like '%@1%' or @f like @1 || '%'");
}

TEST_F(StructureEditorTest, DeletingOperationsReselectsAndTheLastOneHidesThePanel)
{
    auto small = std::make_unique<TOxDBStructure>();
    // Trimmed to two operations, so two deletes empty the catalogue.
    while (small->OperationCount() > 2)
        small->DeleteOperation(0);
    Open(std::move(small));
    Pick("lbOperats", 1);
    AnswerQuestion(true);
    dialog->DelOperation();
    // Deleting the last row picks the one before it, and the panel stays shown.
    EXPECT_EQ(List("lbOperats")->currentRow(), 0);
    EXPECT_TRUE(Shown("pnlOpetars"));
    EXPECT_EQ(Edit("edOpName")->text(), ToQString(structure->Operations(0)->Name));

    AnswerQuestion(true);
    dialog->DelOperation();
    EXPECT_EQ(structure->OperationCount(), 0);
    EXPECT_FALSE(Shown("pnlOpetars"));
    EXPECT_EQ(dialog->CurrentOperation(), nullptr);
}

TEST_F(StructureEditorTest, DeletingAnOperationTheShownFieldAllowsUpdatesItsList)
{
    Pick("lbFields", "ORDERS.PaymentMethod");
    Pick("lbOperats", "EqualTo");
    AnswerQuestion(true);
    // Deleting EqualTo from the catalogue also drops it from the shown field's operator list.
    dialog->DelOperation();
    EXPECT_EQ(Entries(List("lbFldOps")), QStringList { "NotEqual" });
}

TEST_F(StructureEditorTest, LoadingAFileDropsPendingEditsAndShowsTheFile)
{
    Pick("lbTables", "CUSTOMER");
    Type("edTblDisplayName", QStringLiteral("Dropped"));
    // Loading drops the typed display name and leaves nothing picked, so closing writes nothing
    // back.
    dialog->LoadFromFile(DataFile("dbdemos.dbs"));
    EXPECT_EQ(dialog->CurrentTable(), nullptr);
    EXPECT_EQ(List("lbTables")->currentRow(), -1);
    dialog->close();
    EXPECT_EQ(structure->FindTable("CUSTOMER")->DisplayName, "CUSTOMER");
}

TEST_F(StructureEditorTest, KeysOfTheListsRunTheirCommands)
{
    // Keys reach the list that has the focus in the active window.
    const auto focus = [this](const char *list) {
        // Key events reach the focus widget only while the dialog is the active window.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        List(list)->setFocus();
    };
    Pick("lbTables", "ITEMS");
    List("lbLinks")->setCurrentRow(0);
    bool edited = false;
    WhenModal<TdlgEditLink>([&edited](TdlgEditLink *editor) {
        edited = true;
        editor->reject();
    });
    focus("lbLinks");
    // F2 on the links list opens the link editor.
    QTest::keyClick(List("lbLinks"), Qt::Key_F2);
    EXPECT_TRUE(edited);

    AnswerQuestion(true);
    focus("lbLinks");
    QTest::keyClick(List("lbLinks"), Qt::Key_Delete);
    // Delete, answered Yes, removes the first of ITEMS' two links.
    EXPECT_EQ(structure->FindTable("ITEMS")->LinkCount(), 1);

    Child<QTabWidget>("pcStruct")->setCurrentIndex(1);
    Pick("lbFields", 2);
    focus("lbFields");
    // Ctrl+Up moves the field at row 2, ORDERS.SaleDate, up to row 1, and the current row follows
    // it.
    QTest::keyClick(List("lbFields"), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(structure->Fields(1)->FullName(), "ORDERS.SaleDate");
    EXPECT_EQ(List("lbFields")->currentRow(), 1);

    Child<QTabWidget>("pcStruct")->setCurrentIndex(2);
    focus("lbOperats");
    // Insert on the operations list adds one, 13 to 14.
    QTest::keyClick(List("lbOperats"), Qt::Key_Insert);
    EXPECT_EQ(structure->OperationCount(), 14);
}

TEST_F(StructureEditorTest, ForeignKeysBecomeLinksFromTheTablesPage)
{
    // Removes every link through its first table, so the structure starts with none.
    while (structure->LinkCount() > 0)
        structure->Links(0)->Table1->DeleteLink(0);
    Pick("lbTables", "ORDERS");
    EXPECT_EQ(List("lbLinks")->count(), 0);
    WhenModal<QDialog>([](QDialog *keys) {
        EXPECT_EQ(keys->objectName(), "dlgKeyLinks");
        keys->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    // Accepting the key-links dialog as offered creates the five links. ORDERS' page lists the one
    // into it and the two out of it.
    Child<QPushButton>("pbKeyLinks")->click();
    EXPECT_EQ(structure->LinkCount(), 5);
    EXPECT_EQ(Entries(List("lbLinks")),
              (QStringList { "ITEMS.OrderNo->ORDERS.OrderNo", "ORDERS.CustNo->CUSTOMER.CustNo",
                             "ORDERS.EmpNo->EMPLOYEE.EmpNo" }));
}

TEST_F(StructureEditorTest, AnOperatorListWithNothingToOfferSaysWhy)
{
    Pick("lbFields", "ORDERS.SaleDate");
    // Gives the field every operator that would be offered, so the list has nothing left to show.
    for (const std::string &name : OperatorsToOffer(*structure, *dialog->CurrentField()))
        dialog->CurrentField()->AddOperat(name);
    QString note;
    bool listShown = true;
    WhenModal<TdlgListPnl>([&](TdlgListPnl *list) {
        note = list->findChild<QLabel *>(QStringLiteral("lbEmptyNote"))->text();
        listShown = list->lbList()->isVisible();
        list->OK()->click();
    });
    dialog->AddOperator();
    EXPECT_FALSE(note.isEmpty());
    EXPECT_FALSE(listShown);
}

// Tabbed into, a list picks its current entry, so that its keys act at once.
TEST_F(StructureEditorTest, AListReachedByTabPicksItsCurrentEntry)
{
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ASSERT_TRUE(List("lbTables")->selectedItems().isEmpty());
    List("lbTables")->clearFocus();
    // Gaining focus by Tab selects row 0 and makes it the current table.
    List("lbTables")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(List("lbTables")->selectedItems().size(), 1);
    EXPECT_EQ(List("lbTables")->row(List("lbTables")->selectedItems().first()), 0);
    EXPECT_EQ(dialog->CurrentTable(), structure->Tables(0));
    bool asked = false;
    WhenModal<QMessageBox>([&asked](QMessageBox *box) {
        asked = true;
        box->done(QMessageBox::No);
    });
    QTest::keyClick(List("lbTables"), Qt::Key_Delete);
    EXPECT_TRUE(asked);

    // A key of the list's menu acts on the entry with the focus mark, picked
    // or not.
    List("lbTables")->clearSelection();
    // NoUpdate moves the focus mark to row 2 without selecting it.
    List("lbTables")->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(List("lbTables")->selectedItems().isEmpty());
    // The question before left the dialog to be activated again.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    List("lbTables")->setFocus();
    QString question;
    AnswerQuestion(false, &question);
    QTest::keyClick(List("lbTables"), Qt::Key_Delete);
    EXPECT_EQ(question, "Delete table?");
    // Delete acted on row 2, which is now the current table, and No kept it.
    EXPECT_EQ(dialog->CurrentTable(), structure->Tables(2));
}

// The run tells whether the structure changed and whether a file holds it.
TEST_F(StructureEditorTest, EditStructureTellsWhetherItChangedAndWhetherAFileHoldsIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.dbs"));
    const struct
    {
        const char *name;
        std::function<void(T_dlgDBStructEditor *)> steps;
        bool changed;
        bool inFile;
    } cases[] = {
        { "looked_only", [](T_dlgDBStructEditor *) {}, false, false },
        { "renamed", [](T_dlgDBStructEditor *editor) {
              editor->findChild<QListWidget *>(QStringLiteral("lbTables"))->setCurrentRow(0);
              editor->findChild<QLineEdit *>(QStringLiteral("edTblDisplayName"))->setText("Firms");
          }, true, false },
        { "renamed_and_saved", [&file](T_dlgDBStructEditor *editor) {
              editor->findChild<QListWidget *>(QStringLiteral("lbTables"))->setCurrentRow(0);
              editor->findChild<QLineEdit *>(QStringLiteral("edTblDisplayName"))
                  ->setText("Clients");
              editor->SaveToFile(file);
          }, true, true },
        { "saved_then_renamed", [&file](T_dlgDBStructEditor *editor) {
              editor->SaveToFile(file);
              editor->findChild<QListWidget *>(QStringLiteral("lbTables"))->setCurrentRow(0);
              editor->findChild<QLineEdit *>(QStringLiteral("edTblDisplayName"))
                  ->setText("Buyers");
          }, true, false },
    };
    for (const auto &c : cases) {
        WhenModal<T_dlgDBStructEditor>([&c](T_dlgDBStructEditor *editor) {
            c.steps(editor);
            editor->findChild<QPushButton *>(QStringLiteral("bbClose"))->click();
        });
        // Each run reports whether the structure changed and whether the file saved during the run
        // still holds it.
        const StructureEditResult result = EditStructure(*structure, connections);
        EXPECT_EQ(result.Changed, c.changed) << c.name;
        EXPECT_EQ(result.InFile, c.inFile) << c.name;
    }
    EXPECT_TRUE(errors.Errors.isEmpty()) << errors.Errors.join('\n').toStdString();
}

TEST_F(StructureEditorTest, EditStructureRunsTheEditorAndKeepsNoAccessorItLent)
{
    // A structure with no table accessor of its own.
    auto bare = std::make_unique<TOxDBStructure>();
    bare->SetDatabaseName(SampleDatabase.toStdString());
    TDSTable *table = bare->Tables(bare->AddTable("EMPLOYEE", "EMPLOYEE"));
    WhenModal<T_dlgDBStructEditor>([](T_dlgDBStructEditor *editor) {
        editor->findChild<QListWidget *>(QStringLiteral("lbTables"))->setCurrentRow(0);
        WhenModal<TdlgListPnl>([](TdlgListPnl *list) {
            list->lbList()->item(2)->setSelected(true); // HireDate
            list->OK()->click();
        });
        editor->AddField();
        editor->findChild<QPushButton *>(QStringLiteral("bbClose"))->click();
    });
    EditStructure(*bare, connections);
    ASSERT_EQ(bare->FieldCount(), 1);
    EXPECT_EQ(bare->Fields(0)->Table, table);
    // HireDate's type is read from the database through the accessor lent for the run.
    EXPECT_EQ(bare->Fields(0)->FieldType, ftDate);
    // The lent accessor is taken back, so the structure ends without one, as it began.
    EXPECT_EQ(bare->GetTableAccessor(), nullptr);
    EXPECT_TRUE(errors.Errors.isEmpty()) << errors.Errors.join('\n').toStdString();
}

} // namespace
} // namespace tessera::testing
