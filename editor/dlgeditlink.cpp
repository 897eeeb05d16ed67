/*
 * A dialog for editing a join between two tables of a structure: each side has a table combo with
 * a list of that table's columns, and below them sits a group of join-type radio buttons.
 * RunLinkEditor drives it in a fixed order: Preset fills it from the structure and a LinkChoice,
 * SetTablesEditable may lock the tables, exec runs it, and TakeChoice writes the picks back only
 * when OK was pressed. When a user picks a table, its column list is reloaded through
 * ListTableFields for the structure's database. OK is enabled only while both combos have a
 * current table.
 */
#include <tessera/dlgeditlink.h>

#include <tessera/dlglistpnl.h>
#include <tessera/errordisplay.h>
#include <tessera/oxdbstructure.h>
#include <tessera/qtstrings.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tessera {

namespace {

// The index of each caption is the id of its radio button. JoinType returns that id, and
// TakeChoice stores it as LinkType.
const char *const JoinTypeCaptions[] = {
    QT_TRANSLATE_NOOP("tessera::TdlgEditLink", "Inner"),
    QT_TRANSLATE_NOOP("tessera::TdlgEditLink", "Outer Left"),
    QT_TRANSLATE_NOOP("tessera::TdlgEditLink", "Outer Right"),
    QT_TRANSLATE_NOOP("tessera::TdlgEditLink", "Outer Full"),
};

// Returns the first entry equal to the text regardless of case, or -1 for empty text or no match.
// Passed to setCurrentIndex or setCurrentRow, -1 leaves nothing current.
int IndexIgnoringCase(const QStringList &entries, const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Entries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return entries;
}

QStringList Entries(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    return entries;
}

// The list's entry equal to the text becomes the only selected one; without
// such an entry the list ends with no selection.
void SelectEntry(QListWidget *list, const QString &text)
{
    const int index = IndexIgnoringCase(Entries(list), text);
    list->clearSelection();
    list->setCurrentRow(index);
    if (index < 0)
        list->setCurrentItem(nullptr);
}

// Text of the first selected item, or an empty string when none is selected. TakeChoice treats
// empty as keeping the old field name.
QString SelectedEntry(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

} // namespace

TdlgEditLink::TdlgEditLink(DatabaseConnections &connections, QWidget *parent)
    : QDialog(parent)
    , m_connections(connections)
{
    setObjectName(QStringLiteral("dlgEditLink"));
    setWindowTitle(tr("Edit Link"));
    // Larger than the 383 by 236 the layout asks at least: a table's columns
    // read in a list of a dozen lines, not four.
    resize(460, 420);
    // Clamped to the screen's available area less a margin, so the dialog still fits on small
    // screens.
    if (const QScreen *screen = this->screen())
        resize(size().boundedTo(screen->availableGeometry().size() - QSize(16, 48)));

    m_cbTables1 = new QComboBox(this);
    m_cbTables1->setObjectName(QStringLiteral("cbTables1"));
    m_cbTables2 = new QComboBox(this);
    m_cbTables2->setObjectName(QStringLiteral("cbTables2"));
    m_lbFields1 = new QListWidget(this);
    m_lbFields1->setObjectName(QStringLiteral("lbFields1"));
    m_lbFields2 = new QListWidget(this);
    m_lbFields2->setObjectName(QStringLiteral("lbFields2"));

    m_rbJoinType = new QGroupBox(tr("Join Type"), this);
    m_rbJoinType->setObjectName(QStringLiteral("rbJoinType"));
    m_joinTypes = new QButtonGroup(this);
    auto *joinLayout = new QGridLayout(m_rbJoinType);
    // Four buttons laid out two per row, with ids 0 to 3 matching JoinTypeCaptions.
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(tr(JoinTypeCaptions[i]), m_rbJoinType);
        m_joinTypes->addButton(button, i);
        joinLayout->addWidget(button, i / 2, i % 2);
    }
    // Inner starts checked. SetJoinType with an id outside 0 to 3 finds no button, so the earlier
    // check remains.
    SetJoinType(0);

    m_bbOK = new QPushButton(tr("OK"), this);
    m_bbOK->setObjectName(QStringLiteral("bbOK"));
    m_bbOK->setDefault(true);
    m_bbOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_bbCancel = new QPushButton(tr("Cancel"), this);
    m_bbCancel->setObjectName(QStringLiteral("bbCancel"));
    m_bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    auto *grid = new QGridLayout;
    auto *label1 = new QLabel(tr("Table1"), this);
    auto *label2 = new QLabel(tr("Table2"), this);
    auto *fields1 = new QLabel(tr("Fields"), this);
    auto *fields2 = new QLabel(tr("Fields"), this);
    label1->setBuddy(m_cbTables1);
    label2->setBuddy(m_cbTables2);
    fields1->setBuddy(m_lbFields1);
    fields2->setBuddy(m_lbFields2);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 1);
    grid->addWidget(m_cbTables1, 1, 0);
    grid->addWidget(m_cbTables2, 1, 1);
    grid->addWidget(fields1, 2, 0);
    grid->addWidget(fields2, 2, 1);
    grid->addWidget(m_lbFields1, 3, 0);
    grid->addWidget(m_lbFields2, 3, 1);
    grid->addWidget(m_rbJoinType, 4, 0, 1, 2);
    grid->setRowStretch(3, 1);
    // Each field list keeps at least eight text lines of height.
    for (QListWidget *fields : { m_lbFields1, m_lbFields2 })
        fields->setMinimumHeight(fields->fontMetrics().height() * 8);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_bbOK);
    buttons->addWidget(m_bbCancel);
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(m_bbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user's pick, so the columns reload then. Preset calls the change
    // handlers itself. currentIndexChanged also covers programmatic changes, so UpdateOK follows
    // both.
    connect(m_cbTables1, &QComboBox::activated, this,
            [this] { CatchErrors([this] { cbTables1Change(); }); });
    connect(m_cbTables1, &QComboBox::currentIndexChanged, this, &TdlgEditLink::UpdateOK);
    connect(m_cbTables2, &QComboBox::currentIndexChanged, this, &TdlgEditLink::UpdateOK);
    // Run once here so OK starts disabled while both combos are still empty.
    UpdateOK();
    connect(m_cbTables2, &QComboBox::activated, this,
            [this] { CatchErrors([this] { cbTables2Change(); }); });
}

TdlgEditLink::~TdlgEditLink() = default;

int TdlgEditLink::JoinType() const
{
    return m_joinTypes->checkedId();
}

void TdlgEditLink::SetJoinType(int linkType)
{
    if (QAbstractButton *button = m_joinTypes->button(linkType))
        button->setChecked(true);
}

namespace {

// With no current table the field list is left as it was, not cleared. Otherwise it is replaced by
// the table's columns and the first column is made current.
void ListColumns(DatabaseConnections &connections, const QString &databaseName,
                 const QComboBox *tables, QListWidget *fields)
{
    if (tables->currentIndex() < 0)
        return;
    fields->clear();
    QStringList columns;
    ListTableFields(connections, databaseName, tables->currentText(), columns);
    fields->addItems(columns);
    if (fields->count() > 0)
        fields->setCurrentRow(0);
}

} // namespace

void TdlgEditLink::cbTables1Change()
{
    ListColumns(m_connections, DatabaseName, m_cbTables1, m_lbFields1);
}

void TdlgEditLink::cbTables2Change()
{
    ListColumns(m_connections, DatabaseName, m_cbTables2, m_lbFields2);
}

// Both combos get the structure's table names, and each side's columns are listed before its saved
// field is looked up. SelectEntry can only find a field that is already in the list.
void TdlgEditLink::Preset(const TOxDBStructure &structure, const LinkChoice &values)
{
    DatabaseName = ToQString(structure.DatabaseName());
    StringList names;
    structure.GetTableNames(names);
    const QStringList tables = ToQStringList(names);

    m_cbTables1->clear();
    m_cbTables1->addItems(tables);
    // A saved table missing from the structure gives -1, so its field list is not reloaded and OK
    // stays disabled.
    m_cbTables1->setCurrentIndex(IndexIgnoringCase(tables, values.Table1));
    cbTables1Change();

    m_cbTables2->clear();
    m_cbTables2->addItems(Entries(m_cbTables1));
    m_cbTables2->setCurrentIndex(IndexIgnoringCase(tables, values.Table2));
    cbTables2Change();

    SelectEntry(m_lbFields1, values.FldName1);
    SelectEntry(m_lbFields2, values.FldName2);
    SetJoinType(values.LinkType);
}

// Overwrites only the parts that have a value. An empty field selection, a combo with no current
// table or an unchecked join type leaves that member of values as it was passed in.
void TdlgEditLink::TakeChoice(LinkChoice &values) const
{
    if (const QString field = SelectedEntry(m_lbFields1); !field.isEmpty())
        values.FldName1 = field;
    if (const QString field = SelectedEntry(m_lbFields2); !field.isEmpty())
        values.FldName2 = field;
    if (m_cbTables1->currentIndex() >= 0)
        values.Table1 = m_cbTables1->currentText();
    if (m_cbTables2->currentIndex() >= 0)
        values.Table2 = m_cbTables2->currentText();
    if (JoinType() >= 0)
        values.LinkType = std::uint8_t(JoinType());
}

void TdlgEditLink::UpdateOK()
{
    const bool both = m_cbTables1->currentIndex() >= 0 && m_cbTables2->currentIndex() >= 0;
    m_bbOK->setEnabled(both);
    m_bbOK->setToolTip(both ? QString() : tr("Choose both tables of the link"));
}

// Only the table combos are locked; fields and join type stay editable.
void TdlgEditLink::SetTablesEditable(bool editable)
{
    m_cbTables1->setEnabled(editable);
    m_cbTables2->setEnabled(editable);
}

// On cancel it returns false and leaves values untouched. On OK it updates values through
// TakeChoice and returns true.
bool RunLinkEditor(const TOxDBStructure &structure, DatabaseConnections &connections,
                   QWidget *parent, LinkChoice &values, bool tablesEditable)
{
    TdlgEditLink dialog(connections, parent);
    dialog.Preset(structure, values);
    dialog.SetTablesEditable(tablesEditable);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.TakeChoice(values);
    return true;
}

} // namespace tessera
