#include "mainform.h"
#include "benchsettings.h"

#include "aboutbox.h"
#include "datedialog.h"
#include "csvexport.h"
#include "exportjob.h"
#include "resultgriddelegate.h"
#include "ui_mainform.h"

#include <tessera/busycursor.h>
#include <tessera/databaseconnections.h>
#include <tessera/dlgdbstructeditor.h>
#include <tessera/dropdownlabel.h>
#include <tessera/dsfield.h>
#include <tessera/dstable.h>
#include <tessera/errordisplay.h>
#include <tessera/translations.h>
#include <tessera/exceptions.h>
#include <tessera/missingnames.h>
#include <tessera/missingnamestext.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/qtlocaleservices.h>
#include <tessera/queryobserver.h>
#include <tessera/queryresult.h>
#include <tessera/resultgridmodel.h>
#include <tessera/resultfield.h>
#include <tessera/rfieldlist.h>

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QInputDialog>
#include <QSettings>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QProgressDialog>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <climits>

namespace tessera {

namespace {

const QString RecentQueriesKey = QStringLiteral("RecentQueries");
const QString GeometryKey = QStringLiteral("Geometry");
const QString SplitterKey = QStringLiteral("Splitter");
const QSize DefaultSize(1000, 720);

StringList ReadResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot read " + path.toStdString());
    StringList lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        QByteArray text = line;
        if (text.endsWith('\r'))
            text.chop(1);
        lines.push_back(text.toStdString());
    }
    return lines;
}

// The sample's two date fields by name, and in any other structure (one
// made from a database gives its dates the custom editor for this) the
// date fields the application edits.
bool IsDemoDateField(const TDSField *field)
{
    if (!field)
        return false;
    const QString name = QString::fromStdString(field->DisplayName);
    return name.compare(QLatin1String("SaleDate"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("ShipDate"), Qt::CaseInsensitive) == 0
        || (field->EditType() == 2
            && (field->FieldType == ftDate || field->FieldType == ftDateTime));
}

} // namespace

// Marks the window modified when the user changes the query's conditions
// or result fields, and the statement shown out of date when anything it
// shows changes. The description is neither: the text box reports its own
// edits, and the statement does not show it.
class TMainForm::ChangeWatcher : public QueryObserver
{
public:
    explicit ChangeWatcher(TMainForm &form)
        : m_form(form)
    {
    }

    void RowCreated(TFilterRow &) override { Changed(); }
    void RowAboutToBeDeleted(TFilterRow &) override { Changed(); }
    void RowChanged(TFilterRow &, RowChange what) override
    {
        if (ChangesQueryContent(what))
            Changed();
    }
    void ResultFieldsChanged() override
    {
        Changed();
        // Also when an undo brought them back.
        m_form.ShowRFieldsCaption(*m_form.ui->ddlRFields);
    }
    // The main table or the structure.
    void QueryChanged() override { m_form.StatementChanged(); }

private:
    void Changed()
    {
        m_form.QueryChanged();
        m_form.StatementChanged();
    }

    TMainForm &m_form;
};

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainForm>())
    , m_structure(std::make_unique<TOxDBStructure>())
    , m_locale(std::make_shared<QtLocaleServices>())
    , m_connections(std::make_shared<DatabaseConnections>())
{
    m_loading = true;
    ui->setupUi(this);

    m_structure->SetDatabaseName(DemoDatabaseName.toStdString());
    m_structure->ReadStruct(ReadResource(QStringLiteral(":/tbench/dbdemos.dbs")));
    // After the stored settings: the panel's stored result fields wait for
    // the structure to be resolved against it.
    ui->OxQueryPanel1->SetDbStruct(m_structure.get());
    ui->OxQueryPanel1->QResult().SetLocale(m_locale);

    m_watcher = std::make_unique<ChangeWatcher>(*this);
    ui->OxQueryPanel1->Model().AddObserver(m_watcher.get());

    m_connections->SetStatementTimeLimit(std::chrono::seconds(
        BenchSettings().value(QStringLiteral("StatementTimeLimit"), qlonglong(DefaultTimeLimit.count()))
            .toLongLong()));
    m_result = new ResultGridModel(m_connections, this);
    ui->DBGrid1->setModel(m_result);
    m_gridDelegate = new ResultGridDelegate(ui->DBGrid1);
    ui->DBGrid1->setItemDelegate(m_gridDelegate);
    connect(m_result, &QAbstractItemModel::rowsInserted, this, &TMainForm::UpdateResultRows);
    connect(m_result, &QAbstractItemModel::modelReset, this, &TMainForm::UpdateResultRows);
    connect(m_result, &ResultGridModel::RunningChanged, this, &TMainForm::RunningChanged);
    connect(m_result, &ResultGridModel::Opened, this, &TMainForm::ResultOpened);
    connect(m_result, &ResultGridModel::RunFailed, this, &TMainForm::RunFailed);

    ui->memSQL->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One text line per row, as a data grid shows it.
    ui->DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->DBGrid1->verticalHeader()->setDefaultSectionSize(ui->DBGrid1->fontMetrics().height() + 6);
    // Both panes grow with the window: rows of the result need room as much
    // as the conditions do.
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 1);
    // The label shows what fits of the captions in the room the strip
    // leaves, and lets the window shrink below the whole list.
    ui->ddlRFields->SetAutoSize(false);
    ui->ddlRFields->setMinimumWidth(
        ui->ddlRFields->fontMetrics().horizontalAdvance(QStringLiteral("*…")));
    ui->pnlRFields->installEventFilter(this);
    ShowRFieldsCaption(*ui->ddlRFields);

    // Said where the conditions would be: an empty panel would look like a
    // query without conditions.
    m_panelOff = new QLabel(tr("The query panel is switched off: Build Query leaves its conditions "
                               "out. Query > Active switches it on."),
                            ui->OxQueryPanel1->viewport());
    m_panelOff->setObjectName(QStringLiteral("lbPanelOff"));
    m_panelOff->setWordWrap(true);
    m_panelOff->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_panelOff->setForegroundRole(QPalette::PlaceholderText);
    m_panelOff->setMargin(8);
    m_panelOff->hide();
    ui->OxQueryPanel1->viewport()->installEventFilter(this);

    SetUpActions();
    SetUpStructureActions();
    RebuildRecentMenu();
    RestoreWindowState();
    UpdateResultRows();
    UpdateTitle();
    m_loading = false;
}

TMainForm::~TMainForm()
{
    // The model empties itself as it goes, after the window's widgets.
    disconnect(m_result, nullptr, this, nullptr);
    // Their events must not reach a window whose parts are going.
    ui->pnlRFields->removeEventFilter(this);
    ui->OxQueryPanel1->viewport()->removeEventFilter(this);
    ui->OxQueryPanel1->Model().RemoveObserver(m_watcher.get());
    // The panel's rows refer to the structure's fields, and the structure
    // goes before the window's children.
    ui->OxQueryPanel1->SetDbStruct(nullptr);
}

void TMainForm::RestoreWindowState()
{
    const QSettings settings = BenchSettings();
    // The stored form's size is too small for a query and its rows.
    resize(DefaultSize);
    FitToScreen();
    const int splitterHeight = ui->Splitter1->height();
    ui->Splitter1->setSizes({ splitterHeight * 2 / 5, splitterHeight - splitterHeight * 2 / 5 });
    restoreGeometry(settings.value(GeometryKey).toByteArray());
    ui->Splitter1->restoreState(settings.value(SplitterKey).toByteArray());
}

void TMainForm::SaveWindowState()
{
    QSettings settings = BenchSettings();
    settings.setValue(GeometryKey, saveGeometry());
    settings.setValue(SplitterKey, ui->Splitter1->saveState());
}

void TMainForm::FitToScreen()
{
    // The stored size is in device-independent pixels: at a large scale it
    // may not fit on a small screen.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    resize(size().boundedTo(available.size() - QSize(16, 48)));
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void TMainForm::SetUpActions()
{
    QStyle *style = this->style();
    ui->sbOpenFilter->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    ui->sbSaveFilter->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    ui->sbBuildQuery->setIcon(style->standardIcon(QStyle::SP_MediaPlay));
    ui->sbActivateFilter->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
    ui->sbSQL->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->sbBuildQuery->setShortcuts({ QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return) });
    for (QAction *action : { ui->sbOpenFilter, ui->sbSaveFilter, ui->sbBuildQuery })
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
            action->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));

    // The tool bar's buttons carry the names of the commands they run.
    for (QAction *action : ui->pnlToolBar->actions())
        if (QWidget *button = ui->pnlToolBar->widgetForAction(action); button && !action->isSeparator())
            button->setObjectName(action->objectName());

    connect(ui->sbOpenFilter, &QAction::triggered, this, &TMainForm::sbOpenFilterClick);
    connect(ui->sbSaveFilter, &QAction::triggered, this, &TMainForm::sbSaveFilterClick);
    connect(ui->miSaveQueryAs, &QAction::triggered, this, &TMainForm::miSaveQueryAsClick);
    connect(ui->miNewQuery, &QAction::triggered, this, &TMainForm::miNewQueryClick);
    connect(ui->sbBuildQuery, &QAction::triggered, this, &TMainForm::sbBuildQueryClick);
    connect(ui->sbActivateFilter, &QAction::triggered, this, &TMainForm::sbActivateFilterClick);
    connect(ui->miActiveFilter, &QAction::triggered, this, &TMainForm::sbActivateFilterClick);
    connect(ui->sbSQL, &QAction::triggered, this, &TMainForm::sbSQLClick);
    connect(ui->miExportResult, &QAction::triggered, this, &TMainForm::miExportResultClick);
    connect(ui->miEditStructure, &QAction::triggered, this, &TMainForm::sbEditStructureClick);
    connect(ui->miEditRFields, &QAction::triggered, this, &TMainForm::sbEditRFieldsClick);
    connect(ui->About1, &QAction::triggered, this, &TMainForm::About1Click);
    connect(ui->Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(ui->ddlRFields, &TDropDownLabel::OnCustomDropDown, this,
            &TMainForm::ddlRFieldsCustomDropDown);

    TOxQueryPanel *panel = ui->OxQueryPanel1;
    connect(panel, &TOxQueryPanel::OnActive, this, &TMainForm::OxQueryPanel1Active);
    connect(panel, &TOxQueryPanel::OnChangeValue, this, &TMainForm::OxQueryPanel1ChangeValue);
    connect(panel, &TOxQueryPanel::OnCustomEdit, this, &TMainForm::OxQueryPanel1CustomEdit);
    connect(ui->mDesc, &QPlainTextEdit::textChanged, this, &TMainForm::QueryChanged);

    // The menu bar from the keyboard, as on other desktops.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        ui->MainMenu1->setFocus(Qt::MenuBarFocusReason);
        ui->MainMenu1->setActiveAction(ui->mnFile->menuAction());
    });

    ui->miExportResult->setEnabled(false);

    // Shown while a statement runs; Esc works only then.
    m_stop = new QAction(style->standardIcon(QStyle::SP_BrowserStop), tr("Sto&p"), this);
    m_stop->setObjectName(QStringLiteral("sbStop"));
    m_stop->setShortcut(QKeySequence(Qt::Key_Escape));
    m_stop->setToolTip(tr("Stop the statement, on the server too (Esc)"));
    ui->mnQuery->insertAction(nullptr, m_stop);
    const QList<QAction *> tools = ui->pnlToolBar->actions();
    const qsizetype build = tools.indexOf(ui->sbBuildQuery);
    ui->pnlToolBar->insertAction(build + 1 < tools.size() ? tools.at(build + 1) : nullptr, m_stop);
    if (QWidget *button = ui->pnlToolBar->widgetForAction(m_stop))
        button->setObjectName(m_stop->objectName());
    m_stop->setVisible(false);
    connect(m_stop, &QAction::triggered, this, &TMainForm::StopRun);

    m_runTime = new QLabel(this);
    m_runTime->setObjectName(QStringLiteral("lbRunTime"));
    statusBar()->addWidget(m_runTime, 1);
    m_runTimer = new QTimer(this);
    m_runTimer->setInterval(100);
    connect(m_runTimer, &QTimer::timeout, this, &TMainForm::ShowRunTime);

    auto *timeLimit = new QAction(tr("&Time Limit..."), this);
    timeLimit->setObjectName(QStringLiteral("miTimeLimit"));
    ui->mnQuery->insertAction(ui->sbBuildQuery, timeLimit);
    connect(timeLimit, &QAction::triggered, this, [this] {
        bool ok = false;
        const int seconds = QInputDialog::getInt(
            this, tr("Time Limit"),
            tr("Stop a statement that runs longer than (seconds, 0 for no limit):"),
            int(std::chrono::duration_cast<std::chrono::seconds>(TimeLimit()).count()), 0,
            7 * 24 * 3600, 1, &ok);
        if (ok)
            SetTimeLimit(std::chrono::seconds(seconds));
    });
}

std::chrono::milliseconds TMainForm::TimeLimit() const
{
    return m_connections->StatementTimeLimit();
}

void TMainForm::SetTimeLimit(std::chrono::seconds limit)
{
    m_connections->SetStatementTimeLimit(limit);
    BenchSettings().setValue(QStringLiteral("StatementTimeLimit"), qlonglong(limit.count()));
}

TOxQueryPanel *TMainForm::OxQueryPanel1() const
{
    return ui->OxQueryPanel1;
}

ResultGridModel *TMainForm::ResultModel() const
{
    return m_result;
}

bool TMainForm::Running() const
{
    return m_result->IsRunning();
}

void TMainForm::StopRun()
{
    m_result->Stop();
}

void TMainForm::RunningChanged(bool running)
{
    m_stop->setVisible(running);
    m_stop->setEnabled(running);
    if (running) {
        m_runClock.start();
        m_runTimer->start();
    } else {
        m_runTimer->stop();
    }
    ShowRunTime();
}

void TMainForm::ShowRunTime()
{
    if (!m_runClock.isValid()) {
        m_runTime->clear();
        return;
    }
    const QString seconds = QLocale().toString(double(m_runClock.elapsed()) / 1000.0, 'f', 1);
    if (m_result->IsRunning())
        m_runTime->setText(tr("Running: %1 s (Esc stops it)").arg(seconds));
    else if (m_result->lastError().text() == DatabaseConnections::StoppedMessage())
        m_runTime->setText(tr("Stopped after %1 s").arg(seconds));
    else if (!m_result->lastError().text().isEmpty())
        m_runTime->setText(tr("Failed after %1 s").arg(seconds));
    else
        m_runTime->setText(tr("Ran in %1 s").arg(seconds));
}

void TMainForm::ResultOpened()
{
    ui->miExportResult->setEnabled(true);
    // Measured on the rows fetched so far, which is what is in sight.
    m_gridDelegate->MeasureColumns(*m_result, m_result->record());
    ui->DBGrid1->resizeColumnsToContents();
    UpdateResultRows();
}

void TMainForm::RunFailed(const QString &message)
{
    ShowRunTime();
    // Stopped on request: the status line says so, nothing to alarm about.
    if (message != DatabaseConnections::StoppedMessage())
        ShowError(TranslatedMessage(message));
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->OxQueryPanel1->viewport() && event->type() == QEvent::Resize)
        m_panelOff->resize(static_cast<QResizeEvent *>(event)->size());
    if (watched == ui->pnlRFields && event->type() == QEvent::Resize)
        ShowRFieldsCaption(*ui->ddlRFields);
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (MaybeSave() && MaybeSaveStructure()) {
        SaveWindowState();
        event->accept();
    }
    else
        event->ignore();
}

void TMainForm::FormActivate()
{
    CatchErrors([this] { ui->OxQueryPanel1->SetActive(true); });
}

void TMainForm::sbActivateFilterClick()
{
    CatchErrors([this] { ui->OxQueryPanel1->SetActive(!ui->OxQueryPanel1->Active()); });
    // A toggle whose switch failed shows the panel's state, not the click.
    OxQueryPanel1Active();
}

void TMainForm::OxQueryPanel1Active()
{
    const bool active = ui->OxQueryPanel1->Active();
    ui->sbActivateFilter->setChecked(active);
    ui->miActiveFilter->setChecked(active);
    ShowRFieldsCaption(*ui->ddlRFields);
    m_panelOff->resize(ui->OxQueryPanel1->viewport()->size());
    m_panelOff->setVisible(!active);
    UpdateStatementState();
}

void TMainForm::sbSQLClick()
{
    ui->pcSQL->setVisible(ui->sbSQL->isChecked());
}

void TMainForm::sbBuildQueryClick()
{
    CatchErrors([this] { BuildAndRun(); });
}

void TMainForm::BuildAndRun()
{
    BusyCursor busy;
    TOxQueryPanel *panel = ui->OxQueryPanel1;
    const QString database = QString::fromStdString(m_structure->DatabaseName());
    // Written for the database's engine. A database that cannot be opened
    // keeps the last dialect: the statement is still shown, and the run
    // below reports why the database is out of reach.
    try {
        panel->QResult().SetDialect(m_connections->Dialect(database));
    } catch (const Exception &) {
    }
    // A query made for another structure fails plainly, naming what the
    // structure lacks, rather than at the first name the build meets.
    if (const QString missing = TranslatedMissingNames(FindMissingNames(panel->Model()));
        !missing.isEmpty())
        throw Exception(missing.toStdString());
    // One build gives both texts: the statement with the values written in,
    // for the SQL page, and the one that runs, with placeholders and the
    // values bound beside it.
    panel->BuildQuery(ValueForm::Placeholders);
    TQueryResult &result = panel->QResult();
    QStringList lines;
    for (const std::string &line : result.GetShownSQL())
        lines.append(QString::fromStdString(line));
    ui->memSQL->setPlainText(lines.join(QLatin1Char('\n')));
    m_changedSinceBuild = false;
    m_builtActive = panel->Active();
    UpdateStatementState();

    // A run still going is stopped, on the server too, by the model's next Open.
    m_lastStatement.clear();
    m_lastValues.clear();
    ui->miExportResult->setEnabled(false);
    m_result->Close();
    lines.clear();
    for (const std::string &line : result.GetSQL())
        lines.append(QString::fromStdString(line));
    const QString statement = lines.join(QLatin1Char('\n'));
    std::vector<BoundValue> values = result.Parameters;
    QStringList titles;
    const TRFieldList &fields = result.RFields();
    for (int i = 0; i < fields.Count(); ++i)
        titles.append(QString::fromStdString(fields.Items(i)->Caption()));
    // The statement runs and its rows are read on the model's worker: the
    // window answers meanwhile, and ResultOpened or RunFailed follows.
    if (!m_result->Open(database, lines, values, titles))
        throw Exception(m_result->lastError().text().toStdString());
    m_lastStatement = statement;
    m_lastValues = std::move(values);
    UpdateResultRows();
}

void TMainForm::StatementChanged()
{
    // Raised for every row of a query being read: only a change costs.
    if (m_changedSinceBuild)
        return;
    m_changedSinceBuild = true;
    UpdateStatementState();
}

void TMainForm::UpdateStatementState()
{
    // Nothing built yet is nothing out of date.
    const bool built = !ui->memSQL->document()->isEmpty();
    const bool outOfDate
        = built && (m_changedSinceBuild || ui->OxQueryPanel1->Active() != m_builtActive);
    const int page = ui->pcSQL->indexOf(ui->tshSQL);
    ui->pcSQL->setTabText(page, outOfDate                    ? tr("SQL (out of date)")
                              : built && !m_builtActive ? tr("SQL (without conditions)")
                                                        : tr("SQL"));
    if (outOfDate == m_statementOutOfDate)
        return;
    m_statementOutOfDate = outOfDate;
    ui->memSQL->setToolTip(
        outOfDate ? tr("The query changed after this statement was built: build it again.") : QString());
    QPalette palette = ui->memSQL->palette();
    palette.setColor(QPalette::Text,
                     this->palette().color(outOfDate ? QPalette::Disabled : QPalette::Active,
                                           QPalette::Text));
    ui->memSQL->setPalette(palette);
}

void TMainForm::UpdateResultRows()
{
    QString text;
    if (m_result->IsOpen()) {
        const int rows = m_result->rowCount();
        text = rows == 1 ? tr("1 row") : tr("%1 rows").arg(QLocale().toString(rows));
        if (m_result->canFetchMore())
            text = tr("%1 fetched so far, more follow: scroll down to fetch them").arg(text);
    }
    ui->lbResultRows->setText(text);
}

void TMainForm::sbOpenFilterClick()
{
    if (!MaybeSave())
        return;
    QFileDialog dialog(this, tr("Open Query"), QFileInfo(m_fileName).path());
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Query files (*.qry)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    CatchErrors([&] { OpenQuery(fileName); });
}

void TMainForm::sbSaveFilterClick()
{
    if (m_fileName.isEmpty())
        SaveWithDialog();
    else
        CatchErrors([this] { SaveQuery(m_fileName); });
}

void TMainForm::miSaveQueryAsClick()
{
    SaveWithDialog();
}

void TMainForm::miNewQueryClick()
{
    if (!MaybeSave())
        return;
    CatchErrors([this] { StartNewQuery(); });
}

void TMainForm::StartNewQuery()
{
    {
        TOxQueryPanel *panel = ui->OxQueryPanel1;
        // An empty query on the same structure, titles and default main
        // table, read as any query is, so that undo brings back the old one.
        QueryModel blank;
        blank.SetTitles(panel->Model().Titles());
        blank.SaveTitles = panel->SaveTitles();
        blank.SetMainTableName(panel->MainTableName().toStdString());
        blank.SetDbStruct(m_structure.get());
        if (const TDSTable *table = m_structure->DefaultMainTable)
            blank.SetMainTableName(table->TableName());
        StringList lines;
        blank.SaveToStrings(lines);
        {
            QScopedValueRollback<bool> loading(m_loading, true);
            panel->LoadFromStrings(lines);
            ui->mDesc->clear();
        }
        m_fileName.clear();
        setWindowModified(false);
        ui->memSQL->clear();
        m_result->Close();
        m_lastStatement.clear();
        m_lastValues.clear();
        ui->miExportResult->setEnabled(false);
        m_changedSinceBuild = false;
        UpdateStatementState();
        UpdateResultRows();
        ShowRFieldsCaption(*ui->ddlRFields);
        UpdateTitle();
    }
}

bool TMainForm::SaveWithDialog()
{
    QFileDialog dialog(this, tr("Save Query"), m_fileName.isEmpty() ? QString() : m_fileName);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Query files (*.qry)"));
    // A name typed without an extension gets the one the open dialog lists,
    // so that the saved query can be opened again.
    dialog.setDefaultSuffix(QStringLiteral("qry"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString fileName = dialog.selectedFiles().constFirst();
    return CatchErrors([&] { SaveQuery(fileName); });
}

void TMainForm::miExportResultClick()
{
    QFileDialog dialog(this, tr("Export result"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("CSV files (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    CatchErrors([&] { ExportResult(fileName); });
}

void TMainForm::OpenQuery(const QString &fileName)
{
    TOxQueryPanel *panel = ui->OxQueryPanel1;
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        panel->LoadFromFile(fileName);
        ui->mDesc->setPlainText(panel->Description().join(QLatin1Char('\n')));
    }
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    setWindowModified(false);
    AddRecentQuery(m_fileName);
    ShowRFieldsCaption(*ui->ddlRFields);
    UpdateTitle();
    // Opened all the same: what the structure has of it can still be used.
    if (const QString missing = TranslatedMissingNames(FindMissingNames(panel->Model()));
        !missing.isEmpty())
        ShowError(QFileInfo(fileName).fileName() + QStringLiteral(": ") + missing);
}

void TMainForm::SaveQuery(const QString &fileName)
{
    TOxQueryPanel *panel = ui->OxQueryPanel1;
    panel->SetDescription(DescriptionLines());
    panel->SaveToFile(fileName);
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    setWindowModified(false);
    AddRecentQuery(m_fileName);
    UpdateTitle();
}

void TMainForm::ExportResult(const QString &fileName)
{
    if (m_lastStatement.isEmpty())
        throw Exception("There is no result to export: build the query first");
    QStringList header;
    for (int column = 0; column < m_result->columnCount(); ++column)
        header.append(m_result->headerData(column, Qt::Horizontal).toString());
    if (m_export)
        throw Exception("An export is under way: wait for it or cancel it first");
    // Run again rather than read the grid: the grid holds only the rows
    // fetched so far, and a forward-only query keeps memory flat. The count
    // is known when the grid has fetched every row.
    const qint64 total = m_result->canFetchMore() ? -1 : m_result->rowCount();
    m_export = new ExportJob(*m_connections, QString::fromStdString(m_structure->DatabaseName()),
                             m_lastStatement, m_lastValues, header, fileName, this);
    auto *progress = new QProgressDialog(this);
    progress->setObjectName(QStringLiteral("ExportProgress"));
    progress->setWindowTitle(tr("Export result"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    // Shown at once: an export is worth seeing start, and the window stays
    // usable beside it.
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setRange(0, total > 0 ? int(std::min<qint64>(total, INT_MAX)) : 0);
    progress->setLabelText(tr("Exporting to %1: no rows written yet").arg(QFileInfo(fileName).fileName()));
    const QString name = QFileInfo(fileName).fileName();
    connect(m_export, &ExportJob::Progress, progress, [progress, name, total](qint64 rows) {
        const QLocale locale;
        progress->setLabelText(total > 0 ? tr("Exporting to %1: %2 of %3 rows written")
                                               .arg(name, locale.toString(rows), locale.toString(total))
                                         : tr("Exporting to %1: %2 rows written")
                                               .arg(name, locale.toString(rows)));
        if (total > 0)
            progress->setValue(int(std::min(rows, total)));
    });
    connect(progress, &QProgressDialog::canceled, m_export, &ExportJob::Cancel);
    connect(m_export, &ExportJob::Finished, this, [this, progress](bool, const QString &error) {
        progress->close();
        m_export->deleteLater();
        m_export = nullptr;
        if (!error.isEmpty())
            ShowError(error);
    });
    progress->show();
    m_export->Start();
}

bool TMainForm::WaitForExport(std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (m_export) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void TMainForm::CancelExport()
{
    if (m_export)
        m_export->Cancel();
}

QStringList TMainForm::DescriptionLines() const
{
    const QString text = ui->mDesc->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMainForm::ShowRFieldsCaption(TDropDownLabel &label)
{
    // A long list is cut at the label's end with an ellipsis; the tool tip
    // and the editor show it whole.
    const QString caption = RFieldsCaption();
    label.setToolTip(caption);
    const int room = ui->pnlRFields->contentsRect().right() - ui->lbRFields->geometry().right()
        - 2 * ui->lyRFields->spacing() - ui->lyRFields->contentsMargins().right();
    label.SetCaption(room > 0 ? label.fontMetrics().elidedText(caption, Qt::ElideRight, room)
                              : caption);
}

QString TMainForm::RFieldsCaption() const
{
    QString text;
    const TRFieldList &fields = ui->OxQueryPanel1->QResult().RFields();
    for (int i = 0; i < fields.Count(); ++i)
        text += QString::fromStdString(fields.Items(i)->Caption()) + QStringLiteral(" , ");
    if (!text.isEmpty())
        text.chop(3);
    if (text.isEmpty())
        text = QStringLiteral("*");
    return text;
}

void TMainForm::OxQueryPanel1ChangeValue(TDSField *Field, const QString &AValue,
                                         QString *NewCaption)
{
    if (!IsDemoDateField(Field))
        return;
    // A stored value may carry a time of day; the caption shows the day.
    if (const auto date = m_locale->ParseDateTime(AValue.toStdString()))
        *NewCaption = QString::fromStdString(m_locale->LongDate(*date));
    else
        *NewCaption = NoDateCaption;
}

void TMainForm::OxQueryPanel1CustomEdit(TDSField *CurField, QString *AValue)
{
    if (!IsDemoDateField(CurField))
        return;
    CatchErrors([&] {
        // An empty value opens where the last pick left off: the dates of
        // one query lie close together, and seldom near today.
        QDate start = m_lastPickedDate.isValid() ? m_lastPickedDate : QDate::currentDate();
        if (!AValue->isEmpty()) {
            const auto date = m_locale->ParseDateTime(AValue->toStdString());
            if (!date)
                throw EConvertError("'" + AValue->toStdString() + "' is not a valid date");
            start = QDate(date->Year, date->Month, date->Day);
        }
        TDateDialog dialog(this);
        dialog.SetDate(start);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QDate picked = dialog.GetDate();
        m_lastPickedDate = picked;
        *AValue = QString::fromStdString(
            m_locale->FormatDate(DateTimeValue { picked.year(), picked.month(), picked.day() }));
    });
}

void TMainForm::sbEditStructureClick()
{
    CatchErrors([this] { EditStructureKeepingQuery(); });
}

void TMainForm::EditStructureKeepingQuery()
{
    TOxQueryPanel *panel = ui->OxQueryPanel1;
    // The query is the same before and after; only the structure changed.
    QScopedValueRollback<bool> loading(m_loading, true);
    const bool changedSinceBuild = m_changedSinceBuild;
    QStringList tablesInUse;
    for (const std::string &name : panel->Model().TableNamesInUse())
        tablesInUse.append(QString::fromStdString(name));
    // The editor may delete any table, field or operation that conditions and
    // result fields point at. Inside the pair the query holds them by name
    // only, so nothing (a repaint, the window's activation) can reach a freed
    // one, and it looks them up again at its end; the panel drops its undo
    // history, whose steps would bring back the old objects.
    m_structure->BeginReplace();
    std::exception_ptr failure;
    StructureEditResult edit;
    try {
        edit = EditStructure(*m_structure, m_connections, this, tablesInUse);
    } catch (...) {
        failure = std::current_exception();
        edit.Changed = true;
    }
    m_structure->EndReplace();
    if (const TDSTable *table = m_structure->DefaultMainTable)
        panel->SetMainTableName(QString::fromStdString(table->TableName()));
    ShowRFieldsCaption(*ui->ddlRFields);
    m_structureUnsaved = !edit.InFile && (m_structureUnsaved || edit.Changed);
    UpdateTitle();
    // Looking at the structure changes nothing the statement shows.
    if (!edit.Changed) {
        m_changedSinceBuild = changedSinceBuild;
        UpdateStatementState();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TMainForm::sbEditRFieldsClick()
{
    EditResultFields(*ui->ddlRFields);
}

void TMainForm::ddlRFieldsCustomDropDown(TDropDownLabel *sender)
{
    EditResultFields(sender ? *sender : *ui->ddlRFields);
}

void TMainForm::EditResultFields(TDropDownLabel &label)
{
    TOxQueryPanel *panel = ui->OxQueryPanel1;
    // The window hears every change as the editor makes it.
    CatchErrors([panel] { panel->EditResultFields(); });
    ShowRFieldsCaption(label);
}

void TMainForm::About1Click()
{
    TAboutBox box(this);
    box.exec();
}

void TMainForm::Exit1Click()
{
    close();
}

void TMainForm::QueryChanged()
{
    if (!m_loading)
        setWindowModified(true);
}

void TMainForm::UpdateTitle()
{
    // The query, marked when unsaved, the structure and the database; the
    // platform adds the program's name.
    const QString document
        = m_fileName.isEmpty() ? tr("New query") : QFileInfo(m_fileName).fileName();
    setWindowTitle(document + QStringLiteral("[*] \u2013 ") + StructureTitle()
                   + QStringLiteral(" \u2013 ") + DatabaseTitle());
}

bool TMainForm::MaybeSave()
{
    if (!isWindowModified())
        return true;
    const QString name = m_fileName.isEmpty() ? tr("The query") : QFileInfo(m_fileName).fileName();
    const auto answer = QMessageBox::question(
        this, QGuiApplication::applicationDisplayName(),
        tr("%1 has unsaved changes. Save them?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    if (m_fileName.isEmpty())
        return SaveWithDialog();
    return CatchErrors([this] { SaveQuery(m_fileName); });
}

QStringList TMainForm::RecentQueries() const
{
    return BenchSettings().value(RecentQueriesKey).toStringList();
}

void TMainForm::AddRecentQuery(const QString &fileName)
{
    QStringList recent = RecentQueries();
    recent.removeAll(fileName);
    recent.prepend(fileName);
    while (recent.size() > MaxRecentQueries)
        recent.removeLast();
    BenchSettings().setValue(RecentQueriesKey, recent);
    RebuildRecentMenu();
}

void TMainForm::RebuildRecentMenu()
{
    QMenu *menu = ui->mnRecentQueries;
    menu->clear();
    const QStringList recent = RecentQueries();
    for (int i = 0; i < recent.size(); ++i) {
        const QString fileName = recent.at(i);
        QAction *action = menu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(fileName).fileName()));
        action->setToolTip(fileName);
        action->setStatusTip(fileName);
        connect(action, &QAction::triggered, this, [this, fileName] {
            if (MaybeSave())
                CatchErrors([&] { OpenQuery(fileName); });
        });
    }
    menu->setEnabled(!recent.isEmpty());
}

} // namespace tessera
