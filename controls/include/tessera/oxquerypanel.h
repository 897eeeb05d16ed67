#pragma once

#include <tessera/filterbtn.h>

#include <tessera/dsfield.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerymodel.h>
#include <tessera/queryobserver.h>

#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;

namespace tessera {

class TFilterRowControls;
class TQueryResult;

// The query panel: the condition tree of a query model shown one row per
// line in a scroll area, the header row first, each row a numbered button
// followed by words that the user picks from drop-down labels. The row
// buttons open the panel's menus that add brackets and conditions and delete
// rows.
//
// The panel owns its model, or is bound to one the application owns (which
// must then outlive the panel; only one panel may show a model at a time,
// since the rows keep their controls). All data
// effects live in the model; the panel forwards the user's choices to it and
// follows it, so a query changed through the model shows at once.
//
// Events with in-out parameters are signals that pass a pointer to the value
// the handler may change; connect them directly (the default within one
// thread), since the pointer is valid only while the signal is emitted. A
// handler counts as assigned while a slot is connected.
//
// Only the controls of shown rows near the visible area are shown widgets;
// the others wait hidden at their place until the user scrolls to them. Qt
// spends time on every shown sibling whenever one of them moves or repaints,
// which would make a long query slow in the square of its length.
//
// Not supported: dragging rows; several threads.
class TOxQueryPanel : public QScrollArea, private QueryObserver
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
    // The options as a Qt flag set, so that they are stored by name.
    enum TQPOptionFlag {
        poFlatButtons = 1 << tessera::poFlatButtons,
        poRoundButtons = 1 << tessera::poRoundButtons,
        poNonEmptyBrackets = 1 << tessera::poNonEmptyBrackets,
        poNewJoinsStyle = 1 << tessera::poNewJoinsStyle,
        poAsciiRFields = 1 << tessera::poAsciiRFields,
    };
    Q_DECLARE_FLAGS(TQPOptionFlags, TQPOptionFlag)
    Q_FLAG(TQPOptionFlags)

    // Menu command numbers, kept as the data of the menu items.
    enum TMenuCommand { mcAddBracket = 1, mcAddCondition = 2, mcDeleteRow = 3 };

    // A panel with a model of its own, reading dates in the user's locale.
    explicit TOxQueryPanel(QWidget *parent = nullptr);
    // A panel showing the given model (not owned).
    explicit TOxQueryPanel(TOxQueryModel &model, QWidget *parent = nullptr);
    ~TOxQueryPanel() override;

    TOxQueryModel &Model() const { return *m_model; }

    TOxDBStructure *DbStruct() const { return m_model->DbStruct(); }
    // A new, empty root for the structure. The structure is not a QObject and
    // cannot tell the panel that it goes away: set null before destroying it.
    void SetDbStruct(TOxDBStructure *structure);
    QString MainTableName() const;
    void SetMainTableName(const QString &name);
    TDSTable *MainTable() const { return m_model->MainTable(); }
    TQueryResult &QResult() const { return m_model->QResult(); }
    QStringList Description() const;
    void SetDescription(const QStringList &lines);
    QStringList Titles() const;
    // Copies entries 0 to 19; EListError at the first missing entry.
    void SetTitles(const QStringList &titles);
    bool SaveTitles() const { return m_model->SaveTitles; }
    void SetSaveTitles(bool saveTitles) { m_model->SaveTitles = saveTitles; }
    int RowSpace() const { return m_model->RowSpace; }
    void SetRowSpace(int value) { m_model->RowSpace = value; }
    int TabSpace() const { return m_model->TabSpace; }
    void SetTabSpace(int value) { m_model->TabSpace = value; }
    int ElemSpace() const { return m_model->ElemSpace; }
    void SetElemSpace(int value) { m_model->ElemSpace = value; }
    int HeaderLeft() const { return m_model->HeaderLeft; }
    void SetHeaderLeft(int value) { m_model->HeaderLeft = value; }
    int HeaderTop() const { return m_model->HeaderTop; }
    void SetHeaderTop(int value) { m_model->HeaderTop = value; }
    TQPOptions Options() const { return m_model->Options; }
    void SetOptions(TQPOptions options) { m_model->Options = options; }
    TQPOptionFlags OptionFlags() const;
    void SetOptionFlags(TQPOptionFlags flags);
    QStringList RFields() const;
    void SetRFields(const QStringList &lines);

    bool Active() const { return m_model->Active(); }
    // Shows (true) or hides the header and every row; OnActive follows every
    // change. Exception "Invalid filter title" when Titles[0] has no "@".
    void SetActive(bool active);

    TFilterBracket *RootBracket() const { return m_model->RootBracket(); }
    double Version() const { return m_model->Version(); }
    void GetLinkWords(QStringList &words) const;

    void BuildQuery() { m_model->BuildQuery(); }
    void SaveToStrings(StringList &lines) const { m_model->SaveToStrings(lines); }
    void LoadFromStrings(const StringList &lines);
    void SaveToFile(const QString &fileName) const;
    void LoadFromFile(const QString &fileName);

    void ShowRows();
    void HideRows();
    void ReindexRows();
    void RenumberRows(TFilterBracket &bracket, int n);

    // Pixel size of the text in the panel's font.
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;

    // The controls of a row of this panel's tree.
    TFilterRowControls *Controls(const TFilterRow &row) const;
    // Where the row controls live: the scrolled content.
    QWidget *Content() const { return m_content; }

    QMenu *HeaderMenu() const { return m_headerMenu; }
    QMenu *RowMenu() const { return m_rowMenu; }
    // The row button whose menu was opened last; null once its row is gone.
    TFilterBtn *CurrentButton() const { return m_currentButton; }

    // A click on a row button: the header's opens HeaderMenu, every other
    // RowMenu, at the button's bottom-left corner. Does not wait for a pick.
    void OpenMenu(TFilterBtn *button);
    // Runs the command of the menu item on CurrentButton's row.
    void MenuItemClick(QAction *item);
    // The header's link word was picked.
    void HeaderLinkChanged();

    // Raise the events on behalf of the rows. CustomEdit returns false, leaving
    // the value alone, when no handler is connected.
    bool CustomEdit(TDSField *field, QString &value);
    void ChangeValue(TDSField *field, const QString &value, QString &caption);
    // A row was placed; the scroll range grows to take it in.
    void RowPlaced(const QRect &bounds);
    // Whether content between the two heights is near enough to the visible
    // area for its controls to exist as shown widgets.
    bool IsInView(int top, int bottom) const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    // Watches the edit boxes of the rows' drop-down labels: an open box that
    // widens while the user types is taken into the scroll range.
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // After every change of Active.
    void OnActive(tessera::TOxQueryPanel *sender);
    // A value of a condition whose field uses the custom editor is to be
    // edited: *AValue comes in as the current value; what the handler leaves
    // in it becomes the new value.
    void OnCustomEdit(tessera::TDSField *CurField, QString *AValue);
    // A value label is about to show AValue: *NewCaption comes in as the
    // caption the label would show; what the handler leaves in it is shown.
    // The value itself does not change.
    void OnChangeValue(tessera::TDSField *Field, const QString &AValue, QString *NewCaption);

private:
    // QueryObserver
    void RowCreated(TFilterRow &row) override;
    void RowChanged(TFilterRow &row, TRowChange what) override;
    void RowAboutToBeDeleted(TFilterRow &row) override;
    void ActiveChanged(bool active) override;
    void QueryChanged() override;

    void Init();
    QMenu *NewMenu(const QString &objectName, std::initializer_list<TMenuCommand> commands);
    void RefreshMenuCaptions(QMenu *menu);
    void AttachViews(TFilterRow &row);
    void DetachViews(TFilterRow &row);
    // The scroll range follows the shown rows; shrinking waits for the event
    // loop so that a command touching many rows measures them once.
    void ScheduleContentFit();
    void UpdateShownRows();
    void FitContent();

    std::unique_ptr<TOxQueryModel> m_ownedModel;
    TOxQueryModel *m_model; // Not owned when bound to an application's model.
    QWidget *m_content = nullptr; // Owned by the scroll area.
    QMenu *m_headerMenu = nullptr;
    QMenu *m_rowMenu = nullptr;
    QPointer<TFilterBtn> m_currentButton;
    bool m_fitScheduled = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TOxQueryPanel::TQPOptionFlags)

} // namespace tessera
