#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <tessera/textroutines.h>

#include <memory>
#include <optional>

class QKeyEvent;

namespace tessera {

class DatabaseConnections;
class TDSField;
class TDSOperat;
class TDSTable;
class TOxDBStructure;
struct StructEditorControls;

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
    /// Names of the tables an open query uses: deleting one says so.
    QStringList TablesInUse;

    /// The table whose details the "Tables" page shows, or null. Not owned.
    TDSTable *CurrentTable() const { return m_currentTable; }
    /// The field whose details the "Fields" page shows, or null. Not owned.
    TDSField *CurrentField() const { return m_currentField; }
    /// The operation whose details the "Operations" page shows, or null. Not owned.
    TDSOperat *CurrentOperation() const { return m_currentOperation; }

    /// A Yes/No message box with an empty title and a question-mark icon,
    /// the details (when there are any) below the question; true when the
    /// user answers Yes.
    bool Confirm(const QString &question, const QString &details = {});
    /// Refills the three lists from the structure; no entry is selected and
    /// the detail panels are left as they are.
    void FillLists();
    /// Writes each page's detail controls back into its entry.
    void CommitEdits();

    /// Reads a structure file into the structure; the edits pending in the
    /// detail controls are dropped and nothing is shown until picked.
    void LoadFromFile(const QString &fileName);
    /// Writes the pending edits back, then the structure to a file.
    void SaveToFile(const QString &fileName);
    /// Whether the structure is as it was last loaded from or saved to a
    /// file in this dialog; false when neither happened.
    bool MatchesFile() const;
    /// "&Load...": LoadFromFile with a file the user picks.
    void pbLoadFromFileClick();
    /// "&Save...": SaveToFile with a file the user picks.
    void pbSaveToFileClick();

    /// Writes the table shown back and shows the one picked in lbTables.
    void ShowTable();
    /// "Add Table": adds the database's tables the user picks among those
    /// the structure lacks.
    void AddTable();
    /// "Delete Table": deletes the picked table, with its links and fields,
    /// after asking.
    void DelTable();
    /// Enables the link commands exactly when a link is picked.
    void ShowLink();
    /// "Add Link": adds the link the user makes in the link editor.
    void AddLink();
    /// "Edit Link": edits the picked link's fields and join kind in the
    /// link editor; its two tables stay.
    void EditLinkClick();
    /// "Delete Link": deletes the picked link after asking.
    void DelLink();
    /// Offers the links that the database's foreign keys suggest and adds
    /// the ones the user keeps checked.
    void AddKeyLinks();

    /// Writes the field shown back and shows the one picked in lbFields.
    void ShowField();
    /// "Add Field": adds the columns the user picks as fields of the chosen
    /// table, each with the operations that apply to its type.
    void AddField();
    /// "Delete Field": deletes the picked field after asking.
    void DelField();
    /// Shows the value editor page of the kind picked in cbEditType; "List"
    /// starts from an empty grid.
    void EditTypeChange();
    /// Enables the operator commands exactly when an operator is picked.
    void EnableFldOps();
    /// "Add Operator": allows the operations the user picks on the field shown.
    void AddOperator();
    /// "Delete Operator": removes the picked operator after asking.
    void DelOperator();
    /// "Delete All": removes every operator of the field shown after asking.
    void DelAllOperats();
    /// A drop in lbFields: the entry moves in the list and the field in the
    /// structure; the field shown stays.
    void MoveFieldEntry(int from, int to);
    /// A drop in lbFldOps: the entry moves in the list and the operator in
    /// the field shown.
    void MoveOperatEntry(int from, int to);
    /// Ctrl+Delete in the values grid; whether the key was consumed.
    bool sgEditorValuesKeyDown(const QKeyEvent &event);

    /// Writes the operation shown back and shows the one picked in lbOperats.
    /// A template that TDSOperat::TemplateProblem refuses is not written
    /// back: the operation stays shown and picked, and the error says why.
    void ShowOperation();
    /// "Add Operation": adds "New operation" and shows it.
    void AddOperation();
    /// "Delete Operation": deletes the picked operation after asking; no
    /// field keeps it.
    void DelOperation();
    /// The list entry of the operation shown follows the name being typed;
    /// the operation takes it at the next write-back.
    void edOpNameChange();
    /// Shows below the SQL expression, in red, why the template being typed
    /// would be refused, and nothing while it is fine.
    void edOpSQLNameChange();

    /// Writes back, then closes the dialog with the given result; stays open
    /// when the write-back is refused.
    void done(int result) override;

protected:
    /// Shows the "Tables" page with the structure's lists, nothing picked.
    void showEvent(QShowEvent *event) override;
    /// Takes Ctrl+Delete of the values grid.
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
    std::unique_ptr<StructEditorControls> ui;
    TDSTable *m_currentTable = nullptr; // Not owned.
    TDSField *m_currentField = nullptr; // Not owned.
    TDSOperat *m_currentOperation = nullptr; // Not owned.
    std::optional<StringList> m_fileText; // The structure's text as last loaded or saved.
};

/// What a run of the structure editor left.
struct StructureEditResult
{
    /// The structure differs from what it was when the editor opened.
    bool Changed = false;
    /// The structure is as the editor last loaded it from or saved it to a
    /// file: closing the application loses nothing of it.
    bool InFile = false;
};

/// Runs the structure editor modally on the structure and returns when it
/// closes; the structure is changed in place. Columns' types are read through
/// the structure's table accessor, or, when it has none, through the
/// connections for as long as the editor runs. tablesInUse names the tables
/// an open query uses (T_dlgDBStructEditor::TablesInUse).
///
/// Whoever holds pointers into the structure (a query's conditions and result
/// fields) must let go of them first: the editor may delete any table, field
/// or operation. Carry a query across the edit as text.
StructureEditResult EditStructure(TOxDBStructure &structure,
                                  std::shared_ptr<DatabaseConnections> connections,
                                  QWidget *parent = nullptr, const QStringList &tablesInUse = {});

} // namespace tessera
