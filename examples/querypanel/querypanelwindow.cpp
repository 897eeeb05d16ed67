/*
 * The main window around a TOxQueryPanel. Tool bar actions open a structure, load and save query
 * files, build the SQL into a read-only statement pane, undo, redo and switch the panel active.
 * The window owns the loaded structure, and m_queryFile and m_structureFile feed the title and
 * status bar. The modified mark follows the clean state of the panel's undo stack, and the
 * statement is marked out of date on each OnChange. Date fields get a calendar through
 * OnCustomEdit and a long-date caption through OnChangeValue, both using the locale services that
 * the query result shares.
 */
#include "querypanelwindow.h"

#include <tessera/dropdownlabel.h>
#include <tessera/errordisplay.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/qtlocaleservices.h>
#include <tessera/qtstrings.h>
#include <tessera/queryresult.h>
#include <tessera/resultfield.h>
#include <tessera/rfieldlist.h>

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tessera {

namespace {

bool IsDateField(const TDSField *field)
{
    // A null field counts as not a date.
    return field && (field->FieldType == ftDate || field->FieldType == ftDateTime);
}

// A calendar in a small modal dialog; an empty result means cancelled.
std::optional<QDate> PickDate(QWidget *parent, const QDate &start)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Choose a date"));
    auto *calendar = new QCalendarWidget(&dialog);
    // An invalid start, such as from text that does not parse, falls back to today.
    calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a date (double-click or Enter) accepts straight away.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The calendar is a child of the dialog and is still alive here.
    return calendar->selectedDate();
}

} // namespace

QueryPanelWindow::QueryPanelWindow()
    : m_locale(std::make_shared<QtLocaleServices>())
{
    m_panel = new TOxQueryPanel;
    // The same locale object parses and formats dates in EditCustomValue and CaptionValue.
    m_panel->QResult().SetLocale(m_locale);
    m_panel->setMinimumHeight(160);
    connect(m_panel, &TOxQueryPanel::OnCustomEdit, this, &QueryPanelWindow::EditCustomValue);
    connect(m_panel, &TOxQueryPanel::OnChangeValue, this, &QueryPanelWindow::CaptionValue);

    m_statement = new QPlainTextEdit;
    m_statement->setObjectName(QStringLiteral("edStatement"));
    m_statement->setReadOnly(true);
    m_statement->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_statement->setPlaceholderText(tr("Build Query shows the statement here."));

    m_statementState = new QLabel(
        tr("Out of date: the query changed after this statement was built. Build Query again."));
    m_statementState->setObjectName(QStringLiteral("lbStatementState"));
    // Stays hidden until SetStatementOutOfDate(true) shows it.
    m_statementState->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    m_statementState->hide();
    auto *statementBox = new QWidget;
    auto *statementLayout = new QVBoxLayout(statementBox);
    statementLayout->setContentsMargins(0, 0, 0, 0);
    statementLayout->addWidget(m_statementState);
    statementLayout->addWidget(m_statement);
    // Any change of the query makes the statement already built stale.
    connect(m_panel, &TOxQueryPanel::OnChange, this, [this] { SetStatementOutOfDate(true); });

    // The columns of the result: a click opens their editor.
    m_resultFields = new TDropDownLabel;
    m_resultFields->setObjectName(QStringLiteral("ddlRFields"));
    // Clicks are handled through OnCustomDropDown, connected below.
    m_resultFields->SetDropDownType(ddtCustom);
    m_resultFields->setCursor(Qt::PointingHandCursor);
    QFont underlined = m_resultFields->font();
    underlined.setUnderline(true);
    m_resultFields->setFont(underlined);
    m_resultFields->setStyleSheet(QStringLiteral("color: blue;"));
    m_resultFields->setToolTip(tr("Click to choose the columns of the result"));
    connect(m_resultFields, &TDropDownLabel::OnCustomDropDown, this, [this] {
        CatchErrors([this] { m_panel->EditResultFields(); });
    });
    auto *resultFieldsLabel = new QLabel(tr("&Result fields:"));
    resultFieldsLabel->setBuddy(m_resultFields);
    auto *queryBox = new QWidget;
    auto *resultFieldsRow = new QHBoxLayout;
    resultFieldsRow->addWidget(resultFieldsLabel);
    resultFieldsRow->addWidget(m_resultFields, 1);
    auto *queryLayout = new QVBoxLayout(queryBox);
    queryLayout->setContentsMargins(0, 0, 0, 0);
    queryLayout->addLayout(resultFieldsRow);
    queryLayout->addWidget(m_panel, 1);
    // Every change of the query, result fields included, is a step on the
    // panel's undo stack: the query is unsaved while the stack is not clean.
    connect(m_panel, &TOxQueryPanel::OnChange, this,
            [this] { m_resultFields->SetCaption(ResultFieldsCaption()); });
    // windowModified drives the [*] mark in the title and the question MaybeSave asks.
    connect(m_panel->UndoStack(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(queryBox);
    splitter->addWidget(statementBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // Initial heights of the query and the statement.
    splitter->setSizes({380, 160});
    setCentralWidget(splitter);

    QToolBar *tools = addToolBar(tr("Query"));
    tools->setObjectName(QStringLiteral("tbQuery"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Every command calls into the core: its failure goes to the error display.
    QAction *build = tools->addAction(tr("&Build Query"), this,
                                      [this] { CatchErrors([this] { BuildQuery(); }); });
    build->setObjectName(QStringLiteral("sbBuildQuery"));
    build->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    tools->addSeparator();
    tools->addAction(tr("&Open Structure..."), this,
                     [this] { CatchErrors([this] { ChooseStructure(); }); })
        ->setObjectName(QStringLiteral("sbOpenStructure"));
    QAction *load = tools->addAction(tr("&Load Query..."), this,
                                     [this] { CatchErrors([this] { ChooseQueryToLoad(); }); });
    load->setObjectName(QStringLiteral("sbLoadQuery"));
    load->setShortcut(QKeySequence::Open);
    QAction *save = tools->addAction(tr("&Save Query"), this, [this] {
        // Without a file name, Save acts as Save As, which catches its own errors.
        if (m_queryFile.isEmpty())
            SaveQueryAs();
        else
            CatchErrors([this] { SaveQuery(m_queryFile); });
    });
    save->setObjectName(QStringLiteral("sbSaveQuery"));
    save->setShortcut(QKeySequence::Save);
    QAction *saveAs = tools->addAction(tr("Save Query &As..."), this, [this] { SaveQueryAs(); });
    saveAs->setObjectName(QStringLiteral("sbSaveQueryAs"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    tools->addSeparator();
    // The panel's own keys work while it has the focus; these serve elsewhere.
    QAction *undo = m_panel->UndoStack()->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("sbUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = m_panel->UndoStack()->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("sbRedo"));
    // Ctrl+Shift+Z works next to the platform's own Redo key.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
    tools->addAction(undo);
    tools->addAction(redo);
    tools->addSeparator();
    m_activeAction = tools->addAction(tr("&Active"));
    m_activeAction->setObjectName(QStringLiteral("sbActive"));
    m_activeAction->setCheckable(true);
    // toggled fires only when the check state changes, so setChecked from OnActive does not call
    // SetActive again.
    connect(m_activeAction, &QAction::toggled, m_panel,
            [this](bool active) { CatchErrors([this, active] { m_panel->SetActive(active); }); });
    // The panel tells when it changes, also after a query was read.
    connect(m_panel, &TOxQueryPanel::OnActive, this,
            [this](TOxQueryPanel *panel) { m_activeAction->setChecked(panel->Active()); });

    // Creates the status bar that UpdateTitle writes to.
    statusBar();
    resize(900, 600);
    m_resultFields->SetCaption(ResultFieldsCaption());
    UpdateTitle();
}

// The structure goes before the panel (a child, destroyed after the
// members); the panel's model lets go of it then.
QueryPanelWindow::~QueryPanelWindow() = default;

void QueryPanelWindow::OpenStructure(const QString &fileName)
{
    auto structure = std::make_unique<TOxDBStructure>();
    // The new structure is read into its own object first; if reading throws, the current
    // structure and the panel stay as they were.
    structure->LoadFromFile(QFile::encodeName(fileName).toStdString());
    m_panel->SetDbStruct(structure.get());
    // The panel is switched to the new structure before the old one is destroyed by this
    // assignment.
    m_structure = std::move(structure);
    m_structureFile = fileName;
    m_queryFile.clear();
    // The undo steps of the previous query are dropped.
    m_panel->UndoStack()->clear();
    m_resultFields->SetCaption(ResultFieldsCaption());
    m_statement->clear();
    // The statement was just cleared, so it is not marked as out of date.
    SetStatementOutOfDate(false);
    m_panel->SetActive(true);
    UpdateTitle();
}

void QueryPanelWindow::LoadQuery(const QString &fileName)
{
    m_panel->LoadFromFile(fileName);
    // The query just read counts as saved.
    m_panel->UndoStack()->setClean();
    m_queryFile = fileName;
    m_statement->clear();
    SetStatementOutOfDate(false);
    UpdateTitle();
}

void QueryPanelWindow::SaveQuery(const QString &fileName)
{
    m_panel->SaveToFile(fileName);
    // Marking the stack clean clears the modified mark through cleanChanged.
    m_panel->UndoStack()->setClean();
    m_queryFile = fileName;
    UpdateTitle();
}

void QueryPanelWindow::BuildQuery()
{
    m_panel->BuildQuery();
    QStringList lines;
    // The statement's lines are joined with newlines.
    m_statement->setPlainText(ToQStringList(m_panel->QResult().GetSQL()).join(QLatin1Char('\n')));
    SetStatementOutOfDate(false);
}

void QueryPanelWindow::SetStatementOutOfDate(bool outOfDate)
{
    // Nothing built yet is nothing out of date.
    outOfDate = outOfDate && !m_statement->toPlainText().isEmpty();
    // Raised for every row of a query being read: only a change costs.
    if (outOfDate == m_statementOutOfDate)
        return;
    m_statementOutOfDate = outOfDate;
    m_statementState->setVisible(outOfDate);
    QPalette palette = m_statement->palette();
    // A stale statement is drawn in the disabled text colour.
    palette.setColor(QPalette::Text,
                     this->palette().color(outOfDate ? QPalette::Disabled : QPalette::Active,
                                           QPalette::Text));
    m_statement->setPalette(palette);
}

void QueryPanelWindow::ChooseStructure()
{
    // Unsaved changes are dealt with first; Cancel stops before the file dialog.
    if (!MaybeSave())
        return;
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open Structure"), QFileInfo(m_structureFile).path(), tr("Structures (*.dbs)"));
    if (!fileName.isEmpty())
        OpenStructure(fileName);
}

void QueryPanelWindow::ChooseQueryToLoad()
{
    if (!MaybeSave())
        return;
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Load Query"), QFileInfo(m_queryFile).path(), tr("Queries (*.qry)"));
    if (!fileName.isEmpty())
        LoadQuery(fileName);
}

bool QueryPanelWindow::SaveQueryAs()
{
    QFileDialog dialog(this, tr("Save Query"), m_queryFile, tr("Queries (*.qry)"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("qry"));
    // Cancelling returns false, so MaybeSave and closing stop.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString fileName = dialog.selectedFiles().constFirst();
    // False when saving failed, so the caller does not go on.
    return CatchErrors([&] { SaveQuery(fileName); });
}

bool QueryPanelWindow::MaybeSave()
{
    // The modified mark comes from the undo stack's clean state.
    if (!isWindowModified())
        return true;
    const QString name
        = m_queryFile.isEmpty() ? tr("The query") : QFileInfo(m_queryFile).fileName();
    const auto answer = QMessageBox::question(
        this, QString(), tr("%1 has unsaved changes. Save them?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    // Cancel, or closing the message box, keeps the query open.
    if (answer != QMessageBox::Save)
        return false;
    if (m_queryFile.isEmpty())
        return SaveQueryAs();
    return CatchErrors([this] { SaveQuery(m_queryFile); });
}

void QueryPanelWindow::closeEvent(QCloseEvent *event)
{
    // The window closes only once changes are saved or discarded.
    if (MaybeSave())
        event->accept();
    else
        event->ignore();
}

QString QueryPanelWindow::ResultFieldsCaption() const
{
    QStringList captions;
    const TRFieldList &fields = m_panel->QResult().RFields();
    for (int i = 0; i < fields.Count(); ++i)
        captions.append(ToQString(fields.Items(i)->Caption()));
    // With no result fields this shows "*"; the captions Name and City give "Name, City".
    return captions.isEmpty() ? QStringLiteral("*") : captions.join(QStringLiteral(", "));
}

void QueryPanelWindow::EditCustomValue(TDSField *field, QString *value)
{
    if (IsDateField(field)) {
        QDate start;
        // An existing value that parses sets the calendar's start date.
        if (const auto current = m_locale->ParseDateTime(ToStdString(*value)))
            start = QDate(current->Year, current->Month, current->Day);
        if (const auto picked = PickDate(this, start))
            *value = ToQString(m_locale->FormatDate(
                DateTimeValue{picked->year(), picked->month(), picked->day()}));
        return;
    }
    bool ok = false;
    // Fields other than dates get a text box titled with the field's display name.
    const QString typed = QInputDialog::getText(this, ToQString(field->DisplayName),
                                                tr("Value:"), QLineEdit::Normal, *value, &ok);
    if (ok)
        *value = typed;
}

void QueryPanelWindow::CaptionValue(TDSField *field, const QString &value, QString *caption)
{
    if (!IsDateField(field))
        return;
    // Only a date value that parses gets a long-date caption; the panel keeps its own caption
    // otherwise.
    if (const auto date = m_locale->ParseDateTime(ToStdString(value)))
        *caption = ToQString(m_locale->LongDate(*date));
}

void QueryPanelWindow::UpdateTitle()
{
    // The document, marked when unsaved; the platform adds the program's name.
    QString title = m_queryFile.isEmpty() ? tr("New query") : QFileInfo(m_queryFile).fileName();
    // Qt replaces [*] with a mark while windowModified is set.
    title += QStringLiteral("[*]");
    if (!m_structureFile.isEmpty())
        title += QStringLiteral(" (") + QFileInfo(m_structureFile).fileName() + QLatin1Char(')');
    setWindowTitle(title);
    // Shows the query's full path, or the structure's path when no query file is set.
    statusBar()->showMessage(m_queryFile.isEmpty() ? m_structureFile : m_queryFile);
}

} // namespace tessera
