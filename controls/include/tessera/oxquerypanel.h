#pragma once

#include <tessera/filterbtn.h>

#include <tessera/dsfield.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>

#include <QScrollArea>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QUndoStack;

namespace tessera {

class TOxQueryPanelPrivate;
class TQueryResult;

/// The query panel: the condition tree of a query model shown one row per
/// line in a scroll area, the header row first, each row a numbered button
/// followed by words that the user picks from drop-down labels. The row
/// buttons open the panel's menus that add brackets and conditions and delete
/// rows.
///
/// The panel owns its model, or is bound to one the application owns. A bound
/// model may be shown by several panels at once, each keeping its own row
/// widgets; when it is destroyed before the panel, the panel lets go of it and
/// goes on with an empty model of its own (default titles, options and
/// spacings, no structure). The structure is not owned either: the model lets
/// go of a structure that is destroyed while assigned (see QueryModel).
///
/// All data effects live in the model; the panel forwards the user's choices to
/// it and follows it, so a query changed through the model shows at once. An
/// error of a user's action is not thrown out of Qt's event handling: it goes to
/// the application's error display (errordisplay.h) and the panel carries on.
/// Calls made by the application throw as the model does.
///
/// Events with in-out parameters are signals that pass a pointer to the value
/// the handler may change; connect them directly (the default within one
/// thread), since the pointer is valid only while the signal is emitted. A
/// handler counts as assigned while a slot is connected.
///
/// Only the controls of shown rows near the visible area are shown widgets;
/// the others wait hidden at their place until the user scrolls to them. Qt
/// spends time on every shown sibling whenever one of them moves or repaints,
/// which would make a long query slow in the square of its length.
///
/// From the keyboard: Tab and Shift+Tab go through the header's button and
/// link word, then each row's button and drop-down labels in reading order;
/// Space or Enter open what a click opens; Up and Down move to the same kind
/// of control on the row above or below; Insert adds a condition on the line
/// after the focused row, Delete (on a row's button or any of its words)
/// deletes the row, and on the header, which cannot go, beeps. After a
/// command the focus goes to the new row's first word, or after a deletion
/// to the row now on that line (or the one above).
///
/// Every change the user makes through the panel (rows added and deleted,
/// fields, operations, values and link words picked, result fields edited in
/// EditResultFields, queries read through LoadFromStrings / LoadFromFile) is
/// kept on UndoStack, which Ctrl+Z and Ctrl+Shift+Z (and the platform's
/// keys) undo and redo while the panel has the focus; an application may
/// show the stack's actions in its menus. A change of the tree or of the
/// result fields made on the model directly empties the stack, and so does a
/// replacement of the structure's content (TOxDBStructure::ReadStruct), which
/// the panel follows by showing the kept query on the new content.
///
/// A build that fails on a condition's value (EConditionValueError) marks
/// that value's label, scrolled into view, until the value changes.
///
/// Not supported: dragging rows; several threads; models and structures
/// destroyed from inside one of the panel's own signals.
class TOxQueryPanel : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(tessera::TOxDBStructure *DbStruct READ DbStruct WRITE SetDbStruct STORED false)
    Q_PROPERTY(QString MainTableName READ MainTableName WRITE SetMainTableName)
    Q_PROPERTY(QStringList Description READ Description WRITE SetDescription)
    Q_PROPERTY(QStringList Titles READ Titles WRITE SetTitles)
    Q_PROPERTY(bool SaveTitles READ SaveTitles WRITE SetSaveTitles)
    Q_PROPERTY(int RowSpace READ RowSpace WRITE SetRowSpace)
    Q_PROPERTY(int TabSpace READ TabSpace WRITE SetTabSpace)
    Q_PROPERTY(int ElemSpace READ ElemSpace WRITE SetElemSpace)
    Q_PROPERTY(int HeaderLeft READ HeaderLeft WRITE SetHeaderLeft)
    Q_PROPERTY(int HeaderTop READ HeaderTop WRITE SetHeaderTop)
    Q_PROPERTY(TQPOptionFlags Options READ OptionFlags WRITE SetOptionFlags STORED true)
    // The result field list in its stored text form.
    Q_PROPERTY(QStringList RFields READ RFields WRITE SetRFields)
    Q_PROPERTY(bool Active READ Active WRITE SetActive STORED false)

public:
    /// The options as a Qt flag set, so that they are stored by name.
    enum TQPOptionFlag {
        poFlatButtons = 1 << tessera::poFlatButtons,
        poRoundButtons = 1 << tessera::poRoundButtons,
        poNonEmptyBrackets = 1 << tessera::poNonEmptyBrackets,
        poNewJoinsStyle = 1 << tessera::poNewJoinsStyle,
        poAsciiRFields = 1 << tessera::poAsciiRFields,
    };
    /// A set of TQPOptionFlag values.
    Q_DECLARE_FLAGS(TQPOptionFlags, TQPOptionFlag)
    Q_FLAG(TQPOptionFlags)

    /// A panel with a model of its own, reading dates in the user's locale.
    explicit TOxQueryPanel(QWidget *parent = nullptr);
    /// A panel showing the given model (not owned; see the class comment for
    /// what happens when it goes first).
    explicit TOxQueryPanel(QueryModel &model, QWidget *parent = nullptr);
    ~TOxQueryPanel() override;

    /// The model shown: the panel's own or the one it is bound to.
    QueryModel &Model();
    /// The model shown, read-only.
    const QueryModel &Model() const;

    /// The structure of the model; not owned.
    TOxDBStructure *DbStruct() const;
    /// A new, empty root for the structure (QueryModel::SetDbStruct); throws
    /// as that does, leaving the panel on its old structure.
    void SetDbStruct(TOxDBStructure *structure);
    /// The name of the table the query starts from.
    QString MainTableName() const;
    /// Sets the name and looks MainTable up in the structure (ignoring ASCII
    /// letter case); a name that matches no table fails only when building.
    void SetMainTableName(const QString &name);
    /// The structure's table named by MainTableName, or null; not owned.
    TDSTable *MainTable() const;
    /// The result fields, tables and statement of the model.
    TQueryResult &QResult();
    /// The query result, read-only.
    const TQueryResult &QResult() const;
    /// Free text stored with the query.
    QStringList Description() const;
    /// Sets Description.
    void SetDescription(const QStringList &lines);
    /// The twenty words the panel, its rows and the result fields editor show,
    /// in TitleIndex order.
    QStringList Titles() const;
    /// The titles a panel with a model of its own starts with: the model's
    /// default titles in the language installed (InstallTranslations()).
    static QStringList TranslatedDefaultTitles();
    /// Copies entries 0 to 19; EListError at the first missing entry.
    void SetTitles(const QStringList &titles);
    /// Whether query texts carry the titles (QueryModel::SaveTitles).
    bool SaveTitles() const;
    /// Sets SaveTitles.
    void SetSaveTitles(bool saveTitles);
    /// Extra vertical pixels between two lines. Layout values are used the
    /// next time a row is arranged.
    int RowSpace() const;
    /// Sets RowSpace.
    void SetRowSpace(int value);
    /// Indent in pixels per nesting level.
    int TabSpace() const;
    /// Sets TabSpace.
    void SetTabSpace(int value);
    /// Horizontal gap in pixels between a row's controls.
    int ElemSpace() const;
    /// Sets ElemSpace.
    void SetElemSpace(int value);
    /// Left edge in pixels of the header row.
    int HeaderLeft() const;
    /// Sets HeaderLeft.
    void SetHeaderLeft(int value);
    /// Top edge in pixels of the header row; the other rows do not move with it.
    int HeaderTop() const;
    /// Sets HeaderTop.
    void SetHeaderTop(int value);
    /// The model's options.
    TQPOptions Options() const;
    /// Sets the options; each is read when next used (the button looks when
    /// a row's controls are made, the others when adding, deleting or building).
    void SetOptions(TQPOptions options);
    /// Options as a Qt flag set, for the stored property.
    TQPOptionFlags OptionFlags() const;
    /// Sets Options from a Qt flag set.
    void SetOptionFlags(TQPOptionFlags flags);
    /// The result field list in its stored text form; lines set before a
    /// structure arrived are returned as they were set.
    QStringList RFields() const;
    /// Read at once with a structure (throws as the result field list does),
    /// otherwise kept until one is assigned.
    void SetRFields(const QStringList &lines);

    /// Whether the condition tree is shown and counts in BuildQuery.
    bool Active() const;
    /// Shows (true) or hides the header and every row; OnActive follows every
    /// change. Exception "Invalid filter title" when Titles[0] has no "@".
    void SetActive(bool active);

    /// The header row; null until a structure was first assigned. Owned by
    /// the model.
    TFilterBracket *RootBracket();
    /// The same, read-only.
    const TFilterBracket *RootBracket() const;
    /// Version of the last query text read.
    double Version() const;
    /// Empties the list and adds the four link words (Titles 2 to 5).
    void GetLinkWords(QStringList &words) const;

    /// Fills QResult; QResult().GetSQL() then gives the statement, with the
    /// condition values written in it (ValueForm::Literals) or as
    /// placeholders with their values in QResult().Parameters
    /// (QueryModel::BuildQuery); after the latter, QResult().GetShownSQL()
    /// gives the same statement with the values written in, so one build
    /// serves both the run and the text people read. Throws the build's
    /// errors ("Main table must be set", ...); a value that cannot be used is
    /// marked on its label as well, in either form.
    void BuildQuery(ValueForm form = ValueForm::Literals);
    /// Replaces lines with the query text (QueryModel::SaveToStrings).
    void SaveToStrings(StringList &lines) const;
    /// All or nothing: a text that fails to read throws and leaves the query
    /// as it was (QueryModel::LoadFromStrings). A query read
    /// through the panel can be undone.
    void LoadFromStrings(const StringList &lines);
    /// File names in Qt's form; the file is written through a temporary file.
    void SaveToFile(const QString &fileName) const;
    /// Reads a query file (QueryModel::LoadFromFile); file name in Qt's form.
    void LoadFromFile(const QString &fileName);

    /// Opens the result fields editor on the panel's result fields and returns
    /// when the user closes it; every change is made at once (OnChange follows
    /// each), and the whole run is one step on UndoStack. Exception
    /// "property DbStruct must be specified" without a structure.
    void EditResultFields();

    /// Line management of the model (see QueryModel::ShowRows).
    void ShowRows();
    /// See QueryModel::HideRows.
    void HideRows();
    /// See QueryModel::ReindexRows.
    void ReindexRows();
    /// See QueryModel::RenumberRows.
    void RenumberRows(TFilterBracket &bracket, int n);

    /// Pixel width of the text in the panel's font.
    int TextWidth(const QString &text) const;
    /// Pixel height of a line in the panel's font, whatever the text.
    int TextHeight(const QString &text) const;

    /// The menu that the header's button opens; owned by the panel.
    QMenu *HeaderMenu() const;
    /// The menu that every other row's button opens; owned by the panel.
    QMenu *RowMenu() const;
    /// The row button whose menu was opened last; null once its row is gone.
    TFilterBtn *CurrentButton() const;

    /// Runs the command of the menu item (its data is a
    /// QueryModel::RowCommand) on CurrentButton's row. Throws as the
    /// command does; the menus' own triggers show the error instead.
    void MenuItemClick(QAction *item);
    /// The header's link word was picked: its tail word moves to follow it and
    /// the root's LinkType becomes the picked index.
    void HeaderLinkChanged();

    /// The changes made through the panel, to undo and redo; owned by the panel.
    QUndoStack *UndoStack() const;

protected:
    /// Undo and redo keys in the panel are the panel's, whatever window
    /// shortcut has the same keys.
    bool event(QEvent *event) override;
    /// Up, Down, Insert, Delete and the undo and redo keys on the rows.
    void keyPressEvent(QKeyEvent *event) override;
    /// Tab and Shift+Tab go through the rows' controls in reading order.
    bool focusNextPrevChild(bool next) override;
    /// Tabbed into, the first (or last) control of the rows takes the focus.
    void focusInEvent(QFocusEvent *event) override;
    /// Scrolls, and shows the controls of rows that come near the visible area.
    void scrollContentsBy(int dx, int dy) override;
    /// Resizes, and shows the controls of rows that come near the visible area.
    void resizeEvent(QResizeEvent *event) override;
    /// Watches the edit boxes of the rows' drop-down labels: an open box that
    /// widens while the user types is taken into the scroll range.
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    /// After every change of Active.
    void OnActive(tessera::TOxQueryPanel *sender);
    /// After every change of the query shown: rows added or deleted, a field,
    /// operation, value or link word changed, a result field added, removed,
    /// moved or changed, the main table, description or structure changed, a
    /// query read. Raised while the
    /// model reports, once per change: the handler must not change the query.
    void OnChange(tessera::TOxQueryPanel *sender);
    /// A value of a condition whose field uses the custom editor is to be
    /// edited: *AValue comes in as the current value; what the handler leaves
    /// in it becomes the new value. The handler may delete the row or load
    /// another query; an exception it throws goes to the error display.
    void OnCustomEdit(tessera::TDSField *CurField, QString *AValue);
    /// A value label is about to show AValue: *NewCaption comes in as the
    /// caption the label would show; what the handler leaves in it is shown.
    /// The value itself does not change. The handler must not change the query.
    void OnChangeValue(tessera::TDSField *Field, const QString &AValue, QString *NewCaption);

private:
    friend class TOxQueryPanelPrivate;
    std::unique_ptr<TOxQueryPanelPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TOxQueryPanel::TQPOptionFlags)

} // namespace tessera
