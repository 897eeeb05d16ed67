// The main window's structure and database: opening a structure file on a
// database, making one from a database, saving it, the structures opened
// last, and the password question.
#include "databasedialog.h"
#include "mainform.h"
#include "benchsettings.h"
#include "ui_mainform.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSettings>
#include <QUndoStack>
#include <tessera/busycursor.h>
#include <tessera/databaseconnections.h>
#include <tessera/errordisplay.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/structurefromdatabase.h>

namespace tessera {

namespace {

// Settings array of the structures opened last; each element stores the structure's absolute path
// under FileKey and the database it was opened on under DatabaseKey.
const QString RecentStructuresKey = QStringLiteral("RecentStructures");
const QString FileKey = QStringLiteral("File");
const QString DatabaseKey = QStringLiteral("Database");
// RememberStructure trims the list to this length by dropping entries from the end, so the oldest
// go first.
constexpr int MaxRecentStructures = 8;

// Pairs a structure file with the database it last ran on, so reopening it from the menu brings
// back that database.
struct RecentStructure
{
    QString File;
    QString Database;
};

// Returns the entries in stored order, which is newest first because RememberStructure prepends.
// The list is empty when nothing has been stored, since beginReadArray then gives a count of 0.
QList<RecentStructure> ReadRecentStructures()
{
    QSettings settings = BenchSettings();
    QList<RecentStructure> recent;
    const int count = settings.beginReadArray(RecentStructuresKey);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        recent.append(
            { settings.value(FileKey).toString(), settings.value(DatabaseKey).toString() });
    }
    settings.endArray();
    return recent;
}

} // namespace

// Places three actions and the recent submenu just before the edit item, so they appear above it
// in the order added. The submenu must exist before RebuildRecentStructuresMenu clears and fills
// it.
void TMainForm::SetUpStructureActions()
{
    QMenu *file = ui->mnFile;
    QAction *before = ui->miEditStructure;

    auto *open = new QAction(tr("&Open structure..."), this);
    open->setObjectName(QStringLiteral("miOpenStructure"));
    file->insertAction(before, open);
    connect(open, &QAction::triggered, this, &TMainForm::miOpenStructureClick);

    m_recentStructures = new QMenu(tr("Recent s&tructures"), file);
    m_recentStructures->setObjectName(QStringLiteral("mnRecentStructures"));
    file->insertMenu(before, m_recentStructures);

    auto *fromDatabase = new QAction(tr("&New structure from database..."), this);
    fromDatabase->setObjectName(QStringLiteral("miNewStructureFromDatabase"));
    file->insertAction(before, fromDatabase);
    connect(fromDatabase, &QAction::triggered, this, &TMainForm::miNewStructureFromDatabaseClick);

    auto *saveAs = new QAction(tr("Save structure &as..."), this);
    saveAs->setObjectName(QStringLiteral("miSaveStructureAs"));
    file->insertAction(before, saveAs);
    connect(saveAs, &QAction::triggered, this, &TMainForm::miSaveStructureAsClick);

    // Whenever a login is refused, the connections ask for a password through AskPassword; the
    // location argument is ignored.
    m_connections->SetPasswordProvider(
        [this](const QString &name, const DatabaseLocation &, const QString &message) {
            return AskPassword(name, message);
        });
    RebuildRecentStructuresMenu();
}

// Returns the typed text, or an empty string when the user cancels; either one goes back to the
// connections as the password.
QString TMainForm::AskPassword(const QString &databaseName, const QString &message)
{
    // The engine's own words, without the layer's "Cannot open database
    // LOCATION: " that would name the database a second time.
    QString reason = message;
    // The cut comes after the first ": ", so "Cannot open database main.db: bad password" leaves
    // "bad password". A message with another start, or with no ": ", is shown whole, since indexOf
    // then gives -1.
    if (const qsizetype colon = reason.indexOf(QLatin1String(": "));
        reason.startsWith(QLatin1String("Cannot open database ")) && colon > 0)
        reason = reason.mid(colon + 2);
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("PasswordDialog"));
    dialog.setWindowTitle(tr("Password"));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setLabelText(tr("%1 refused the login:\n%2\n\nPassword (used for this connection "
                           "only, never stored):")
                            .arg(databaseName, reason));
    // Long names and messages wrap instead of widening the dialog past the screen.
    if (auto *label = dialog.findChild<QLabel *>()) {
        label->setWordWrap(true);
        // Wrapping alone would let the label shrink; a floor of 60 average character widths keeps
        // each line a usable length.
        label->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

// Dereferences m_structure, so a structure must be loaded before this is called.
QString TMainForm::DatabaseName() const
{
    return QString::fromStdString(m_structure->DatabaseName());
}

// A structure file takes precedence over a database name; when both are given, the name is the
// database the file opens on. Each step runs in its own CatchErrors, so the query file is still
// opened after a failed structure step.
void TMainForm::Start(const QString &databaseName, const QString &structureFile,
                      const QString &queryFile)
{
    if (!structureFile.isEmpty())
        CatchErrors([&] { OpenStructure(structureFile, databaseName); });
    else if (!databaseName.isEmpty())
        CatchErrors([&] {
            // The notes list what generation left out; the box appears only when there are some.
            const QStringList notes = NewStructureFromDatabase(databaseName);
            if (!notes.isEmpty())
                QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
                                         tr("Left out of the structure:\n")
                                             + notes.join(QLatin1Char('\n')));
        });
    if (!queryFile.isEmpty())
        CatchErrors([&] { OpenQuery(queryFile); });
}

// Picks the database in this order: the given name, then the one remembered for this path, then
// the current structure's. Opening "a.dbs" with no name, where the recent list pairs it with
// "shop.db", opens it on shop.db.
void TMainForm::OpenStructure(const QString &fileName, const QString &databaseName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QString database = databaseName;
    if (database.isEmpty())
        database = RememberedDatabase(path);
    if (database.isEmpty())
        database = DatabaseName();
    // A name that leads nowhere is said now, not at the first build.
    ResolveDatabaseName(database);
    auto structure = std::make_unique<TOxDBStructure>();
    // encodeName turns the path into the file system's 8-bit encoding for the std::string API.
    structure->LoadFromFile(QFile::encodeName(fileName).toStdString());
    structure->SetDatabaseName(database.toStdString());
    // A throw from loading or from the panel skips RememberStructure, so only a structure that
    // loaded and was accepted reaches the recent list.
    ReplaceStructure(std::move(structure), path);
    RememberStructure(path, database);
}

// Builds the structure through m_connections with the busy cursor shown only while it is
// generated. The result has no file, so it is titled "new structure" and stays out of the recent
// list until saved.
QStringList TMainForm::NewStructureFromDatabase(const QString &databaseName)
{
    GeneratedStructure generated;
    {
        BusyCursor busy;
        generated = StructureFromDatabase(*m_connections, databaseName);
    }
    ReplaceStructure(std::move(generated.Structure), QString());
    return generated.Notes;
}

void TMainForm::SaveStructureAs(const QString &fileName)
{
    // The path, the flags and the recent list change only if SaveToFile returns without throwing.
    m_structure->SaveToFile(QFile::encodeName(fileName).toStdString());
    // Keeping the absolute path lets recent entries match the absolute paths OpenStructure
    // remembers.
    m_structureFile = QFileInfo(fileName).absoluteFilePath();
    m_sampleStructure = false;
    m_structureUnsaved = false;
    RememberStructure(m_structureFile, DatabaseName());
    UpdateTitle();
}

void TMainForm::ReplaceStructure(std::unique_ptr<TOxDBStructure> structure, const QString &fileName)
{
    TOxQueryPanel *panel = ui->OxQueryPanel1;
    {
        // m_loading stays true only while the panel switches structures and is restored on exit,
        // even when SetDbStruct throws.
        QScopedValueRollback<bool> loading(m_loading, true);
        // Fails with nothing changed; the old structure goes only once the
        // panel has let go of it.
        panel->SetDbStruct(structure.get());
    }
    // The old structure is destroyed here, after the panel has switched to the new one.
    m_structure = std::move(structure);
    // An empty name marks a structure that no file holds yet.
    m_structureFile = fileName;
    m_sampleStructure = false;
    m_structureUnsaved = false;
    StartNewQuery();
    // Its steps would bring back queries of the structure that is gone.
    panel->UndoStack()->clear();
    UpdateTitle();
}

void TMainForm::miOpenStructureClick()
{
    // Both the query and the structure get a chance to be saved first; Cancel on either stops the
    // open.
    if (!MaybeSave() || !MaybeSaveStructure())
        return;
    QFileDialog dialog(this, tr("Open Structure"), QFileInfo(m_structureFile).path());
    dialog.setObjectName(QStringLiteral("OpenStructureDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Database structure (*.dbs)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    // No database is passed, so OpenStructure uses the remembered one or the current one.
    CatchErrors([&] { OpenStructure(fileName); });
}

void TMainForm::miNewStructureFromDatabaseClick()
{
    if (!MaybeSave() || !MaybeSaveStructure())
        return;
    DatabaseDialog dialog(this);
    // Fills in the current database, compared without regard to case, unless it is the demo
    // database.
    if (DatabaseName().compare(DemoDatabaseName, Qt::CaseInsensitive) != 0)
        dialog.SetDatabaseName(DatabaseName());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString database = dialog.DatabaseName();
    CatchErrors([&] {
        const QStringList notes = NewStructureFromDatabase(database);
        if (!notes.isEmpty())
            QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
                                     tr("Left out of the structure:\n")
                                         + notes.join(QLatin1Char('\n')));
    });
}

void TMainForm::miSaveStructureAsClick()
{
    SaveStructureWithDialog();
}

// Returns true only when a file was chosen and written. The dialog starts on the current file, and
// a bare name gets the .dbs suffix.
bool TMainForm::SaveStructureWithDialog()
{
    QFileDialog dialog(this, tr("Save Database Structure"), m_structureFile);
    dialog.setObjectName(QStringLiteral("SaveStructureDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Database structure (*.dbs)"));
    dialog.setDefaultSuffix(QStringLiteral("dbs"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString fileName = dialog.selectedFiles().constFirst();
    return CatchErrors([&] { SaveStructureAs(fileName); });
}

// True means the caller may go on. Discard gives true, Cancel or closing the box gives false, and
// Save gives the result of the save.
bool TMainForm::MaybeSaveStructure()
{
    if (!m_structureUnsaved)
        return true;
    const QString name
        = m_structureFile.isEmpty() ? tr("The structure") : QFileInfo(m_structureFile).fileName();
    const auto answer = QMessageBox::question(
        this, QGuiApplication::applicationDisplayName(),
        tr("%1 has edits that no structure file holds; they are lost unless saved. Save them?")
            .arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // A structure without a file is named through the save dialog, and cancelling that dialog also
    // returns false.
    if (m_structureFile.isEmpty())
        return SaveStructureWithDialog();
    return CatchErrors([this] { SaveStructureAs(m_structureFile); });
}

// File paths only, newest first.
QStringList TMainForm::RecentStructures() const
{
    QStringList files;
    for (const RecentStructure &entry : ReadRecentStructures())
        files.append(entry.File);
    return files;
}

// Exact, case-sensitive comparison of absolute paths; an empty result means no entry matches.
QString TMainForm::RememberedDatabase(const QString &structureFile) const
{
    const QString path = QFileInfo(structureFile).absoluteFilePath();
    for (const RecentStructure &entry : ReadRecentStructures())
        if (entry.File == path)
            return entry.Database;
    return {};
}

// Moves the file to the front: any entry with the same path is removed, then the pair is
// prepended. With eight entries already stored, saving a ninth file drops the oldest.
void TMainForm::RememberStructure(const QString &fileName, const QString &databaseName)
{
    QList<RecentStructure> recent = ReadRecentStructures();
    recent.removeIf([&fileName](const RecentStructure &entry) { return entry.File == fileName; });
    recent.prepend({ fileName, databaseName });
    while (recent.size() > MaxRecentStructures)
        recent.removeLast();
    QSettings settings = BenchSettings();
    // The whole array is rewritten, so its stored size always matches the trimmed list.
    settings.beginWriteArray(RecentStructuresKey, int(recent.size()));
    for (int i = 0; i < recent.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(FileKey, recent.at(i).File);
        settings.setValue(DatabaseKey, recent.at(i).Database);
    }
    settings.endArray();
    RebuildRecentStructuresMenu();
}

void TMainForm::RebuildRecentStructuresMenu()
{
    m_recentStructures->clear();
    const QList<RecentStructure> recent = ReadRecentStructures();
    for (int i = 0; i < recent.size(); ++i) {
        // The entry is copied and captured by value, so the action keeps its path and database
        // after this loop ends.
        const RecentStructure entry = recent.at(i);
        QAction *action = m_recentStructures->addAction(
            tr("&%1 %2 on %3").arg(i + 1).arg(QFileInfo(entry.File).fileName(), entry.Database));
        action->setToolTip(entry.File);
        action->setStatusTip(entry.File);
        connect(action, &QAction::triggered, this, [this, entry] {
            // Opens on the database paired with the entry, not on the current one.
            if (MaybeSave() && MaybeSaveStructure())
                CatchErrors([&] { OpenStructure(entry.File, entry.Database); });
        });
    }
    // With no entries the submenu is shown disabled rather than empty.
    m_recentStructures->setEnabled(!recent.isEmpty());
}

QString TMainForm::StructureTitle() const
{
    // The sample structure wins over the file name, and an unnamed structure is shown as new.
    QString name = m_sampleStructure ? tr("sample structure")
        : m_structureFile.isEmpty()  ? tr("new structure")
                                     : QFileInfo(m_structureFile).fileName();
    // A trailing asterisk marks edits that no file holds.
    return m_structureUnsaved ? name + QLatin1Char('*') : name;
}

QString TMainForm::DatabaseTitle() const
{
    // A file by its name; an alias or a URL as given (no URL holds a password).
    const QString name = DatabaseName();
    // Only URL-like names without "://" are treated as files: "sqlite:/data/shop.db" drops its
    // 7-character prefix and shows "shop.db". Names containing "://" are shown unchanged.
    if (LooksLikeDatabaseUrl(name) && !name.contains(QLatin1String("://"))) {
        const QString path
            = name.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? name.mid(7) : name;
        return QFileInfo(path).fileName();
    }
    return name;
}

} // namespace tessera
