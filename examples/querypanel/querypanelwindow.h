#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;

namespace tessera {

class QtLocaleServices;
class TDropDownLabel;
class TDSField;
class TOxDBStructure;
class TOxQueryPanel;

// One window: the query panel over a structure with its result fields
// above it (a click opens their editor), a button that builds the statement
// and a text box that shows it, and commands to open a structure and to load
// and save query files. Unsaved changes are asked about before they go.
class QueryPanelWindow : public QMainWindow
{
    Q_OBJECT

public:
    QueryPanelWindow();
    ~QueryPanelWindow() override;

    // Failures throw tessera::Exception; the window keeps what it had.
    void OpenStructure(const QString &fileName);
    void LoadQuery(const QString &fileName);
    void SaveQuery(const QString &fileName);
    void BuildQuery();

    TOxQueryPanel *Panel() const { return m_panel; }
    // The captions of the result fields joined by ", ", or "*" for none.
    QString ResultFieldsCaption() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Asks whether to save unsaved changes; false when the user cancels or
    // saving fails, so that nothing is lost.
    bool MaybeSave();
    bool SaveQueryAs();
    void ChooseStructure();
    void ChooseQueryToLoad();
    // The panel's events: date fields are edited in a calendar and shown as
    // long dates; other custom fields get a plain text prompt.
    void EditCustomValue(TDSField *field, QString *value);
    void CaptionValue(TDSField *field, const QString &value, QString *caption);
    void UpdateTitle();
    // The statement shown no longer matches the query: a line above it says
    // so and the text is grayed until the next build.
    void SetStatementOutOfDate(bool outOfDate);

    std::unique_ptr<TOxDBStructure> m_structure;
    std::shared_ptr<QtLocaleServices> m_locale;
    TOxQueryPanel *m_panel = nullptr;     // Child of the window.
    TDropDownLabel *m_resultFields = nullptr; // Child of the window.
    QPlainTextEdit *m_statement = nullptr; // Child of the window.
    QLabel *m_statementState = nullptr; // Child of the window.
    QAction *m_activeAction = nullptr;
    QString m_structureFile;
    QString m_queryFile;
    bool m_statementOutOfDate = false;
};

} // namespace tessera
