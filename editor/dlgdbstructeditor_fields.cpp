// The "Fields" page of the structure editor: fields with their value editors
// and the operations allowed on each.
#include <tessera/dlgdbstructeditor.h>

#include "dlgdbstructeditor_p.h"

#include <tessera/databaseconnections.h>
#include <tessera/dlglistpnl.h>
#include <tessera/dsfield.h>
#include <tessera/dstable.h>
#include "editorrules_p.h"
#include <tessera/errordisplay.h>
#include <tessera/oxdbstructure.h>
#include <tessera/qtstrings.h>

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tessera {

using namespace editor_detail;

namespace {

// Bold, to set the shown values apart from their captions; ShowField replaces the placeholder
// text.
QLabel *BoldLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(QStringLiteral("____"), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

void T_dlgDBStructEditor::CreateFieldsPage()
{
    auto &c = *ui;
    c.tsFields = new QWidget;
    c.tsFields->setObjectName(QStringLiteral("tsFields"));
    c.pcStruct->addTab(c.tsFields, tr("Fields"));

    // A DragListWidget, whose drops arrive as EntryDropped and move the field in the structure as
    // well.
    c.lbFields = new DragListWidget(c.tsFields);
    c.lbFields->setObjectName(QStringLiteral("lbFields"));
    c.lbFields->setFixedWidth(190);
    c.pbAddField = Button(c.tsFields, "pbAddField", tr("Add &Field..."));
    c.pbDelField = Button(c.tsFields, "pbDelField", tr("Delete F&ield"));
    // Enabled by ShowField once a field is picked.
    c.pbDelField->setEnabled(false);
    c.pmFields = ListMenu(c.lbFields, "pmFields");
    c.miAddField = MenuAction(c.pmFields, c.lbFields, "miAddField", tr("Add Field"),
                              QKeySequence(Qt::Key_Insert));
    c.miDelField = MenuAction(c.pmFields, c.lbFields, "miDelField",
                              tr("Delete Field"), QKeySequence(Qt::Key_Delete));
    // Dragging without a mouse.
    c.pmFields->addSeparator();
    c.miFieldUp = MenuAction(c.pmFields, c.lbFields, "miFieldUp", tr("Move Up"),
                             QKeySequence(Qt::CTRL | Qt::Key_Up));
    c.miFieldDown = MenuAction(c.pmFields, c.lbFields, "miFieldDown",
                               tr("Move Down"), QKeySequence(Qt::CTRL | Qt::Key_Down));

    c.pnlFldMain = new QWidget(c.tsFields);
    c.pnlFldMain->setObjectName(QStringLiteral("pnlFldMain"));
    c.edFldDisplayName = Edit(c.pnlFldMain, "edFldDisplayName");
    c.lbTableName = BoldLabel(c.pnlFldMain, "lbTableName");
    c.lbFieldType = BoldLabel(c.pnlFldMain, "lbFieldType");
    c.cbFieldType = new QComboBox(c.pnlFldMain);
    c.cbFieldType->setObjectName(QStringLiteral("cbFieldType"));
    // The rows follow FieldTypeEditorNames, so a field type number is a row index; the box stays
    // hidden and only turns that number into the text of lbFieldType.
    for (std::string_view name : FieldTypeEditorNames)
        c.cbFieldType->addItem(ToQString(name));
    c.cbFieldType->hide();

    c.pcFieldParams = new QTabWidget(c.pnlFldMain);
    c.pcFieldParams->setObjectName(QStringLiteral("pcFieldParams"));

    c.tsFldOperations = new QWidget;
    c.tsFldOperations->setObjectName(QStringLiteral("tsFldOperations"));
    c.pcFieldParams->addTab(c.tsFldOperations, tr("Operations"));
    c.lbFldOps = new DragListWidget(c.tsFldOperations);
    c.lbFldOps->setObjectName(QStringLiteral("lbFldOps"));
    c.pmFldOperations = ListMenu(c.lbFldOps, "pmFldOperations");
    c.miAddOperator = MenuAction(c.pmFldOperations, c.lbFldOps, "miAddOperator",
                                 tr("Add Operator"), QKeySequence(Qt::Key_Insert));
    c.miDelOperator = MenuAction(c.pmFldOperations, c.lbFldOps, "miDelOperator",
                                 tr("Delete Operator"), QKeySequence(Qt::Key_Delete));
    c.miDelAllOperators = MenuAction(c.pmFldOperations, c.lbFldOps, "miDelAllOperators",
                                     tr("Delete All"));
    c.pmFldOperations->addSeparator();
    c.miOperatorUp = MenuAction(c.pmFldOperations, c.lbFldOps, "miOperatorUp",
                                tr("Move Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    c.miOperatorDown = MenuAction(c.pmFldOperations, c.lbFldOps, "miOperatorDown",
                                  tr("Move Down"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Down));
    c.pbAddOperat = Button(c.tsFldOperations, "pbAddOperat", tr("&Add..."));
    c.pbDelOperat = Button(c.tsFldOperations, "pbDelOperat", tr("&Delete"));
    c.pdDelAllOretars = Button(c.tsFldOperations, "pdDelAllOretars", tr("Del &All"));
    // The operator controls start disabled; ShowField enables Add and EnableFldOps the others.
    // miAddOperator stays enabled, and AddOperator returns when no field is shown.
    for (QPushButton *button : { c.pbAddOperat, c.pbDelOperat, c.pdDelAllOretars })
        button->setEnabled(false);
    c.miDelOperator->setEnabled(false);
    c.miDelAllOperators->setEnabled(false);
    auto *opButtons = new QVBoxLayout;
    opButtons->addWidget(c.pbAddOperat);
    opButtons->addWidget(c.pbDelOperat);
    opButtons->addWidget(c.pdDelAllOretars);
    opButtons->addStretch(1);
    auto *opsPage = new QHBoxLayout(c.tsFldOperations);
    opsPage->addWidget(c.lbFldOps, 1);
    opsPage->addLayout(opButtons);

    c.tsFieldEditor = new QWidget;
    c.tsFieldEditor->setObjectName(QStringLiteral("tsFieldEditor"));
    c.pcFieldParams->addTab(c.tsFieldEditor, tr("Field Editor"));
    c.cbEditType = new QComboBox(c.tsFieldEditor);
    c.cbEditType->setObjectName(QStringLiteral("cbEditType"));
    // The row index is passed to SetEditType and compared with etList, so the order of the rows
    // follows the edit type numbers.
    c.cbEditType->addItems({ tr("Edit"), tr("List"), tr("Custom") });
    c.nbEditorParams = new QStackedWidget(c.tsFieldEditor);
    c.nbEditorParams->setObjectName(QStringLiteral("nbEditorParams"));
    auto *editPage = new QWidget;
    editPage->setObjectName(QStringLiteral("Edit"));
    c.edDefValue = Edit(editPage, "edDefValue");
    c.edDefCaption = Edit(editPage, "edDefCaption");
    auto *editForm = new QFormLayout(editPage);
    editForm->setContentsMargins(0, 0, 0, 0);
    editForm->addRow(tr("Default value"), c.edDefValue);
    editForm->addRow(tr("Default caption"), c.edDefCaption);
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("List"));
    c.sgEditorValues = new QTableView(listPage);
    c.sgEditorValues->setObjectName(QStringLiteral("sgEditorValues"));
    c.valuesModel = new ValuesGridModel(c.sgEditorValues);
    c.sgEditorValues->setModel(c.valuesModel);
    c.sgEditorValues->setItemDelegate(new ValuesGridDelegate(c.sgEditorValues));
    // Any trigger starts editing, so typing into a cell edits it at once; Tab leaves the grid
    // instead of moving between cells.
    c.sgEditorValues->setEditTriggers(QAbstractItemView::AllEditTriggers);
    c.sgEditorValues->setSelectionMode(QAbstractItemView::SingleSelection);
    c.sgEditorValues->setTabKeyNavigation(false);
    c.sgEditorValues->horizontalHeader()->setDefaultSectionSize(96);
    c.sgEditorValues->horizontalHeader()->setStretchLastSection(true);
    c.sgEditorValues->verticalHeader()->setMinimumWidth(22);
    // Row height from the font: at a font height of 16 a row is 20, and never less than 18.
    c.sgEditorValues->verticalHeader()->setDefaultSectionSize(
        std::max(18, c.sgEditorValues->fontMetrics().height() + 4));
    // Rows can be dragged by their header; ConnectFieldsPage turns such a drag into a move in the
    // grid model.
    c.sgEditorValues->verticalHeader()->setSectionsMovable(true);
    // The dialog's eventFilter takes Ctrl+Delete from the grid.
    c.sgEditorValues->installEventFilter(this);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(c.sgEditorValues);
    // Page 0 is the edit page and page 1 the list, the indexes EditTypeChange switches between.
    c.nbEditorParams->addWidget(editPage);
    c.nbEditorParams->addWidget(listPage);
    auto *editorForm = new QFormLayout;
    editorForm->addRow(tr("Editor type"), c.cbEditType);
    auto *editorPage = new QVBoxLayout(c.tsFieldEditor);
    editorPage->addLayout(editorForm);
    editorPage->addWidget(c.nbEditorParams, 1);

    auto *form = new QFormLayout;
    form->addRow(tr("Display name"), c.edFldDisplayName);
    auto *facts = new QHBoxLayout;
    facts->addWidget(new QLabel(tr("Table name:"), c.pnlFldMain));
    facts->addWidget(c.lbTableName);
    facts->addSpacing(12);
    facts->addWidget(new QLabel(tr("Field type:"), c.pnlFldMain));
    facts->addWidget(c.lbFieldType);
    facts->addStretch(1);
    auto *details = new QVBoxLayout(c.pnlFldMain);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(form);
    details->addLayout(facts);
    details->addWidget(c.pcFieldParams, 1);
    // Hidden at first, so the hint shows until a field is picked.
    c.pnlFldMain->hide();

    auto *page = new QHBoxLayout(c.tsFields);
    page->addLayout(ListColumn(c.lbFields, { c.pbAddField, c.pbDelField }));
    page->addWidget(
        DetailArea(c.tsFields, c.pnlFldMain,
                   tr("Pick a field to see its operations and value editor.")),
        1);

    // Preparation of the page: the grid's header and first number, the
    // "Operations" and "Edit" pages in front.
    c.valuesModel->Clear();
    c.pcFieldParams->setCurrentWidget(c.tsFldOperations);
    c.nbEditorParams->setCurrentIndex(0);
}

void T_dlgDBStructEditor::ConnectFieldsPage()
{
    auto &c = *ui;
    // run turns a member function into a slot that calls it inside CatchErrors.
    const auto run = [this](void (T_dlgDBStructEditor::*handler)()) {
        return [this, handler] { CatchErrors([this, handler] { (this->*handler)(); }); };
    };
    connect(c.lbFields, &QListWidget::itemSelectionChanged, this, run(&T_dlgDBStructEditor::ShowField));
    // A drag in the list moves the field in the structure as well.
    connect(c.lbFields, &DragListWidget::EntryDropped, this,
            [this](int from, int to) { CatchErrors([&] { MoveFieldEntry(from, to); }); });
    // The keyboard's moves are drops one place up or down.
    const auto moveBy = [this](QListWidget *list, int step,
                               void (T_dlgDBStructEditor::*move)(int, int)) {
        return [this, list, step, move] {
            // Example: with five fields, Move Up on row 2 gives from 2, to 1; Move Up on row 0
            // gives to -1 and Move Down on row 4 gives to 5, and both are ignored, as is a list
            // with nothing picked (from -1).
            const int from = SelectedRow(list);
            const int to = from + step;
            if (from >= 0 && to >= 0 && to < list->count())
                CatchErrors([&] { (this->*move)(from, to); });
        };
    };
    connect(c.miFieldUp, &QAction::triggered, this,
            moveBy(c.lbFields, -1, &T_dlgDBStructEditor::MoveFieldEntry));
    connect(c.miFieldDown, &QAction::triggered, this,
            moveBy(c.lbFields, 1, &T_dlgDBStructEditor::MoveFieldEntry));
    connect(c.miOperatorUp, &QAction::triggered, this,
            moveBy(c.lbFldOps, -1, &T_dlgDBStructEditor::MoveOperatEntry));
    connect(c.miOperatorDown, &QAction::triggered, this,
            moveBy(c.lbFldOps, 1, &T_dlgDBStructEditor::MoveOperatEntry));
    connect(c.miAddField, &QAction::triggered, this, run(&T_dlgDBStructEditor::AddField));
    connect(c.miDelField, &QAction::triggered, this, run(&T_dlgDBStructEditor::DelField));
    connect(c.pbAddField, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::AddField));
    connect(c.pbDelField, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::DelField));
    // EditTypeChange runs on the user's change of editor type; ShowField blocks this signal while
    // loading a field and calls it itself.
    connect(c.cbEditType, &QComboBox::currentIndexChanged, this,
            run(&T_dlgDBStructEditor::EditTypeChange));
    connect(c.lbFldOps, &QListWidget::itemSelectionChanged, this,
            run(&T_dlgDBStructEditor::EnableFldOps));
    connect(c.lbFldOps, &DragListWidget::EntryDropped, this,
            [this](int from, int to) { CatchErrors([&] { MoveOperatEntry(from, to); }); });
    connect(c.miAddOperator, &QAction::triggered, this, run(&T_dlgDBStructEditor::AddOperator));
    connect(c.miDelOperator, &QAction::triggered, this, run(&T_dlgDBStructEditor::DelOperator));
    connect(c.miDelAllOperators, &QAction::triggered, this,
            run(&T_dlgDBStructEditor::DelAllOperats));
    connect(c.pbAddOperat, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::AddOperator));
    connect(c.pbDelOperat, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::DelOperator));
    connect(c.pdDelAllOretars, &QPushButton::clicked, this,
            run(&T_dlgDBStructEditor::DelAllOperats));
    QHeaderView *rows = c.sgEditorValues->verticalHeader();
    // The header's own move is undone with its signals blocked, so this lambda does not run again
    // for it; the model then moves the row, and the view shows the new order from the model.
    connect(rows, &QHeaderView::sectionMoved, this,
            [this, rows](int, int oldVisual, int newVisual) {
                // The header only shows the move; the grid makes it, so that
                // row positions in the view and the grid stay the same.
                {
                    const QSignalBlocker blocker(rows);
                    rows->moveSection(newVisual, oldVisual);
                }
                CatchErrors([&] { ui->valuesModel->MoveRow(oldVisual, newVisual); });
            });
}

void T_dlgDBStructEditor::ShowField()
{
    auto &c = *ui;
    // Add Operator is turned off first and on again only once a field is loaded.
    c.pbAddOperat->setEnabled(false);
    const int selected = SelectedRow(c.lbFields);
    c.pbDelField->setEnabled(selected >= 0);
    if (!Structure || selected < 0) {
        c.pnlFldMain->hide();
        return;
    }
    c.pnlFldMain->show();
    // Write-back: the panel goes into the field shown until now, before the newly picked field
    // replaces it.
    if (TDSField *field = m_currentField) {
        field->DisplayName = ToStdString(c.edFldDisplayName->text());
        // The type is shown, never edited: the box still holds the field's own.
        field->FieldType = c.cbFieldType->currentIndex();
        // currentIndex is -1 for an empty box; std::max turns that into 0 before the cast to a
        // byte.
        field->SetEditType(std::uint8_t(std::max(0, c.cbEditType->currentIndex())));
        field->Editor().DefValue = ToStdString(c.edDefValue->text());
        field->Editor().DefCaption = ToStdString(c.edDefCaption->text());
        // The grid is written back only when the field has a list editor.
        if (TDSListEditor *list = field->ListEditor())
            c.valuesModel->Grid().Entries(list->Items, list->Values);
    }
    // The row index is the field's index in the structure.
    m_currentField = Structure->Fields(selected);
    TDSField &field = *m_currentField;
    c.edFldDisplayName->setText(ToQString(field.DisplayName));
    // A field without a table shows an empty table name.
    c.lbTableName->setText(field.Table ? ToQString(field.Table->TableName()) : QString());
    {
        // Blocked, so the connection to EditTypeChange does not fire; it is called once below
        // instead.
        const QSignalBlocker blocker(c.cbEditType);
        c.cbEditType->setCurrentIndex(field.EditType());
    }
    c.cbFieldType->setCurrentIndex(field.FieldType);
    c.lbFieldType->setText(c.cbFieldType->currentText());
    // EditTypeChange clears the grid for a list editor, so the grid is refilled only at the end,
    // after it.
    EditTypeChange();
    FillFldOps();
    c.pbAddOperat->setEnabled(true);
    // FillFldOps leaves no operator picked.
    c.pbDelOperat->setEnabled(false);
    EnableFldOps();
    c.edDefValue->setText(ToQString(field.Editor().DefValue));
    c.edDefCaption->setText(ToQString(field.Editor().DefCaption));
    // A field without a list editor leaves the grid as EditTypeChange left it.
    if (const TDSListEditor *list = field.ListEditor())
        c.valuesModel->Reset(list->Items, list->Values);
}

void T_dlgDBStructEditor::FillFldOps()
{
    auto &c = *ui;
    // Row i shows operation i of the current field, which DelOperator and the moves rely on;
    // signals are blocked, so callers call EnableFldOps.
    const QSignalBlocker blocker(c.lbFldOps);
    c.lbFldOps->clear();
    if (!m_currentField)
        return;
    for (int i = 0; i < m_currentField->OperatCount(); ++i)
        c.lbFldOps->addItem(ToQString(m_currentField->Operat(i)->Name));
}

void T_dlgDBStructEditor::EditTypeChange()
{
    auto &c = *ui;
    // Choosing the list type shows the grid page and clears it; ShowField refills it afterwards
    // for a field that has a list editor.
    if (c.cbEditType->currentIndex() == etList) {
        c.nbEditorParams->setCurrentIndex(1);
        c.valuesModel->Clear();
    } else {
        c.nbEditorParams->setCurrentIndex(0);
    }
}

bool T_dlgDBStructEditor::sgEditorValuesKeyDown(const QKeyEvent &event)
{
    // Only Ctrl+Delete is handled; the result is what DeleteRow returns, and a key not consumed
    // goes on to the grid, so a plain Delete behaves as usual.
    if (event.key() != Qt::Key_Delete || !(event.modifiers() & Qt::ControlModifier))
        return false;
    const QModelIndex current = ui->sgEditorValues->currentIndex();
    if (!current.isValid())
        return false;
    return ui->valuesModel->DeleteRow(current.row());
}

bool T_dlgDBStructEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->sgEditorValues && event->type() == QEvent::KeyPress) {
        // If the handler throws, consumed stays false and the key then reaches the grid.
        bool consumed = false;
        CatchErrors([&] { consumed = sgEditorValuesKeyDown(static_cast<QKeyEvent &>(*event)); });
        if (consumed)
            return true;
    }
    // All other events go on as the dialog would handle them.
    return QDialog::eventFilter(watched, event);
}

void T_dlgDBStructEditor::AddField()
{
    if (!Structure)
        return;
    TdlgListPnl dialog(*m_connections, this);
    dialog.setWindowTitle(tr("Fields list"));
    dialog.DatabaseName = ToQString(Structure->DatabaseName());
    // The top panel is shown here, unlike in AddTable, because fields are picked per table.
    dialog.pnlTop()->show();
    StringList tables;
    Structure->GetTableNames(tables);
    dialog.SetTables(ToQStringList(tables));
    // The current table is preselected when the dialog offers it, and TableChanged loads its
    // columns.
    if (m_currentTable && dialog.SelectTable(ToQString(m_currentTable->TableName())))
        dialog.TableChanged();
    dialog.SetMultiSelect(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QSignalBlocker blocker(ui->lbFields);
    for (const QString &column : dialog.SelectedItems()) {
        // Every picked column is taken from the table in the box when the dialog closed.
        TDSTable *table = Structure->FindTable(ToStdString(dialog.cbTables()->currentText()));
        const std::string name = ToStdString(column);
        // count is the position the new field is read from, Fields(count), both in the error path
        // and below.
        const int count = Structure->FieldCount();
        try {
            Structure->AddField(name, name, table);
        } catch (...) {
            // The structure keeps a field whose column type could not be
            // read; the list shows it too, or every later position would name
            // the wrong field.
            if (Structure->FieldCount() > count)
                ui->lbFields->addItem(ToQString(Structure->Fields(count)->FullName()));
            // Rethrown, so the slot's CatchErrors gets the error and the remaining columns are not
            // added.
            throw;
        }
        TDSField *field = Structure->Fields(count);
        ui->lbFields->addItem(ToQString(field->FullName()));
        AddOperatsByType(*Structure, *field);
    }
}

void T_dlgDBStructEditor::DelField()
{
    auto &c = *ui;
    const int selected = SelectedRow(c.lbFields);
    if (!Structure || selected < 0)
        return;
    if (!Confirm(tr("Delete field?")))
        return;
    // Cleared before the deletion, so ShowField below does not write the panel into the deleted
    // field; the panel's unsaved edits go with it.
    m_currentField = nullptr;
    Structure->DeleteField(selected);
    {
        const QSignalBlocker blocker(c.lbFields);
        std::unique_ptr<QListWidgetItem> taken(c.lbFields->takeItem(selected));
    }
    const int next = SelectionAfterDelete(selected, c.lbFields->count());
    SelectRow(c.lbFields, next);
    if (next < 0)
        c.pbAddOperat->setEnabled(false);
    // SelectRow blocks signals, so the panel is refreshed here, showing the next field or hiding
    // when none is left.
    ShowField();
}

void T_dlgDBStructEditor::EnableFldOps()
{
    auto &c = *ui;
    // Delete All is enabled only while an operator is picked, like Delete.
    const bool selected = SelectedRow(c.lbFldOps) >= 0;
    c.pbDelOperat->setEnabled(selected);
    c.pdDelAllOretars->setEnabled(selected);
    c.miDelOperator->setEnabled(selected);
    c.miDelAllOperators->setEnabled(selected);
}

void T_dlgDBStructEditor::AddOperator()
{
    if (!Structure || !m_currentField)
        return;
    TdlgListPnl dialog(*m_connections, this);
    dialog.setWindowTitle(tr("Operators list"));
    dialog.pnlTop()->hide();
    // Offers only what OperatorsToOffer gives for this field; the empty text shows when that is
    // nothing.
    dialog.SetItems(ToQStringList(OperatorsToOffer(*Structure, *m_currentField)));
    dialog.SetEmptyText(
        tr("The field allows every operation that applies to its type already."));
    dialog.SetMultiSelect(true);
    if (dialog.exec() == QDialog::Accepted) {
        const QSignalBlocker blocker(ui->lbFldOps);
        // To keep row i equal to operation i, AddOperat has to put the new operation last, as the
        // row is appended.
        for (const QString &name : dialog.SelectedItems()) {
            m_currentField->AddOperat(ToStdString(name));
            ui->lbFldOps->addItem(name);
        }
    }
    // Runs whether or not the dialog was accepted; the new rows are not picked.
    EnableFldOps();
}

void T_dlgDBStructEditor::DelOperator()
{
    auto &c = *ui;
    if (Confirm(tr("Delete operator?"))) {
        // The row is read after the question, so a Yes with nothing picked does nothing.
        const int selected = SelectedRow(c.lbFldOps);
        if (m_currentField && selected >= 0) {
            m_currentField->DeleteOperat(selected);
            const QSignalBlocker blocker(c.lbFldOps);
            std::unique_ptr<QListWidgetItem> taken(c.lbFldOps->takeItem(selected));
        }
    }
    EnableFldOps();
}

void T_dlgDBStructEditor::DelAllOperats()
{
    auto &c = *ui;
    // Checked after the question, so a Yes with no field shown only refreshes the buttons.
    if (Confirm(tr("Delete all operators?")) && m_currentField) {
        // Index 0 is deleted until none remain, and the list is then cleared in one step.
        while (m_currentField->OperatCount() > 0)
            m_currentField->DeleteOperat(0);
        const QSignalBlocker blocker(c.lbFldOps);
        c.lbFldOps->clear();
    }
    EnableFldOps();
}

namespace {

// Moves the entry in the list and makes it the selected one.
void MoveEntry(QListWidget *list, int from, int to)
{
    // Example: moving from 1 to 3 in five entries takes row 1 out, the rows below shift up, and
    // inserting at 3 leaves the entry at row 3. No Show handler runs, and the field panel tracks
    // its field by pointer, so it stays right.
    const QSignalBlocker blocker(list);
    QListWidgetItem *item = list->takeItem(from);
    list->insertItem(to, item);
    SelectRow(list, to);
}

} // namespace

void T_dlgDBStructEditor::MoveFieldEntry(int from, int to)
{
    if (!Structure)
        return;
    // The structure moves first, so if MoveField throws the list stays as it was.
    Structure->MoveField(from, to);
    MoveEntry(ui->lbFields, from, to);
}

void T_dlgDBStructEditor::MoveOperatEntry(int from, int to)
{
    if (!m_currentField)
        return;
    // The field's operations move first, so if MoveOperat throws the list stays as it was.
    m_currentField->MoveOperat(from, to);
    MoveEntry(ui->lbFldOps, from, to);
    // SelectRow blocked the selection signal, so the buttons are updated here.
    EnableFldOps();
}

} // namespace tessera
