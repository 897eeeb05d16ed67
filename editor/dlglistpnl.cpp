/*
 * Shows a picker dialog with a table combo on top and a sorted list of names below. While the list
 * is empty and an empty-list text is set, a note label takes the list's place. The list is filled
 * by SetItems, or by the user picking a table, which loads that table's column names through the
 * connections for DatabaseName. Items and SelectedItems read the result, and a double click on an
 * entry accepts the dialog.
 */
#include <tessera/dlglistpnl.h>

#include "okcancelrow_p.h"

#include <tessera/busycursor.h>
#include <tessera/databaseconnections.h>
#include "editorrules_p.h"
#include <tessera/errordisplay.h>
#include <tessera/qtstrings.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tessera {

namespace {

// Puts the names in the editor's case-insensitive order by converting to StringList, sorting with
// SortNames and converting back.
QStringList Sorted(const QStringList &names)
{
    StringList sorted = ToStringList(names);
    SortNames(sorted);
    return ToQStringList(sorted);
}

} // namespace

void ListTableFields(DatabaseConnections &connections, const QString &databaseName,
                     const QString &tableName, QStringList &list)
{
    // Appends without clearing, so the caller's list keeps what it already held.
    for (const ColumnDescription &column : connections.Columns(databaseName, tableName))
        list.append(column.Name);
}

TdlgListPnl::TdlgListPnl(DatabaseConnections &connections, QWidget *parent)
    : QDialog(parent)
    , m_connections(connections)
{
    setObjectName(QStringLiteral("dlgListPnl"));
    setWindowTitle(tr("Tables list"));
    resize(209, 202);

    m_pnlTop = new QWidget(this);
    m_pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *label = new QLabel(tr("Tables"), m_pnlTop);
    m_cbTables = new QComboBox(m_pnlTop);
    m_cbTables->setObjectName(QStringLiteral("cbTables"));
    label->setBuddy(m_cbTables);
    auto *top = new QHBoxLayout(m_pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(label);
    top->addWidget(m_cbTables, 1);

    m_lbList = new QListWidget(this);
    m_lbList->setObjectName(QStringLiteral("lbList"));
    m_emptyNote = new QLabel(this);
    m_emptyNote->setObjectName(QStringLiteral("lbEmptyNote"));
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->hide();

    QHBoxLayout *buttons = OkCancelRow(this, m_ok, m_pbCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pnlTop);
    layout->addWidget(m_lbList, 1);
    // The list and the note share the same space with equal stretch, and UpdateEmptyNote keeps
    // only one of them visible.
    layout->addWidget(m_emptyNote, 1);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, not on setCurrentIndex, so SetTables and
    // SelectTable do not reload the columns. Errors thrown while reading go to CatchErrors instead
    // of out of the slot.
    connect(m_cbTables, &QComboBox::activated, this, [this] { CatchErrors([this] { TableChanged(); }); });
    connect(m_lbList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

TdlgListPnl::~TdlgListPnl() = default;

void TdlgListPnl::SetTables(const QStringList &tables)
{
    m_cbTables->clear();
    m_cbTables->addItems(Sorted(tables));
    // Leaves no table selected, which TableChanged treats as nothing to load.
    m_cbTables->setCurrentIndex(-1);
}

bool TdlgListPnl::SelectTable(const QString &name)
{
    for (int i = 0; i < m_cbTables->count(); ++i) {
        // The first entry equal to the name, ignoring case, wins; when none matches, the combo
        // stays as it was.
        if (m_cbTables->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_cbTables->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void TdlgListPnl::SetItems(const QStringList &items)
{
    m_lbList->clear();
    m_lbList->addItems(Sorted(items));
    UpdateEmptyNote();
}

void TdlgListPnl::DeleteItem(int index)
{
    // takeItem hands the entry over to the caller.
    std::unique_ptr<QListWidgetItem> taken(m_lbList->takeItem(index));
    // Runs after the removal, so deleting the last entry brings up the note.
    UpdateEmptyNote();
}

void TdlgListPnl::SetEmptyText(const QString &text)
{
    m_emptyNote->setText(text);
    UpdateEmptyNote();
}

void TdlgListPnl::UpdateEmptyNote()
{
    // An empty list with no word looks broken.
    const bool note = m_lbList->count() == 0 && !m_emptyNote->text().isEmpty();
    m_emptyNote->setVisible(note);
    m_lbList->setVisible(!note);
}

QStringList TdlgListPnl::Items() const
{
    QStringList items;
    for (int i = 0; i < m_lbList->count(); ++i)
        items.append(m_lbList->item(i)->text());
    return items;
}

QStringList TdlgListPnl::SelectedItems() const
{
    QStringList items;
    // Entries come back in list order, not in the order the user selected them.
    for (int i = 0; i < m_lbList->count(); ++i)
        if (m_lbList->item(i)->isSelected())
            items.append(m_lbList->item(i)->text());
    return items;
}

void TdlgListPnl::SetMultiSelect(bool multiSelect)
{
    // ExtendedSelection lets Ctrl and Shift clicks pick several entries; SingleSelection keeps at
    // most one.
    m_lbList->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
}

void TdlgListPnl::TableChanged()
{
    if (m_cbTables->currentIndex() < 0)
        return;
    BusyCursor busy;
    // The old columns go before the read, so a read that throws leaves an empty list, not another
    // table's columns.
    m_lbList->clear();
    UpdateEmptyNote();
    QStringList columns;
    ListTableFields(m_connections, DatabaseName, m_cbTables->currentText(), columns);
    SetItems(columns);
}

} // namespace tessera
