#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace tessera {

class DatabaseConnections;
class TOxDBStructure;

/// The five values the link editor edits: the two tables, a field of each
/// and the join kind (a TDSLinkType).
struct LinkChoice
{
    QString Table1; ///< First table's name.
    QString Table2; ///< Second table's name.
    QString FldName1; ///< Join column of the first table.
    QString FldName2; ///< Join column of the second table.
    std::uint8_t LinkType = 0; ///< Join kind, a TDSLinkType.
};

/// The link editor: picks the two tables of a join, one column of each (read
/// from the database) and the join kind.
class TdlgEditLink : public QDialog
{
    Q_OBJECT

public:
    /// Columns are read through the connections, which must outlive the dialog.
    explicit TdlgEditLink(DatabaseConnections &connections, QWidget *parent = nullptr);
    ~TdlgEditLink() override;

    /// The database whose columns the field lists show.
    QString DatabaseName;

    QComboBox *cbTables1() const { return m_cbTables1; } ///< The first table.
    QComboBox *cbTables2() const { return m_cbTables2; } ///< The second table.
    QListWidget *lbFields1() const { return m_lbFields1; } ///< Columns of the first table.
    QListWidget *lbFields2() const { return m_lbFields2; } ///< Columns of the second table.
    QGroupBox *rbJoinType() const { return m_rbJoinType; } ///< The join kinds, one radio button each.
    QPushButton *bbOK() const { return m_bbOK; } ///< Closes with OK.
    QPushButton *bbCancel() const { return m_bbCancel; } ///< Cancels.

    /// The position of the checked join kind, -1 when none is.
    int JoinType() const;
    /// Checks the join kind at that position (0 inner to 3 full).
    void SetJoinType(int linkType);

    /// Lists the columns of the table selected in cbTables1 (cbTables2) and
    /// selects the first; nothing happens when no table is selected. Throws
    /// as ListTableFields.
    void cbTables1Change();
    /// cbTables1Change for the second table.
    void cbTables2Change();

    /// Fills the table combos with the structure's tables and presets every
    /// control from the values (the steps before the dialog is shown).
    void Preset(const TOxDBStructure &structure, const LinkChoice &values);
    /// Overwrites each value whose control has a selection with it; the others
    /// keep what they had.
    void TakeChoice(LinkChoice &values) const;
    /// Whether the user may pick other tables (on by default).
    void SetTablesEditable(bool editable);
    /// OK is offered once both tables are chosen: a link needs two.
    void UpdateOK();

private:
    DatabaseConnections &m_connections; // Not owned.
    QComboBox *m_cbTables1;
    QComboBox *m_cbTables2;
    QListWidget *m_lbFields1;
    QListWidget *m_lbFields2;
    QGroupBox *m_rbJoinType;
    QButtonGroup *m_joinTypes;
    QPushButton *m_bbOK;
    QPushButton *m_bbCancel;
};

/// Runs the link editor modally on the values: preset with them, and when the
/// user presses OK each value whose control has a selection takes it; a
/// cancelled editor changes nothing. Whether the user pressed OK.
/// With tablesEditable false the tables are shown but cannot be changed.
bool RunLinkEditor(const TOxDBStructure &structure, DatabaseConnections &connections,
                   QWidget *parent, LinkChoice &values, bool tablesEditable = true);

} // namespace tessera
