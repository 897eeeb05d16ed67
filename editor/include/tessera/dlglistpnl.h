#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tessera {

class DatabaseConnections;

/// Appends the names of the table's columns, in column order, to the list;
/// throws tessera::Exception with the database layer's message when the
/// database or the table cannot be read.
void ListTableFields(DatabaseConnections &connections, const QString &databaseName,
                     const QString &tableName, QStringList &list);

/// The list dialog: picks several names from a sorted list, with an optional
/// table chooser on top whose table's columns the list then holds. The
/// structure editor uses it to pick database tables, columns of a table and
/// operations.
///
/// Both lists keep their entries sorted ignoring letter case.
class TdlgListPnl : public QDialog
{
    Q_OBJECT

public:
    /// Columns are read through the connections, which must outlive the dialog.
    explicit TdlgListPnl(DatabaseConnections &connections, QWidget *parent = nullptr);
    ~TdlgListPnl() override;

    /// The database whose columns TableChanged lists.
    QString DatabaseName;

    /// The table strip on top (label "Tables" and cbTables).
    QWidget *pnlTop() const { return m_pnlTop; }
    QComboBox *cbTables() const { return m_cbTables; } ///< The table whose columns are listed.
    QListWidget *lbList() const { return m_lbList; } ///< The names to pick from.
    QPushButton *OK() const { return m_ok; } ///< Closes with OK.
    QPushButton *pbCancel() const { return m_pbCancel; } ///< Cancels.

    /// Replaces the table combo's entries (kept sorted); none is selected.
    void SetTables(const QStringList &tables);
    /// Selects the combo's entry equal to the name (letter case ignored);
    /// whether there was one.
    bool SelectTable(const QString &name);
    /// Replaces the list's entries (kept sorted); none is selected.
    void SetItems(const QStringList &items);
    /// Deletes the list's entry at a position.
    void DeleteItem(int index);
    /// The list's entries, top to bottom.
    QStringList Items() const;
    /// The selected entries, top to bottom.
    QStringList SelectedItems() const;
    /// Switches multiple selection on or off.
    void SetMultiSelect(bool multiSelect);
    /// What the dialog says in place of an empty list (why there is nothing
    /// to pick); empty for nothing.
    void SetEmptyText(const QString &text);

    /// Lists the columns of the table selected in cbTables, sorted; nothing
    /// happens when none is selected. Throws as ListTableFields; the list is
    /// then empty and the cursor restored.
    void TableChanged();

private:
    void UpdateEmptyNote();

    DatabaseConnections &m_connections; // Not owned.
    QWidget *m_pnlTop;
    QComboBox *m_cbTables;
    QListWidget *m_lbList;
    QLabel *m_emptyNote;
    QPushButton *m_ok;
    QPushButton *m_pbCancel;
};

} // namespace tessera
