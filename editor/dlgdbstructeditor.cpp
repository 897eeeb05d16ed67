/*
 * Runs a modal editor for a database structure, with one tab each for tables, fields and
 * operations; each tab pairs a list with a detail panel that shows only while an entry is picked.
 * A panel edits the entry remembered in m_currentTable, m_currentField or m_currentOperation: each
 * Show method first writes the panel back into that entry, then loads the newly picked one.
 * CommitEdits therefore commits pending edits by calling all three before the dialog closes or
 * saves. EditStructure is the entry point; it lends the structure a table accessor when it has
 * none and compares the structure's written text before and after the dialog.
 */
#include <tessera/dlgdbstructeditor.h>

#include "dlgdbstructeditor_p.h"

#include <tessera/databaseconnections.h>
#include <tessera/databasetableaccessor.h>
#include <tessera/dlgeditlink.h>
#include "keylinksdialog_p.h"
#include <tessera/dlglistpnl.h>
#include <tessera/dslink.h>
#include <tessera/dstable.h>
#include "editorrules_p.h"
#include <tessera/errordisplay.h>
#include "keylinks_p.h"
#include <tessera/oxdbstructure.h>
#include <tessera/qtstrings.h>
#include <tessera/translations.h>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tessera {

using namespace editor_detail;

namespace editor_detail {

// Only a picked entry counts: a list may hold a current item (the focus mark) that is not
// selected, and then this gives -1, as it does when there is no current item at all.
int SelectedRow(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

// Signals are blocked, so no handler such as ShowTable runs from here; callers that need a panel
// refreshed call it themselves. Any row outside 0..count-1, -1 included, leaves the list with no
// current item and nothing picked.
void SelectRow(QListWidget *list, int row)
{
    const QSignalBlocker blocker(list);
    list->clearSelection();
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        list->setCurrentItem(nullptr);
    }
}

// The menu is a child of the list and lives as long as it does; for a list,
// customContextMenuRequested gives the position in viewport coordinates, hence the mapping through
// the viewport.
QMenu *ListMenu(QListWidget *list, const char *name)
{
    auto *menu = new QMenu(list);
    menu->setObjectName(QString::fromLatin1(name));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [menu, list](const QPoint &pos) { menu->popup(list->viewport()->mapToGlobal(pos)); });
    return menu;
}

// An action without a key lives only in the menu; one with a key is also added to the list, which
// is what lets its shortcut fire while the list has the focus.
QAction *MenuAction(QMenu *menu, QListWidget *list, const char *name, const QString &text,
                    const QKeySequence &key)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The key belongs to the list: Delete in an edit box deletes text.
        action->setShortcutContext(Qt::WidgetShortcut);
        list->addAction(action);
    }
    return action;
}

// Not auto-default, so Enter in an edit box does not press whichever button last had the focus;
// the constructor makes Close the only default button.
QPushButton *Button(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

namespace {

// Shows the hint exactly while the panel is hidden.
class HintWhileHidden : public QObject
{
public:
    // Parented to the panel, so the filter goes away with it.
    HintWhileHidden(QWidget *panel, QWidget *hint)
        : QObject(panel)
        , m_hint(hint)
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // These events follow the panel's own show() and hide() calls, not the window's
        // visibility, so minimizing the dialog leaves the hint alone.
        if (event->type() == QEvent::ShowToParent)
            m_hint->hide();
        else if (event->type() == QEvent::HideToParent)
            m_hint->show();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_hint; // A sibling of the panel.
};

} // namespace

// The panel and the hint share grid cell (0, 0), one over the other, and only one of them is
// visible at a time.
QWidget *DetailArea(QWidget *page, QWidget *panel, const QString &hint)
{
    auto *area = new QWidget(page);
    panel->setParent(area);
    QSizePolicy policy = panel->sizePolicy();
    // The hidden panel keeps its size, so the area stays as large while the hint shows and neither
    // the window nor the list changes size when an entry is picked.
    policy.setRetainSizeWhenHidden(true);
    panel->setSizePolicy(policy);
    auto *label = new QLabel(hint, area);
    label->setObjectName(QStringLiteral("lbHint"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    // The filter reacts only to later changes, so the hint starts out matching the panel's present
    // state.
    label->setVisible(panel->isHidden());
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel, 0, 0);
    layout->addWidget(label, 0, 0);
    new HintWhileHidden(panel, label);
    return area;
}

QVBoxLayout *ListColumn(QWidget *list, std::initializer_list<QWidget *> buttons)
{
    // Below one another, so that the list stays as narrow as its names
    // allow and the details keep the room.
    auto *column = new QVBoxLayout;
    // Stretch 1 gives the list all the height the buttons leave.
    column->addWidget(list, 1);
    for (QWidget *button : buttons)
        column->addWidget(button);
    return column;
}

QLineEdit *Edit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace editor_detail

namespace {

// Keeps a table accessor in the structure while it lives, when the structure
// has none of its own, and takes it away again however the edit ends.
class TemporaryAccessor
{
public:
    // m_installed records whether this object supplied the accessor, so the destructor removes
    // only its own and leaves an accessor the caller set untouched.
    TemporaryAccessor(TOxDBStructure &structure, std::shared_ptr<DatabaseConnections> connections)
        : m_structure(structure)
        , m_installed(!structure.GetTableAccessor())
    {
        if (m_installed)
            structure.SetTableAccessor(
                std::make_unique<DatabaseTableAccessor>(std::move(connections)));
    }
    ~TemporaryAccessor()
    {
        if (m_installed)
            m_structure.SetTableAccessor(nullptr);
    }
    // A copy would clear the accessor a second time, or while the original still relies on it.
    TemporaryAccessor(const TemporaryAccessor &) = delete;
    TemporaryAccessor &operator=(const TemporaryAccessor &) = delete;

private:
    TOxDBStructure &m_structure;
    bool m_installed;
};

// A list reached from the keyboard picks its current entry, and a key of
// its menu (F2, Delete) pressed while nothing is picked picks the entry with
// the focus mark first, so that the keys act on what the user sees rather
// than waiting for a Space. A click picks by itself.
class PickOnKeyboardFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    // Always returns false: the list still gets every event, and this filter only adds a selection
    // before the list handles the key or the focus.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            // Sent before the menu's key runs its command.
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *list = qobject_cast<QListWidget *>(watched);
            // Picking emits itemSelectionChanged, so ShowTable or ShowLink runs before the action
            // fires; on the links list this is what enables the Edit and Delete actions, which
            // stay disabled while nothing is picked.
            if (list && (key == Qt::Key_Delete || key == Qt::Key_F2) && SelectedRow(list) < 0
                && list->currentRow() >= 0)
                list->setCurrentRow(list->currentRow(), QItemSelectionModel::ClearAndSelect);
        } else if (event->type() == QEvent::FocusIn) {
            // Only keyboard focus picks, since a click selects by itself. Example: tabbing into a
            // filled list whose current row is -1 picks row 0 through std::max.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            auto *list = qobject_cast<QListWidget *>(watched);
            // A dialog being shown sends its focus widget a Tab focus of its
            // own: the dialog opens with nothing picked.
            if (list && list->isActiveWindow() && list->count() > 0 && SelectedRow(list) < 0
                && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                    || reason == Qt::ShortcutFocusReason))
                list->setCurrentRow(std::max(0, list->currentRow()),
                                    QItemSelectionModel::ClearAndSelect);
        }
        return false;
    }
};

} // namespace

// Example of the size bound: a screen whose available area is 700 by 500 leaves 684 by 452, so the
// dialog opens at 684 by 452 instead of 760 by 480.
T_dlgDBStructEditor::T_dlgDBStructEditor(std::shared_ptr<DatabaseConnections> connections,
                                         QWidget *parent)
    : QDialog(parent)
    , m_connections(std::move(connections))
    , ui(std::make_unique<StructEditorControls>())
{
    setObjectName(QStringLiteral("_dlgDBStructEditor"));
    setWindowTitle(tr("Structure Editor"));
    // Wider than the 438 by 335 the layout asks at least, so that link entries
    // and field names read whole.
    resize(760, 480);
    // At a large scale the size may not fit a small screen.
    if (const QScreen *screen = this->screen())
        resize(size().boundedTo(screen->availableGeometry().size() - QSize(16, 48)));

    ui->pcStruct = new QTabWidget(this);
    ui->pcStruct->setObjectName(QStringLiteral("pcStruct"));
    // The pages are built before the Connect calls, which connect to the widgets these create.
    CreateTablesPage();
    CreateFieldsPage();
    CreateOperationsPage();

    ui->pbLoadFromFile = Button(this, "pbLoadFromFile", tr("&Load..."));
    ui->pbSaveToFile = Button(this, "pbSaveToFile", tr("&Save..."));
    ui->bbClose = Button(this, "bbClose", tr("Close"));
    // Enter in an edit box presses Close, which goes through done and so commits the panels'
    // edits.
    ui->bbClose->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ui->pbLoadFromFile);
    bottom->addWidget(ui->pbSaveToFile);
    bottom->addStretch(1);
    bottom->addWidget(ui->bbClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui->pcStruct, 1);
    layout->addLayout(bottom);

    // accept passes through done, which writes pending edits back before the dialog closes.
    connect(ui->bbClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pbLoadFromFile, &QPushButton::clicked, this, &T_dlgDBStructEditor::pbLoadFromFileClick);
    connect(ui->pbSaveToFile, &QPushButton::clicked, this, &T_dlgDBStructEditor::pbSaveToFileClick);
    ConnectTablesPage();
    ConnectFieldsPage();
    ConnectOperationsPage();

    // One filter, owned by the dialog, serves all five lists; the casts give the braced list a
    // single element type, as two of the lists are declared with another type.
    auto *picker = new PickOnKeyboardFocus(this);
    for (QListWidget *list : { ui->lbTables, ui->lbLinks, static_cast<QListWidget *>(ui->lbFields),
                               static_cast<QListWidget *>(ui->lbFldOps), ui->lbOperats })
        list->installEventFilter(picker);
}

// Defined here, where StructEditorControls is a complete type, as the unique_ptr in ui must be
// able to delete it.
T_dlgDBStructEditor::~T_dlgDBStructEditor() = default;

void T_dlgDBStructEditor::CreateTablesPage()
{
    auto &c = *ui;
    // Created without a parent; addTab makes the tab widget its parent.
    c.tsTables = new QWidget;
    c.tsTables->setObjectName(QStringLiteral("tsTables"));
    c.pcStruct->addTab(c.tsTables, tr("Tables"));

    c.lbTables = new QListWidget(c.tsTables);
    c.lbTables->setObjectName(QStringLiteral("lbTables"));
    c.pmTables = ListMenu(c.lbTables, "pmTables");
    c.miAddTable = MenuAction(c.pmTables, c.lbTables, "miAddTable", tr("Add Table"),
                              QKeySequence(Qt::Key_Insert));
    c.miDelTable = MenuAction(c.pmTables, c.lbTables, "miDelTable",
                              tr("Delete Table"), QKeySequence(Qt::Key_Delete));
    c.pmTables->addSeparator();
    c.miKeyLinks = MenuAction(c.pmTables, c.lbTables, "miKeyLinks",
                              tr("Links from Foreign Keys..."));
    c.pbKeyLinks = Button(c.tsTables, "pbKeyLinks", tr("&Foreign keys..."));
    c.pbKeyLinks->setToolTip(tr("Add links for the database's foreign keys"));
    c.pbAddTable = Button(c.tsTables, "pbAddTable", tr("Add &Table..."));
    c.pbDelTable = Button(c.tsTables, "pbDelTable", tr("Delete Ta&ble"));
    // Enabled by ShowTable once a table is picked.
    c.pbDelTable->setEnabled(false);
    QVBoxLayout *left = ListColumn(c.lbTables, { c.pbAddTable, c.pbDelTable });
    left->addWidget(c.pbKeyLinks);
    c.lbTables->setFixedWidth(190);

    c.pnlTblMain = new QWidget(c.tsTables);
    c.pnlTblMain->setObjectName(QStringLiteral("pnlTblMain"));
    c.edTblDisplayName = Edit(c.pnlTblMain, "edTblDisplayName");
    c.edTblAlias = Edit(c.pnlTblMain, "edTblAlias");
    c.cbQuotes = new QCheckBox(tr("Quote table name"), c.pnlTblMain);
    c.cbQuotes->setObjectName(QStringLiteral("cbQuotes"));
    c.cbDefaultMain = new QCheckBox(tr("Default main"), c.pnlTblMain);
    c.cbDefaultMain->setObjectName(QStringLiteral("cbDefaultMain"));

    c.gbLinks = new QGroupBox(tr("Links"), c.pnlTblMain);
    c.gbLinks->setObjectName(QStringLiteral("gbLinks"));
    c.lbLinks = new QListWidget(c.gbLinks);
    c.lbLinks->setObjectName(QStringLiteral("lbLinks"));
    c.pmLinks = ListMenu(c.lbLinks, "pmLinks");
    c.miAddLink = MenuAction(c.pmLinks, c.lbLinks, "miAddLink", tr("Add Link"),
                             QKeySequence(Qt::Key_Insert));
    c.miEditLink = MenuAction(c.pmLinks, c.lbLinks, "miEditLink", tr("Edit Link"),
                              QKeySequence(Qt::Key_F2));
    c.miDelLink = MenuAction(c.pmLinks, c.lbLinks, "miDelLink", tr("Delete Link"),
                             QKeySequence(Qt::Key_Delete));
    c.pbAddLink = Button(c.gbLinks, "pbAddLink", tr("&Add..."));
    c.pbEditLink = Button(c.gbLinks, "pbEditLink", tr("&Edit..."));
    c.pbDelLink = Button(c.gbLinks, "pbDelLink", tr("&Delete"));
    // The link controls start disabled; ShowTable enables Add once a table is loaded, and ShowLink
    // the others once a link is picked. miAddLink stays enabled, and AddLink returns when there is
    // no current table.
    for (QPushButton *button : { c.pbAddLink, c.pbEditLink, c.pbDelLink })
        button->setEnabled(false);
    c.miEditLink->setEnabled(false);
    c.miDelLink->setEnabled(false);
    auto *linkButtons = new QVBoxLayout;
    linkButtons->addWidget(c.pbAddLink);
    linkButtons->addWidget(c.pbEditLink);
    linkButtons->addWidget(c.pbDelLink);
    linkButtons->addStretch(1);
    auto *links = new QHBoxLayout(c.gbLinks);
    links->addWidget(c.lbLinks, 1);
    links->addLayout(linkButtons);

    auto *form = new QFormLayout;
    form->addRow(tr("Display name"), c.edTblDisplayName);
    form->addRow(tr("Alias"), c.edTblAlias);
    auto *checks = new QHBoxLayout;
    checks->addWidget(c.cbQuotes);
    checks->addWidget(c.cbDefaultMain);
    checks->addStretch(1);
    auto *details = new QVBoxLayout(c.pnlTblMain);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(form);
    details->addLayout(checks);
    details->addWidget(c.gbLinks, 1);
    // Hidden at first, so DetailArea shows the hint until a table is picked.
    c.pnlTblMain->hide();

    auto *page = new QHBoxLayout(c.tsTables);
    page->addLayout(left);
    page->addWidget(DetailArea(c.tsTables, c.pnlTblMain,
                               tr("Pick a table to see its names and links.")),
                    1);
}

void T_dlgDBStructEditor::ConnectTablesPage()
{
    auto &c = *ui;
    // run turns a member function into a slot that calls it inside CatchErrors.
    const auto run = [this](void (T_dlgDBStructEditor::*handler)()) {
        return [this, handler] { CatchErrors([this, handler] { (this->*handler)(); }); };
    };
    // Any change of the picked table, by click or by key, goes through ShowTable, which writes the
    // panel back before loading the new table.
    connect(c.lbTables, &QListWidget::itemSelectionChanged, this, run(&T_dlgDBStructEditor::ShowTable));
    connect(c.miAddTable, &QAction::triggered, this, run(&T_dlgDBStructEditor::AddTable));
    connect(c.miDelTable, &QAction::triggered, this, run(&T_dlgDBStructEditor::DelTable));
    connect(c.pbAddTable, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::AddTable));
    connect(c.pbDelTable, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::DelTable));
    connect(c.miKeyLinks, &QAction::triggered, this, run(&T_dlgDBStructEditor::AddKeyLinks));
    connect(c.pbKeyLinks, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::AddKeyLinks));
    connect(c.lbLinks, &QListWidget::itemSelectionChanged, this, run(&T_dlgDBStructEditor::ShowLink));
    connect(c.lbLinks, &QListWidget::itemDoubleClicked, this,
            run(&T_dlgDBStructEditor::EditLinkClick));
    connect(c.miAddLink, &QAction::triggered, this, run(&T_dlgDBStructEditor::AddLink));
    connect(c.miEditLink, &QAction::triggered, this, run(&T_dlgDBStructEditor::EditLinkClick));
    connect(c.miDelLink, &QAction::triggered, this, run(&T_dlgDBStructEditor::DelLink));
    connect(c.pbAddLink, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::AddLink));
    connect(c.pbEditLink, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::EditLinkClick));
    connect(c.pbDelLink, &QPushButton::clicked, this, run(&T_dlgDBStructEditor::DelLink));
}

void T_dlgDBStructEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from minimized, comes from the window system; only the
    // show from exec resets the tab and refills the lists, which would otherwise drop the current
    // selection.
    if (event->spontaneous())
        return;
    ui->pcStruct->setCurrentWidget(ui->tsTables);
    // Without a structure the lists stay empty.
    if (Structure)
        CatchErrors([this] { FillLists(); });
    ui->lbTables->setFocus();
}

// Every way of closing passes here: Close accepts, Escape and the title bar reject, and both end
// in done. Pending panel edits are written back first; when CatchErrors returns false the dialog
// stays open with its panels as they were.
void T_dlgDBStructEditor::done(int result)
{
    if (CatchErrors([this] { CommitEdits(); }))
        QDialog::done(result);
}

// Answers true only for Yes; No, Escape and closing the box all give false. The box has an empty
// title, and the details go into its informative text.
bool T_dlgDBStructEditor::Confirm(const QString &question, const QString &details)
{
    QMessageBox box(QMessageBox::Question, QString(), question,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("Confirm"));
    box.setInformativeText(details);
    return box.exec() == QMessageBox::Yes;
}

// Rebuilds the three lists from the structure with signals blocked and nothing picked, so no Show
// handler runs; the m_current pointers are left as they were, and callers that removed entries
// reset them.
void T_dlgDBStructEditor::FillLists()
{
    auto &c = *ui;
    StringList names;
    Structure->GetTableNames(names);
    {
        const QSignalBlocker blocker(c.lbTables);
        c.lbTables->clear();
        c.lbTables->addItems(ToQStringList(names));
        SelectRow(c.lbTables, -1);
    }
    Structure->GetFieldNames(TDSNameKind::nkFullName, names);
    {
        const QSignalBlocker blocker(c.lbFields);
        c.lbFields->clear();
        c.lbFields->addItems(ToQStringList(names));
        SelectRow(c.lbFields, -1);
    }
    Structure->GetOperationNames(names);
    {
        const QSignalBlocker blocker(c.lbOperats);
        c.lbOperats->clear();
        c.lbOperats->addItems(ToQStringList(names));
        SelectRow(c.lbOperats, -1);
    }
}

// Each Show method writes its panel into the remembered entry and then loads the entry still
// picked, so calling them commits pending edits without changing what is shown; with nothing
// picked a call only hides its panel.
void T_dlgDBStructEditor::CommitEdits()
{
    ShowTable();
    ShowField();
    ShowOperation();
}

void T_dlgDBStructEditor::LoadFromFile(const QString &fileName)
{
    // If the load throws, nothing below runs and the pointers and lists are left as they were.
    Structure->LoadFromFile(ToStdString(fileName));
    // The old entries are gone after the load, so the pointers are cleared before anything can
    // write a panel back into them.
    m_currentTable = nullptr;
    m_currentField = nullptr;
    m_currentOperation = nullptr;
    FillLists();
    // The written form right after loading is the baseline that MatchesFile compares against.
    m_fileText.emplace();
    Structure->WriteStruct(*m_fileText);
}

void T_dlgDBStructEditor::SaveToFile(const QString &fileName)
{
    // Pending panel edits are committed first so that the file holds them.
    CommitEdits();
    Structure->SaveToFile(ToStdString(fileName));
    // The snapshot is taken after saving, so the structure now counts as matching that file.
    m_fileText.emplace();
    Structure->WriteStruct(*m_fileText);
}

bool T_dlgDBStructEditor::MatchesFile() const
{
    // False when no file was loaded or saved in this dialog, or there is no structure; otherwise
    // the whole written text is compared with the snapshot, so an edit turned back to the same
    // text counts as matching.
    if (!m_fileText || !Structure)
        return false;
    StringList text;
    Structure->WriteStruct(text);
    return text == *m_fileText;
}

void T_dlgDBStructEditor::pbLoadFromFileClick()
{
    QFileDialog dialog(this, tr("Load Database Structure"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Database structure (*.dbs)"));
    // A cancelled dialog or an empty selection leaves the structure untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    CatchErrors([&] { LoadFromFile(fileName); });
}

void T_dlgDBStructEditor::pbSaveToFileClick()
{
    QFileDialog dialog(this, tr("Save Database structure"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Database Structure (*.dbs)"));
    dialog.setDefaultSuffix(QStringLiteral("dbs"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    CatchErrors([&] { SaveToFile(fileName); });
}

void T_dlgDBStructEditor::ShowTable()
{
    auto &c = *ui;
    // Add Link is turned off first and on again only at the end, once a table is loaded, so an
    // early return or an exception leaves it off.
    c.pbAddLink->setEnabled(false);
    const int selected = SelectedRow(c.lbTables);
    c.pbDelTable->setEnabled(selected >= 0);
    if (!Structure || selected < 0) {
        c.pnlTblMain->hide();
        return;
    }
    c.pnlTblMain->show();
    // Write-back: the panel's values go into the table shown until now, before the newly picked
    // table replaces it.
    if (m_currentTable) {
        m_currentTable->DisplayName = ToStdString(c.edTblDisplayName->text());
        m_currentTable->Alias = ToStdString(c.edTblAlias->text());
        m_currentTable->Quoted = c.cbQuotes->isChecked();
        // Clearing the box never clears the default: it moves only when the
        // box is checked on another table.
        if (c.cbDefaultMain->isChecked())
            Structure->DefaultMainTable = m_currentTable;
    }
    // The row index is the table's index in the structure, so the list order has to match the
    // structure's table order.
    m_currentTable = Structure->Tables(selected);
    c.edTblDisplayName->setText(ToQString(m_currentTable->DisplayName));
    c.edTblAlias->setText(ToQString(m_currentTable->Alias));
    c.cbQuotes->setChecked(m_currentTable->Quoted);
    // Example: with table A as default, picking B unchecks the box; checking it on B and then
    // picking another table moves the default to B.
    c.cbDefaultMain->setChecked(Structure->DefaultMainTable == m_currentTable);
    FillLinks();
    c.pbAddLink->setEnabled(true);
    // FillLinks leaves no link picked, so editing and deleting links are turned off.
    c.pbEditLink->setEnabled(false);
    c.pbDelLink->setEnabled(false);
    c.miEditLink->setEnabled(false);
    c.miDelLink->setEnabled(false);
}

void T_dlgDBStructEditor::FillLinks()
{
    auto &c = *ui;
    // Signals are blocked, so ShowLink does not run and callers set the link controls themselves.
    // Row i shows link i of the current table, which EditLinkClick and DelLink rely on; with no
    // current table the list stays empty.
    const QSignalBlocker blocker(c.lbLinks);
    c.lbLinks->clear();
    if (!m_currentTable)
        return;
    for (int i = 0; i < m_currentTable->LinkCount(); ++i) {
        const QString text = ToQString(LinkEntryText(*m_currentTable->Links(i)));
        c.lbLinks->addItem(text);
        // Read whole where the list is too narrow.
        c.lbLinks->item(i)->setToolTip(text);
    }
    SelectRow(c.lbLinks, -1);
}

void T_dlgDBStructEditor::AddTable()
{
    if (!Structure)
        return;
    TdlgListPnl dialog(*m_connections, this);
    dialog.setWindowTitle(tr("Tables list"));
    dialog.DatabaseName = ToQString(Structure->DatabaseName());
    dialog.pnlTop()->hide();
    // The first call loads the database's tables; the second replaces them with those
    // TablesToOffer leaves for this structure.
    dialog.SetItems(m_connections->Tables(dialog.DatabaseName));
    dialog.SetItems(ToQStringList(TablesToOffer(ToStringList(dialog.Items()), *Structure)));
    dialog.SetEmptyText(tr("The structure has every table of the database."));
    dialog.SetMultiSelect(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Rows are appended without being picked; Tables(row) finds a table by position, so each
    // appended row has to line up with where AddTable puts the table.
    const QSignalBlocker blocker(ui->lbTables);
    for (const QString &name : dialog.SelectedItems()) {
        Structure->AddTable(ToStdString(name), ToStdString(name));
        ui->lbTables->addItem(name);
    }
}

void T_dlgDBStructEditor::DelTable()
{
    auto &c = *ui;
    const int selected = SelectedRow(c.lbTables);
    if (!Structure || selected < 0)
        return;
    const TDSTable *table = Structure->Tables(selected);
    // The table counts as in use when its name equals any entry of TablesInUse, ignoring case, and
    // DeleteTableDetails then words the question accordingly.
    bool inUse = false;
    for (const QString &name : TablesInUse)
        inUse = inUse || name.compare(ToQString(table->TableName()), Qt::CaseInsensitive) == 0;
    if (!Confirm(tr("Delete table?"),
                 TranslatedMessage(ToQString(DeleteTableDetails(*Structure, *table, inUse)))))
        return;
    // The structure goes first, then the row: takeItem hands the item over, and the unique_ptr
    // deletes it at the end of the block, before the blocker lets signals through again.
    Structure->DeleteTable(selected);
    {
        const QSignalBlocker blocker(c.lbTables);
        std::unique_ptr<QListWidgetItem> taken(c.lbTables->takeItem(selected));
    }
    // The table's fields went with it, the field shown perhaps among them.
    m_currentTable = nullptr;
    m_currentField = nullptr;
    // The field list changes with the table, so all three lists are rebuilt, leaving nothing
    // picked.
    FillLists();
    // The operation shown is untouched by the deletion; keeping it selected
    // keeps its pending edits, which the next write-back would otherwise skip.
    if (m_currentOperation)
        SelectRow(c.lbOperats, Structure->IndexOfOperation(m_currentOperation));
    // A negative result means no table is left to pick.
    const int next = SelectionAfterDelete(selected, c.lbTables->count());
    SelectRow(c.lbTables, next);
    if (next < 0)
        c.pbAddLink->setEnabled(false);
    // SelectRow blocks signals, so both panels are refreshed here: ShowTable loads the next table
    // without writing back, as m_currentTable is null, and ShowField hides the field panel, as
    // nothing is picked in the rebuilt field list.
    ShowTable();
    ShowField();
}

void T_dlgDBStructEditor::ShowLink()
{
    auto &c = *ui;
    // The four link controls follow the selection together; Add Link is managed by ShowTable
    // instead.
    const bool selected = SelectedRow(c.lbLinks) >= 0;
    c.pbEditLink->setEnabled(selected);
    c.pbDelLink->setEnabled(selected);
    c.miEditLink->setEnabled(selected);
    c.miDelLink->setEnabled(selected);
}

void T_dlgDBStructEditor::AddLink()
{
    if (!Structure || !m_currentTable)
        return;
    // Table1 is the current table and the type starts as inner; RunLinkEditor fills in the rest.
    LinkChoice choice;
    choice.Table1 = ToQString(m_currentTable->TableName());
    choice.LinkType = ltInner;
    RunLinkEditor(*Structure, *m_connections, this, choice);
    // An empty Table2 means no link was chosen, whatever RunLinkEditor returned.
    if (choice.Table2.isEmpty())
        return;
    Structure->AddLink(ToStdString(choice.Table1), ToStdString(choice.Table2),
                       ToStdString(choice.FldName1), ToStdString(choice.FldName2), choice.LinkType);
    // Both tables were found by name, so the link is in CurrentTable's list
    // only when it is one of them; the list shows that list.
    FillLinks();
    // FillLinks leaves nothing picked, so ShowLink turns editing and deleting off.
    ShowLink();
}

void T_dlgDBStructEditor::EditLinkClick()
{
    const int selected = SelectedRow(ui->lbLinks);
    if (!Structure || !m_currentTable || selected < 0)
        return;
    // Row index equals link index, as FillLinks builds the list.
    TDSLink *link = m_currentTable->Links(selected);
    // The link's own tables: on the page of its second table the current
    // table is not the one FldName1 belongs to.
    LinkChoice choice { ToQString(link->Table1->TableName()), ToQString(link->Table2->TableName()),
                         ToQString(link->FldName1), ToQString(link->FldName2), link->LinkType };
    if (!RunLinkEditor(*Structure, *m_connections, this, choice, false))
        return;
    // Only the field names and the type are taken back; the link keeps its tables whatever the
    // dialog left in Table1 and Table2.
    link->FldName1 = ToStdString(choice.FldName1);
    link->FldName2 = ToStdString(choice.FldName2);
    link->LinkType = choice.LinkType;
    // The row's text is changed in place, so the selection stays.
    ui->lbLinks->item(selected)->setText(ToQString(LinkEntryText(*link)));
}

void T_dlgDBStructEditor::DelLink()
{
    auto &c = *ui;
    const int selected = SelectedRow(c.lbLinks);
    // A current table alone is not enough, since ShowTable keeps m_currentTable when the selection
    // is cleared; a table must also be picked.
    if (!m_currentTable || SelectedRow(c.lbTables) < 0 || selected < 0)
        return;
    if (!Confirm(tr("Delete Link?")))
        return;
    m_currentTable->DeleteLink(selected);
    {
        const QSignalBlocker blocker(c.lbLinks);
        std::unique_ptr<QListWidgetItem> taken(c.lbLinks->takeItem(selected));
    }
    // SelectRow blocks signals, so ShowLink is called to match the controls to the new pick.
    SelectRow(c.lbLinks, SelectionAfterDelete(selected, c.lbLinks->count()));
    ShowLink();
}

void T_dlgDBStructEditor::AddKeyLinks()
{
    if (!Structure)
        return;
    KeyLinksDialog dialog(this);
    // KeyLinksToAdd gathers candidate links from the structure and the database; only those the
    // user leaves checked are added.
    dialog.SetLinks(KeyLinksToAdd(*Structure, *m_connections));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Qualified with the namespace: unqualified, the name would find this member function, which
    // hides the free one.
    tessera::AddKeyLinks(*Structure, dialog.CheckedLinks());
    // The current table's links may have changed; with no current table FillLinks leaves the list
    // empty.
    FillLinks();
    ShowLink();
}

StructureEditResult EditStructure(TOxDBStructure &structure,
                                  std::shared_ptr<DatabaseConnections> connections,
                                  QWidget *parent, const QStringList &tablesInUse)
{
    // connections is taken by value, so the accessor gets a copy of the pointer and the local one
    // still holds the connections for the dialog below.
    TemporaryAccessor accessor(structure, connections);
    // The written text before and after the dialog decides the first result; the accessor stays
    // installed until the function returns, past the second write.
    StringList before;
    structure.WriteStruct(before);
    T_dlgDBStructEditor dialog(std::move(connections), parent);
    dialog.Structure = &structure;
    dialog.TablesInUse = tablesInUse;
    // The result of exec is not used; done has already written the panels back on any way of
    // closing.
    dialog.exec();
    StringList after;
    structure.WriteStruct(after);
    // In order: whether the structure's text changed, and whether it matches the file last loaded
    // or saved in the dialog.
    return { after != before, dialog.MatchesFile() };
}

} // namespace tessera
