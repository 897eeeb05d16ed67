/*
 * Builds a dialog with three radio-button rows (alias list, URL field, SQLite file field with a
 * browse button) and turns the checked row into one database name. Editing or picking in a row
 * checks its button. Every toggle or text change calls UpdateState, which enables OK only while
 * DatabaseName is non-empty. SetDatabaseName works the other way, routing a name to the matching
 * row, and BrowseSqliteFile fills the file row from a file dialog.
 */
#include "databasedialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tessera/databaselocation.h>
#include <tessera/errordisplay.h>
#include <tessera/translations.h>

namespace tessera {

DatabaseDialog::DatabaseDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabaseDialog"));
    setWindowTitle(tr("New structure from database"));

    auto *intro = new QLabel(
        tr("Tessera Bench reads the tables and views of the database and makes a structure "
           "that offers them all. Which database?"),
        this);
    intro->setWordWrap(true);

    m_rbAlias = new QRadioButton(tr("&Alias:"), this);
    m_rbAlias->setObjectName(QStringLiteral("rbAlias"));
    m_cbAlias = new QComboBox(this);
    m_cbAlias->setObjectName(QStringLiteral("cbAlias"));
    QString aliasNote;
    // Reading the aliases may throw; the message is shown under the list instead of failing the
    // constructor, and the list stays empty.
    try {
        m_cbAlias->addItems(DatabaseAliases());
    } catch (const std::exception &error) {
        aliasNote = TranslatedMessage(QString::fromUtf8(error.what()));
    }
    // An empty note means the read succeeded; with no aliases the note points at the file where
    // they are defined. The label is hidden whenever the note is empty.
    if (aliasNote.isEmpty() && m_cbAlias->count() == 0)
        aliasNote = tr("No aliases yet: they are defined in %1.").arg(AliasesFilePath());
    auto *lbAliasNote = new QLabel(aliasNote, this);
    lbAliasNote->setObjectName(QStringLiteral("lbAliasNote"));
    lbAliasNote->setWordWrap(true);
    lbAliasNote->setForegroundRole(QPalette::PlaceholderText);
    lbAliasNote->setVisible(!aliasNote.isEmpty());

    m_rbUrl = new QRadioButton(tr("&URL:"), this);
    m_rbUrl->setObjectName(QStringLiteral("rbUrl"));
    m_edUrl = new QLineEdit(this);
    m_edUrl->setObjectName(QStringLiteral("edUrl"));
    m_edUrl->setPlaceholderText(QStringLiteral("postgresql://user@host:port/dbname"));
    m_edUrl->setToolTip(tr("postgresql://user@host:port/dbname, mariadb://user@host:port/dbname "
                           "or sqlite:PATH. No password here: the server asks for one when it "
                           "needs it."));

    m_rbFile = new QRadioButton(tr("SQLite &file:"), this);
    m_rbFile->setObjectName(QStringLiteral("rbFile"));
    m_edFile = new QLineEdit(this);
    m_edFile->setObjectName(QStringLiteral("edFile"));
    auto *pbBrowse = new QPushButton(tr("&Browse..."), this);
    pbBrowse->setObjectName(QStringLiteral("pbBrowse"));

    auto *grid = new QGridLayout;
    grid->addWidget(m_rbAlias, 0, 0);
    grid->addWidget(m_cbAlias, 0, 1, 1, 2);
    grid->addWidget(lbAliasNote, 1, 1, 1, 2);
    grid->addWidget(m_rbUrl, 2, 0);
    grid->addWidget(m_edUrl, 2, 1, 1, 2);
    grid->addWidget(m_rbFile, 3, 0);
    grid->addWidget(m_edFile, 3, 1);
    grid->addWidget(pbBrowse, 3, 2);
    grid->setColumnStretch(1, 1);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("&Make Structure"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(m_buttons);

    // Typing or picking in a row chooses that row.
    connect(m_cbAlias, &QComboBox::activated, m_rbAlias, [this] { m_rbAlias->setChecked(true); });
    // textEdited fires only on typing, not on setText, so SetDatabaseName and BrowseSqliteFile
    // check the button themselves.
    connect(m_edUrl, &QLineEdit::textEdited, m_rbUrl, [this] { m_rbUrl->setChecked(true); });
    connect(m_edFile, &QLineEdit::textEdited, m_rbFile, [this] { m_rbFile->setChecked(true); });
    for (QRadioButton *button : { m_rbAlias, m_rbUrl, m_rbFile })
        connect(button, &QRadioButton::toggled, this, &DatabaseDialog::UpdateState);
    // textChanged covers both typing and setText, so the OK button follows presets and browsed
    // files too.
    connect(m_edUrl, &QLineEdit::textChanged, this, &DatabaseDialog::UpdateState);
    connect(m_edFile, &QLineEdit::textChanged, this, &DatabaseDialog::UpdateState);
    connect(pbBrowse, &QPushButton::clicked, this, &DatabaseDialog::BrowseSqliteFile);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    (m_cbAlias->count() > 0 ? m_rbAlias : m_rbUrl)->setChecked(true);
    // With no aliases the alias row cannot be chosen, and the URL row was checked just before.
    m_rbAlias->setEnabled(m_cbAlias->count() > 0);
    m_cbAlias->setEnabled(m_cbAlias->count() > 0);
    UpdateState();
    // Width in units of the font's average character, so it scales with the font.
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
}

QString DatabaseDialog::DatabaseName() const
{
    if (m_rbAlias->isChecked())
        return m_cbAlias->currentText();
    if (m_rbUrl->isChecked())
        return m_edUrl->text().trimmed();
    // The file row: a path is prefixed, so "/tmp/a.db" becomes "sqlite:/tmp/a.db"; an empty or
    // blank field gives an empty name, which keeps OK disabled.
    const QString file = m_edFile->text().trimmed();
    // Any extension: a file named as such is read as a URL only with these.
    return file.isEmpty() ? QString() : QStringLiteral("sqlite:") + file;
}

void DatabaseDialog::SetDatabaseName(const QString &name)
{
    // Matches a list entry ignoring case; an alias wins over the other forms even if the name also
    // looks like a URL.
    if (const int alias = m_cbAlias->findText(name, Qt::MatchFixedString); alias >= 0) {
        m_cbAlias->setCurrentIndex(alias);
        m_rbAlias->setChecked(true);
    } else if (name.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        m_edFile->setText(name.mid(7));
        m_rbFile->setChecked(true);
    } else {
        m_edUrl->setText(name);
        m_rbUrl->setChecked(true);
    }
}

void DatabaseDialog::BrowseSqliteFile()
{
    // Starts in the folder of the path already typed in the file row.
    QFileDialog dialog(this, tr("SQLite Database File"), QFileInfo(m_edFile->text()).path());
    dialog.setObjectName(QStringLiteral("SqliteFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        { tr("SQLite databases (*.db *.sqlite *.sqlite3)"), tr("All files (*)") });
    // Cancel, or an accept with nothing selected, leaves the file row as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_edFile->setText(dialog.selectedFiles().constFirst());
    m_rbFile->setChecked(true);
}

void DatabaseDialog::UpdateState()
{
    // The single gate for OK, called on every toggle and text change.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!DatabaseName().isEmpty());
}

} // namespace tessera
