#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QKeyEvent;

namespace tessera {

class DatabaseConnections;
class TDSField;
class TDSOperat;
class TDSTable;
class TOxDBStructure;
struct T_dlgDBStructEditorControls;

/// The structure editor: a modal dialog on three pages ("Tables", "Fields",
/// "Operations") that edits a structure in place. Additions and deletions
/// take effect in the structure at once; what is typed into the detail
/// controls is written back into the entry shown when another entry is
/// picked, before saving to a file and when the dialog closes, however it
/// closes. There is no cancel.
///
/// Each list shows the structure's items in the structure's order, so a list
/// entry's position is the position of its item; every change of order is
/// made in both.
///
/// The handlers are public so that an application or a test can run them as
/// the dialog's controls do. Those that ask (deleting) show a Yes/No box;
/// those that pick (adding) open the list dialog or the link editor modally.
/// Handlers throw as the structure and the database layer do; the dialog's
/// own controls catch at their edge and hand the error to the application's
/// error display, and the dialog stays open with what was done before.
///
/// Not supported: a structure changed by others while the dialog is open.
class T_dlgDBStructEditor : public QDialog
{
    Q_OBJECT

public:
    /// Tables and columns are read through the connections.
    explicit T_dlgDBStructEditor(std::shared_ptr<DatabaseConnections> connections,
                                 QWidget *parent = nullptr);
    ~T_dlgDBStructEditor() override;

    /// The structure edited; not owned. Set it before the dialog is shown.
    TOxDBStructure *Structure = nullptr;

    /// The entries whose details the pages show, or null. Not owned.
    TDSTable *CurrentTable() const { return m_currentTable; }
    TDSField *CurrentField() const { return m_currentField; }
    TDSOperat *CurrentOperation() const { return m_currentOperation; }

    /// A Yes/No message box with an empty title and a question-mark icon;
    /// true when the user answers Yes.
    bool Confirm(const QString &question);
    /// Refills the three lists from the structure; no entry is selected and
    /// the detail panels are left as they are.
    void FillLists();
    /// Writes each page's detail controls back into its entry.
    void CommitEdits();

    /// The file commands without their dialogs. Loading drops the edits
    /// pending in the detail controls; saving writes them first.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName);
    void pbLoadFromFileClick();
    void pbSaveToFileClick();

    /// "Tables" page.
    void ShowTable();
    void AddTable();
    void DelTable();
    void ShowLink();
    void AddLink();
    void EditLinkClick();
    void DelLink();
    /// Offers the links that the database's foreign keys suggest and adds
    /// the ones the user keeps checked.
    void AddKeyLinks();

    /// "Fields" page.
    void ShowField();
    void AddField();
    void DelField();
    void EditTypeChange();
    void EnableFldOps();
    void AddOperator();
    void DelOperator();
    void DelAllOperats();
    /// A drop in lbFields / lbFldOps: the entry moves in the list and the
    /// same move is made in the model; the details shown stay.
    void MoveFieldEntry(int from, int to);
    void MoveOperatEntry(int from, int to);
    /// Ctrl+Delete in the values grid; whether the key was consumed.
    bool sgEditorValuesKeyDown(const QKeyEvent &event);

    /// "Operations" page.
    void ShowOperation();
    void AddOperation();
    void DelOperation();
    void edOpNameChange();

    /// Writes back, then closes the dialog with the given result.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateTablesPage();
    void CreateFieldsPage();
    void CreateOperationsPage();
    void ConnectTablesPage();
    void ConnectFieldsPage();
    void ConnectOperationsPage();
    // Reloads the links list of CurrentTable.
    void FillLinks();
    // Reloads the operations list of CurrentField.
    void FillFldOps();

    std::shared_ptr<DatabaseConnections> m_connections;
    std::unique_ptr<T_dlgDBStructEditorControls> ui;
    TDSTable *m_currentTable = nullptr; // Not owned.
    TDSField *m_currentField = nullptr; // Not owned.
    TDSOperat *m_currentOperation = nullptr; // Not owned.
};

/// Runs the structure editor modally on the structure and returns when it
/// closes; the structure is changed in place. Columns' types are read through
/// the structure's table accessor, or, when it has none, through the
/// connections for as long as the editor runs.
///
/// Whoever holds pointers into the structure (a query's conditions and result
/// fields) must let go of them first: the editor may delete any table, field
/// or operation. Carry a query across the edit as text.
void EditStructure(TOxDBStructure &structure, std::shared_ptr<DatabaseConnections> connections,
                   QWidget *parent = nullptr);

} // namespace tessera
