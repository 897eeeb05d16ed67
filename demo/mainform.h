#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>

#include <tessera/boundvalue.h>

#include <chrono>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QTimer;
class QMenu;
class QSqlQueryModel;

namespace Ui {
class MainForm;
}

namespace tessera {

class DatabaseConnections;
class ExportJob;
class QtLocaleServices;
class ResultGridDelegate;
class ResultGridModel;
class TDropDownLabel;
class TDSField;
class TOxDBStructure;
class TOxQueryPanel;

// The main window of Tessera Bench: the query panel over the sample
// structure, the result field label and the query's description above, the
// statement and its rows below. The window only wires the components
// together: the query, its result fields and its SQL live in the panel.
//
// The layout and the panel's settings come from mainform.ui; the structure
// from the sample structure resource, assigned once the stored settings are
// read so that the stored result fields are resolved against it.
//
// Handlers catch what they call and hand errors to the application's error
// display; the window keeps what was done before the failure.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The database the structure describes.
    static inline const QString DemoDatabaseName = QStringLiteral("DBDEMOS");
    // The caption of date values that are not dates.
    static inline const QString NoDateCaption = QStringLiteral("_____");
    static constexpr int MaxRecentQueries = 8;
    // The time limit of a statement unless the settings give another.
    static constexpr std::chrono::seconds DefaultTimeLimit { 300 };

    TOxDBStructure &OxDBStructure1() const { return *m_structure; }
    TOxQueryPanel *OxQueryPanel1() const;
    // The model behind the result grid.
    ResultGridModel *ResultModel() const;
    // Whether a statement runs (its first rows not yet shown).
    bool Running() const;
    // Stops the statement, on the server too (the Stop command, Esc).
    void StopRun();

    // The file commands without their dialogs. They throw on failure and
    // leave the window as it was.
    void OpenQuery(const QString &fileName);
    void SaveQuery(const QString &fileName);
    // Starts writing every row of the last statement run, not only those
    // the grid fetched, with the grid's column titles as the header line,
    // in the background with a progress dialog (ExportProgress) whose Cancel
    // stops it, on the server too, and leaves no file. Errors go to the
    // error display.
    void ExportResult(const QString &fileName);
    // Whether an export is under way; waits for it, processing events.
    bool Exporting() const { return m_export != nullptr; }
    bool WaitForExport(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    void CancelExport();

    // The query file shown, empty for a new query.
    QString QueryFileName() const { return m_fileName; }
    QStringList RecentQueries() const;

    // The time limit of each statement the window runs (zero: none), kept
    // in the settings.
    std::chrono::milliseconds TimeLimit() const;
    void SetTimeLimit(std::chrono::seconds limit);

    // The captions of the result fields joined by " , ", or "*" for none.
    QString RFieldsCaption() const;

    // Whether the structure has edits that no file holds.
    bool StructureUnsaved() const { return m_structureUnsaved; }

    // The structure and its database. At the first start (no arguments) the
    // window shows the sample structure on DBDEMOS; whatever is opened
    // after that starts a new query on it. Each throws on failure and
    // leaves the window as it was.
    //
    // Program start: tbench [--database=NAME] [STRUCTURE.dbs] [QUERY.qry].
    // A structure file opens on the database given, else on the one it was
    // last used with, else on DBDEMOS; a database alone gets a structure
    // made from it. Failures go to the error display, and the window shows
    // what could be opened.
    void Start(const QString &databaseName, const QString &structureFile,
               const QString &queryFile);
    // Opens a structure file on the database (empty: the one the file was
    // last used with, else the current one).
    void OpenStructure(const QString &fileName, const QString &databaseName = {});
    // A structure of every table of the database (StructureFromDatabase);
    // returns what it had to leave out, one sentence each. The structure
    // counts as unchanged until edited: it can be made again.
    QStringList NewStructureFromDatabase(const QString &databaseName);
    // Writes the structure to the file, which it then belongs to.
    void SaveStructureAs(const QString &fileName);
    // The structure's file; empty for the sample and for one not yet saved.
    QString StructureFileName() const { return m_structureFile; }
    // The name of the database the structure describes, as given.
    QString DatabaseName() const;
    // The structure files opened or saved last, the latest first.
    QStringList RecentStructures() const;
    // The database a structure file was last used with, or an empty text.
    QString RememberedDatabase(const QString &structureFile) const;

    // Handlers of the window's commands and of the panel's events.
    void FormActivate();
    void sbActivateFilterClick();
    void OxQueryPanel1Active();
    void sbSQLClick();
    void sbBuildQueryClick();
    void sbOpenFilterClick();
    void sbSaveFilterClick();
    void miSaveQueryAsClick();
    void miNewQueryClick();
    void miExportResultClick();
    void OxQueryPanel1ChangeValue(tessera::TDSField *Field, const QString &AValue,
                                  QString *NewCaption);
    void OxQueryPanel1CustomEdit(tessera::TDSField *CurField, QString *AValue);
    void sbEditStructureClick();
    void sbEditRFieldsClick();
    void ddlRFieldsCustomDropDown(tessera::TDropDownLabel *sender);
    void About1Click();
    void Exit1Click();
    void miOpenStructureClick();
    void miNewStructureFromDatabaseClick();
    void miSaveStructureAsClick();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class ChangeWatcher;

    void BuildAndRun();
    // The result model's news: the stop command and the elapsed time while
    // a statement runs, the grid's columns once the first rows are in,
    // errors to the error display.
    void RunningChanged(bool running);
    void ShowRunTime();
    void ResultOpened();
    void RunFailed(const QString &message);
    // The structure editor, with the query carried across it as text.
    void EditStructureKeepingQuery();
    // The query changed in a way its statement shows.
    void StatementChanged();
    // The page title and the text's colour say whether the statement shown
    // still matches the query (nothing changed since the build, and the
    // panel switched as it was then) and whether it was built without the
    // conditions of a switched-off panel.
    void UpdateStatementState();
    void SetUpActions();
    // Centred on the screen, and no larger than it.
    void FitToScreen();
    // Size, place and splitter as the user left them, or a default size.
    void RestoreWindowState();
    void SaveWindowState();
    // RFieldsCaption on the label, cut to its width.
    void ShowRFieldsCaption(TDropDownLabel &label);
    // Asks whether to save unsaved changes; false when the user cancels or
    // saving fails, so that nothing is lost.
    bool MaybeSave();
    // The same for structure edits, which go to the structure's file or to
    // one the user picks.
    bool MaybeSaveStructure();
    // Runs the structure save dialog; false when cancelled or failed.
    bool SaveStructureWithDialog();
    // The structure's menu commands and the password question.
    void SetUpStructureActions();
    // Binds the panel to the structure (which the window then owns) on the
    // database and starts a new query on it.
    void ReplaceStructure(std::unique_ptr<TOxDBStructure> structure, const QString &fileName);
    // An empty query on the structure's default main table.
    void StartNewQuery();
    void RememberStructure(const QString &fileName, const QString &databaseName);
    void RebuildRecentStructuresMenu();
    // Asked when a server refuses a login; the answer is used once.
    QString AskPassword(const QString &databaseName, const QString &message);
    // How the title names the structure and the database.
    QString StructureTitle() const;
    QString DatabaseTitle() const;
    // Runs the save dialog; false when cancelled.
    bool SaveWithDialog();
    void QueryChanged();
    void UpdateTitle();
    void UpdateResultRows();
    void AddRecentQuery(const QString &fileName);
    void RebuildRecentMenu();
    // Runs the panel's result fields editor, then shows the captions on the
    // label; changed result fields are an unsaved change of the query.
    void EditResultFields(TDropDownLabel &label);
    QStringList DescriptionLines() const;

    std::unique_ptr<Ui::MainForm> ui;
    std::unique_ptr<TOxDBStructure> m_structure;
    std::shared_ptr<QtLocaleServices> m_locale;
    // Shared with the grid's model, which must not outlive its connection.
    std::shared_ptr<DatabaseConnections> m_connections;
    std::unique_ptr<ChangeWatcher> m_watcher;
    ResultGridModel *m_result = nullptr; // Child of the window.
    QLabel *m_panelOff = nullptr; // Child of the panel's viewport.
    ResultGridDelegate *m_gridDelegate = nullptr; // Child of the grid.
    QAction *m_stop = nullptr; // Child of the window.
    ExportJob *m_export = nullptr; // Child of the window while it runs.
    QLabel *m_runTime = nullptr; // Child of the status bar.
    QTimer *m_runTimer = nullptr; // Child of the window.
    QElapsedTimer m_runClock; // Since the last run started.
    QString m_fileName;
    QString m_lastStatement; // The statement the grid shows, for the export.
    std::vector<BoundValue> m_lastValues; // The values bound to its placeholders.
    bool m_loading = false; // Changes made while reading a query are not the user's.
    bool m_changedSinceBuild = false;
    bool m_builtActive = true; // Whether the statement shown has the conditions.
    bool m_statementOutOfDate = false;
    bool m_structureUnsaved = false;
    QString m_structureFile;
    bool m_sampleStructure = true; // The built-in sample, which no file holds.
    QMenu *m_recentStructures = nullptr; // Child of the File menu.
    QDate m_lastPickedDate; // The calendar's last pick, where an empty value starts.
};

} // namespace tessera
