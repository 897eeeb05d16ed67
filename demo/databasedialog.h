#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QRadioButton;

namespace tessera {

// Asks which database to make a structure from: an alias of the aliases
// file, a URL, or an SQLite file picked with a file dialog. It only names
// the database; opening it (and asking for a password, when the server
// wants one) is the caller's. It never asks for or holds a password.
class DatabaseDialog : public QDialog
{
    Q_OBJECT

public:
    // Offers the aliases of the aliases file; an aliases file that cannot be
    // read leaves the alias choice empty and says why.
    explicit DatabaseDialog(QWidget *parent = nullptr);

    // The database as ResolveDatabaseName reads it: the alias, the URL, or
    // "sqlite:" and the file; empty while nothing is given.
    QString DatabaseName() const;
    // Presets the choice: an alias of the list, a URL, or an SQLite file.
    void SetDatabaseName(const QString &name);
    // Opens the file dialog for an SQLite file.
    void BrowseSqliteFile();

private:
    void UpdateState();

    QRadioButton *m_rbAlias;
    QRadioButton *m_rbUrl;
    QRadioButton *m_rbFile;
    QComboBox *m_cbAlias;
    QLineEdit *m_edUrl;
    QLineEdit *m_edFile;
    QDialogButtonBox *m_buttons;
};

} // namespace tessera
