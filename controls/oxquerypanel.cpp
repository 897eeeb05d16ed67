/*
 * A scroll area that shows a QueryModel's tree of filter rows as controls, one set per row, and
 * follows the model as its observer. The private part owns or borrows the model, maps each row to
 * its controls and each strip back to its row, and holds the undo stack and the header and row
 * menus. It sizes the scrolled content itself: RowPlaced grows it at once, and a fit queued on a
 * zero-delay timer shrinks it. Most public properties forward to the model and convert texts at
 * the Qt boundary. A change that does not come from the panel's own commands clears the undo
 * stack.
 */
#include <tessera/oxquerypanel.h>

#include "filterrowcontrols_p.h"
#include "fldedit_p.h"
#include "oxquerypanel_p.h"

#include <tessera/dropdownlabel.h>
#include <tessera/errordisplay.h>
#include <tessera/exceptions.h>
#include <tessera/filterbtn.h>
#include <tessera/qtlocaleservices.h>
#include <tessera/qtstrings.h>
#include <tessera/translations.h>

#include <tessera/conditionvalueerror.h>
#include <tessera/filterrow.h>
#include <tessera/queryresult.h>

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QScrollBar>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QUndoStack>

#include <cassert>

namespace tessera {

namespace {

// Room left below and right of the last row, as above and left of the header.
constexpr int ContentMargin = 5;

// Depth-first, each row before its children, so a bracket is visited before the rows inside it.
template<typename F> void ForEachRow(TFilterRow &row, F &&f)
{
    f(row);
    if (TFilterBracket *bracket = row.AsBracket())
        for (const auto &child : bracket->RowList())
            ForEachRow(*child, f);
}

// The model's default titles in the language installed; the English ones are
// the source texts. Titles an application assigns or a query file brings are
// the author's words and are shown as they stand.
struct TitleSource
{
    const char *Source;
    const char *Comment;
};

// Indexed by the model's title numbers; the order of entries must follow them, and there are
// exactly TitleCount of them.
const TitleSource TitleSources[QueryModel::TitleCount] = {
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Choose records where @ of the following apply",
                       "header row; the link word (all, any, ...) stands at the @"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "@ of the following apply",
                       "bracket row; the link word stands at the @"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "all", "link word at the @ of a bracket row"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "any", "link word at the @ of a bracket row"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "none", "link word at the @ of a bracket row"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "not all", "link word at the @ of a bracket row"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Add &Bracket", "row menu"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Add &Condition", "row menu"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "&Delete Current Row", "row menu"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", " &Available fields",
                       "result fields editor: list of the structure's fields"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Result fields",
                       "result fields editor: column header of the result columns"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Create result field",
                       "result fields editor: button tool tip"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Delete result field",
                       "result fields editor: button tool tip"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Sorting type",
                       "result fields editor: button tool tip"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Not Sorted", "sort order of a result field"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Ascending", "sort order of a result field"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Descending", "sort order of a result field"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Sorted",
                       "result fields editor: column header of the sort orders"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Rename", "result fields editor: menu command"),
    QT_TRANSLATE_NOOP3("tessera::TOxQueryPanel", "Delete", "result fields editor: menu command"),
};

// The model a panel makes for itself gets its titles in the installed language. Its query result
// also reads and writes dates in the user's locale forms.
std::unique_ptr<QueryModel> NewOwnModel()
{
    auto model = std::make_unique<QueryModel>();
    model->SetTitles(ToStringList(TOxQueryPanel::TranslatedDefaultTitles()));
    model->QResult().SetLocale(std::make_shared<QtLocaleServices>());
    return model;
}

} // namespace

// Each source text is translated with its comment as the disambiguation, so the same English word
// in two roles can translate differently. The translation installed at call time decides the
// result.
QStringList TOxQueryPanel::TranslatedDefaultTitles()
{
    QStringList titles;
    for (int i = 0; i < QueryModel::TitleCount; ++i)
        titles << QCoreApplication::translate("tessera::TOxQueryPanel", TitleSources[i].Source,
                                              TitleSources[i].Comment);
    return titles;
}

// --- TOxQueryPanelPrivate ---------------------------------------------------

TOxQueryPanelPrivate::TOxQueryPanelPrivate(TOxQueryPanel &panel)
    : q(panel)
{ }

void TOxQueryPanelPrivate::Init(QueryModel *model)
{
    // The content starts at 0×0 and is not resized with the viewport: its size comes only from the
    // rows' bounds (RowPlaced, FitContent).
    q.setObjectName(QStringLiteral("OxQueryPanel"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Content"));
    m_content->resize(0, 0);
    q.setWidget(m_content);
    q.setWidgetResizable(false);

    // Without a model given, the panel makes one and owns it; a model passed in stays the
    // caller's.
    if (!model) {
        m_ownedModel = NewOwnModel();
        model = m_ownedModel.get();
    }
    m_model = model;
    UndoStack = new QUndoStack(&q);
    UndoStack->setObjectName(QStringLiteral("UndoStack"));
    // The menus take their captions from the model's titles.
    HeaderMenu = NewMenu(QStringLiteral("HeaderMenu"),
                         {QueryModel::AddCondition, QueryModel::AddBracket});
    RowMenu = NewMenu(QStringLiteral("RowMenu"),
                      {QueryModel::AddCondition, QueryModel::AddBracket,
                       QueryModel::DeleteRow});
    // Bound last, so the undo stack and menus exist before any row's controls are made.
    Bind(model);
}

// Leaving the observer list first keeps the model from calling back into a panel being torn down.
TOxQueryPanelPrivate::~TOxQueryPanelPrivate()
{
    if (m_model)
        m_model->RemoveObserver(this);
    // The rows its commands hold aside belong to the model, which goes next.
    if (UndoStack)
        UndoStack->clear();
    // The controls are children of the content widget, which the scroll area
    // destroys after the panel's members: they must be gone by then.
    m_rows.clear();
}

// Controls are made for every row the model already holds. Each RowCreated calls ContentChanged,
// so a loaded tree raises OnChange once per row.
void TOxQueryPanelPrivate::Bind(QueryModel *model)
{
    m_model = model;
    m_model->AddObserver(this);
    if (TFilterBracket *root = m_model->RootBracket())
        ForEachRow(*root, [this](TFilterRow &row) { RowCreated(row); });
}

QMenu *TOxQueryPanelPrivate::NewMenu(const QString &objectName,
                                     std::initializer_list<QueryModel::RowCommand> commands)
{
    // Each item carries its RowCommand in its data, which RefreshMenuCaptions and MenuItemClick
    // read back. The handlers run inside CatchErrors, so a failing command is shown instead of
    // leaving the event loop.
    auto *menu = new QMenu(&q);
    menu->setObjectName(objectName);
    for (QueryModel::RowCommand command : commands) {
        QAction *item = menu->addAction(QString());
        item->setData(int(command));
        QObject::connect(item, &QAction::triggered, &q,
                         [this, item] { CatchErrors([&] { q.MenuItemClick(item); }); });
    }
    RefreshMenuCaptions(menu);
    // Captions are refreshed each time the menu opens, so a change of Titles shows without
    // rebuilding the menu.
    QObject::connect(menu, &QMenu::aboutToShow, &q,
                     [this, menu] { CatchErrors([&] { RefreshMenuCaptions(menu); }); });
    return menu;
}

void TOxQueryPanelPrivate::RefreshMenuCaptions(QMenu *menu)
{
    for (QAction *item : menu->actions()) {
        // An item whose data is no known command keeps its text.
        switch (item->data().toInt()) {
        case QueryModel::AddBracket:
            item->setText(ToQString(m_model->Title(TitleAddBracket)));
            break;
        case QueryModel::AddCondition:
            item->setText(ToQString(m_model->Title(TitleAddCondition)));
            break;
        case QueryModel::DeleteRow:
            item->setText(ToQString(m_model->Title(TitleDeleteRow)));
            break;
        default:
            break;
        }
    }
}

FilterRowControls *TOxQueryPanelPrivate::Controls(const TFilterRow &row) const
{
    const auto found = m_rows.find(&row);
    // Null for a row that has no controls.
    return found == m_rows.end() ? nullptr : found->second.get();
}

void TOxQueryPanelPrivate::OpenMenu(TFilterBtn *button)
{
    if (!button)
        return;
    // Remembered so that MenuItemClick knows which row the chosen command applies to. The root
    // gets the header menu, which has no Delete item.
    CurrentButton = button;
    QMenu *menu = button->Row == m_model->RootBracket() ? HeaderMenu : RowMenu;
    // The menu opens just below the button's lower-left corner.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

bool TOxQueryPanelPrivate::CustomEdit(TDSField *field, QString &value)
{
    // False tells the caller that nothing handled the edit. Otherwise the handler writes the
    // edited text into value through the pointer.
    if (!q.isSignalConnected(QMetaMethod::fromSignal(&TOxQueryPanel::OnCustomEdit)))
        return false;
    Q_EMIT q.OnCustomEdit(field, &value);
    return true;
}

void TOxQueryPanelPrivate::ChangeValue(TDSField *field, const QString &value, QString &caption)
{
    // With no handler connected, caption stays as the caller set it.
    if (q.isSignalConnected(QMetaMethod::fromSignal(&TOxQueryPanel::OnChangeValue)))
        Q_EMIT q.OnChangeValue(field, value, &caption);
}

// --- following the model ----------------------------------------------------

void TOxQueryPanelPrivate::RowCreated(TFilterRow &row)
{
    // Each row has at most one set of controls; the row's address is the key.
    assert(!Controls(row));
    std::unique_ptr<FilterRowControls> controls;
    // A bracket gets BracketControls; any other row is treated as a condition.
    if (TFilterBracket *bracket = row.AsBracket())
        controls = std::make_unique<BracketControls>(*this, *bracket);
    else
        controls = std::make_unique<ConditionControls>(*this, *row.AsCond());
    // The strip map lets an event on a strip find its row. Both maps key on row addresses, so
    // their entries must go before the row does (RowAboutToBeDeleted).
    m_stripRows.emplace(controls->Strip(), &row);
    m_rows.emplace(&row, std::move(controls));
    ContentChanged();
}

// A change to the tree from outside the panel's own commands would leave undo steps that point at
// the wrong rows, so the stack is dropped. OnChange is raised either way.
void TOxQueryPanelPrivate::ContentChanged()
{
    // Checked first: an application building a long query hits this per row.
    if (!OwnChange() && UndoStack->count() > 0)
        UndoStack->clear();
    Q_EMIT q.OnChange(&q);
}

void TOxQueryPanelPrivate::RowChanged(TFilterRow &row, RowChange what)
{
    if (FilterRowControls *controls = Controls(row)) {
        controls->RowChanged(what);
        // Hiding a row can only shrink the content, which RowPlaced never does, so a full refit is
        // queued.
        if (what == RowChange::Visible && !row.Visible())
            ScheduleContentFit();
    }
    // Only changes that ChangesQueryContent reports count as content changes and raise OnChange.
    if (ChangesQueryContent(what))
        ContentChanged();
}

void TOxQueryPanelPrivate::RowAboutToBeDeleted(TFilterRow &row)
{
    // The strip is looked up while the controls still exist; erasing m_rows then destroys them.
    if (const FilterRowControls *controls = Controls(row))
        m_stripRows.erase(controls->Strip());
    m_rows.erase(&row);
    ContentChanged();
    // The range shrinks once the command is done.
    ScheduleContentFit();
}

// The flag itself is not needed: the refit and OnActive follow any change of Active.
void TOxQueryPanelPrivate::ActiveChanged(bool active)
{
    (void)active;
    ScheduleContentFit();
    Q_EMIT q.OnActive(&q);
}

void TOxQueryPanelPrivate::QueryChanged()
{
    // Unlike ContentChanged, the undo stack is kept here.
    ScheduleContentFit();
    // Result fields, description or main table: the tree's commands still fit.
    Q_EMIT q.OnChange(&q);
}

void TOxQueryPanelPrivate::ResultFieldsChanged()
{
    // The stack's result field steps would put back lists that are no
    // longer the ones they were taken from.
    if (!OwnChange() && UndoStack->count() > 0)
        UndoStack->clear();
    Q_EMIT q.OnChange(&q);
}

void TOxQueryPanelPrivate::DescriptionChanged()
{
    Q_EMIT q.OnChange(&q);
}

void TOxQueryPanelPrivate::StructureReplaced(QueryModel &model)
{
    assert(&model == m_model);
    // The commands hold fields, operations and rows of the old content, and
    // the row controls list its fields: both are made for the new content
    // before the old one goes.
    DropRows();
    // Bind makes controls for the rows of the new content.
    Bind(&model);
    ScheduleContentFit();
}

void TOxQueryPanelPrivate::ModelDestroyed(QueryModel &model)
{
    assert(&model == m_model);
    (void)model;
    // The rows go with the model; the panel goes on with an empty model
    // rather than pointing at a dead one.
    DropRows();
    // m_model is cleared before the replacement is made, so nothing in between reaches the dead
    // model.
    m_model = nullptr;
    m_ownedModel = NewOwnModel();
    Bind(m_ownedModel.get());
    ScheduleContentFit();
}

void TOxQueryPanelPrivate::DropRows()
{
    // The undo stack goes first, since its commands hold rows. The strip map goes before the
    // controls that own the strips. CurrentButton is cleared so that a later menu command finds no
    // button and does nothing.
    UndoStack->clear();
    m_stripRows.clear();
    m_rows.clear();
    CurrentButton = nullptr;
}

// --- scroll range -----------------------------------------------------------

bool TOxQueryPanelPrivate::IsInView(int top, int bottom) const
{
    // Half a screen of slack each way keeps a short scroll from showing gaps.
    const int scrolled = q.verticalScrollBar()->value();
    const int height = q.viewport()->height();
    // For example, with a scroll value of 400 and a viewport 200 high, a row counts as in view
    // when its bottom is at least 300 and its top at most 700.
    return bottom >= scrolled - height / 2 && top <= scrolled + height + height / 2;
}

// Called after scrolling or resizing has moved the visible range; each row's controls update
// themselves.
void TOxQueryPanelPrivate::UpdateShownRows()
{
    if (TFilterBracket *root = m_model->RootBracket())
        ForEachRow(*root, [this](TFilterRow &row) {
            if (FilterRowControls *controls = Controls(row))
                controls->UpdateShown();
        });
}

void TOxQueryPanelPrivate::RowPlaced(const QRect &bounds)
{
    // Grows only, never shrinks. For example, bounds with right 199 and bottom 49 want 205×55; a
    // content of 300×40 becomes 300×55. Shrinking is left to FitContent.
    const QSize wanted(bounds.right() + 1 + ContentMargin, bounds.bottom() + 1 + ContentMargin);
    const QSize size = m_content->size();
    if (wanted.width() > size.width() || wanted.height() > size.height())
        m_content->resize(size.expandedTo(wanted));
}

void TOxQueryPanelPrivate::ScheduleContentFit()
{
    // Requests made within one pass of the event loop fold into a single fit. The timer's context
    // is the panel, so a fit never runs after the panel is gone.
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    QTimer::singleShot(0, &q, [this] { FitContent(); });
}

void TOxQueryPanelPrivate::FitContent()
{
    // Cleared first: a request made while fitting queues another pass instead of being lost.
    m_fitScheduled = false;
    QRect bounds;
    if (TFilterBracket *root = m_model->RootBracket())
        ForEachRow(*root, [this, &bounds](TFilterRow &row) {
            // Hidden rows take no room, even though their controls still exist.
            if (!row.Visible())
                return;
            if (FilterRowControls *controls = Controls(row))
                bounds |= controls->Bounds();
        });
    // No visible row at all leaves a 0×0 content, not a margin alone.
    if (bounds.isNull())
        m_content->resize(0, 0);
    else
        m_content->resize(bounds.right() + 1 + ContentMargin, bounds.bottom() + 1 + ContentMargin);
}

bool TOxQueryPanelPrivate::EditBoxEvent(QObject *watched, QEvent *event)
{
    // Called for every watched object; only line edits are handled.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Move:
        // Only an open box matters; a closed one waits hidden inside its label.
        if (edit->isVisibleTo(m_content) && m_content->isAncestorOf(edit)) {
            // The box in content coordinates, as RowPlaced expects.
            const QRect box(edit->mapTo(m_content, QPoint()), edit->size());
            RowPlaced(box);
            // The box grows at the end being typed: keep that end in sight.
            if (event->type() == QEvent::Resize)
                q.ensureVisible(box.right(), box.center().y(), 0, 0);
        }
        break;
    case QEvent::Hide:
        // A closing box may have been the widest thing; only a full fit can shrink the content.
        ScheduleContentFit();
        break;
    default:
        break;
    }
    // The result is ignored by eventFilter, so no event is swallowed here.
    return true;
}

// --- TOxQueryPanel ----------------------------------------------------------

TOxQueryPanel::TOxQueryPanel(QWidget *parent)
    : QScrollArea(parent)
    , d(std::make_unique<TOxQueryPanelPrivate>(*this))
{
    // No model given: Init makes the panel's own.
    d->Init(nullptr);
}

TOxQueryPanel::TOxQueryPanel(QueryModel &model, QWidget *parent)
    : QScrollArea(parent)
    , d(std::make_unique<TOxQueryPanelPrivate>(*this))
{
    // The model is borrowed. If it is destroyed first, ModelDestroyed gives the panel an empty
    // model of its own.
    d->Init(&model);
}

TOxQueryPanel::~TOxQueryPanel() = default;

QueryModel &TOxQueryPanel::Model()
{
    return d->Model();
}

const QueryModel &TOxQueryPanel::Model() const
{
    return d->Model();
}

// --- properties -------------------------------------------------------------

TOxDBStructure *TOxQueryPanel::DbStruct() const
{
    return d->Model().DbStruct();
}

void TOxQueryPanel::SetDbStruct(TOxDBStructure *structure)
{
    d->Model().SetDbStruct(structure);
}

QString TOxQueryPanel::MainTableName() const
{
    return ToQString(d->Model().MainTableName());
}

void TOxQueryPanel::SetMainTableName(const QString &name)
{
    d->Model().SetMainTableName(ToStdString(name));
}

TDSTable *TOxQueryPanel::MainTable() const
{
    return d->Model().MainTable();
}

TQueryResult &TOxQueryPanel::QResult()
{
    return d->Model().QResult();
}

const TQueryResult &TOxQueryPanel::QResult() const
{
    // std::as_const picks the model's const QResult overload.
    return std::as_const(d->Model()).QResult();
}

QStringList TOxQueryPanel::Description() const
{
    return ToQStringList(d->Model().Description());
}

void TOxQueryPanel::SetDescription(const QStringList &lines)
{
    d->Model().SetDescription(ToStringList(lines));
}

QStringList TOxQueryPanel::Titles() const
{
    return ToQStringList(d->Model().Titles());
}

void TOxQueryPanel::SetTitles(const QStringList &titles)
{
    d->Model().SetTitles(ToStringList(titles));
}

bool TOxQueryPanel::SaveTitles() const
{
    // This and the layout settings below are plain fields of the model: reading or writing them
    // calls no model method.
    return d->Model().SaveTitles;
}

void TOxQueryPanel::SetSaveTitles(bool saveTitles)
{
    d->Model().SaveTitles = saveTitles;
}

int TOxQueryPanel::RowSpace() const
{
    return d->Model().RowSpace;
}

void TOxQueryPanel::SetRowSpace(int value)
{
    d->Model().RowSpace = value;
}

int TOxQueryPanel::TabSpace() const
{
    return d->Model().TabSpace;
}

void TOxQueryPanel::SetTabSpace(int value)
{
    d->Model().TabSpace = value;
}

int TOxQueryPanel::ElemSpace() const
{
    return d->Model().ElemSpace;
}

void TOxQueryPanel::SetElemSpace(int value)
{
    d->Model().ElemSpace = value;
}

int TOxQueryPanel::HeaderLeft() const
{
    return d->Model().HeaderLeft;
}

void TOxQueryPanel::SetHeaderLeft(int value)
{
    d->Model().HeaderLeft = value;
}

int TOxQueryPanel::HeaderTop() const
{
    return d->Model().HeaderTop;
}

void TOxQueryPanel::SetHeaderTop(int value)
{
    d->Model().HeaderTop = value;
}

TQPOptions TOxQueryPanel::Options() const
{
    return d->Model().Options;
}

void TOxQueryPanel::SetOptions(TQPOptions options)
{
    d->Model().Options = options;
}

TOxQueryPanel::TQPOptionFlags TOxQueryPanel::OptionFlags() const
{
    TQPOptionFlags flags;
    // Bit o of the flags stands for option o. For example, options 0 and 2 set give flags 0b101,
    // which is 5.
    for (int o = 0; o < TQPOptionCount; ++o)
        if (d->Model().Options.Contains(TQPOption(o)))
            flags |= TQPOptionFlag(1 << o);
    return flags;
}

void TOxQueryPanel::SetOptionFlags(TQPOptionFlags flags)
{
    TQPOptions options;
    // Every option is set from its bit, so options whose bits are clear are turned off.
    for (int o = 0; o < TQPOptionCount; ++o)
        options.Set(TQPOption(o), flags.testFlag(TQPOptionFlag(1 << o)));
    d->Model().Options = options;
}

QStringList TOxQueryPanel::RFields() const
{
    const QueryModel &model = d->Model();
    // Lines stored before a structure arrived are still the panel's result
    // fields; writing the empty list instead would lose them.
    if (!model.DbStruct() && !model.PendingRFields().empty())
        return ToQStringList(model.PendingRFields());
    return ToQStringList(model.RFieldsText());
}

void TOxQueryPanel::SetRFields(const QStringList &lines)
{
    d->Model().SetRFieldsText(ToStringList(lines));
}

bool TOxQueryPanel::Active() const
{
    return d->Model().Active();
}

void TOxQueryPanel::SetActive(bool active)
{
    d->Model().SetActive(active);
}

TFilterBracket *TOxQueryPanel::RootBracket()
{
    return d->Model().RootBracket();
}

const TFilterBracket *TOxQueryPanel::RootBracket() const
{
    return std::as_const(d->Model()).RootBracket();
}

double TOxQueryPanel::Version() const
{
    return d->Model().Version();
}

void TOxQueryPanel::GetLinkWords(QStringList &words) const
{
    StringList list;
    d->Model().GetLinkWords(list);
    words = ToQStringList(list);
}

void TOxQueryPanel::BuildQuery(ValueForm form)
{
    // On a bad condition value, that value is marked with the translated message, and the error is
    // thrown on so the caller still sees the failure. Other exceptions pass through untouched.
    try {
        d->Model().BuildQuery(form);
    } catch (const EConditionValueError &e) {
        d->MarkValueError(e.Cond(), e.ValueNumber(), TranslatedMessage(ToQString(e.Message())));
        throw;
    }
}

void TOxQueryPanel::SaveToStrings(StringList &lines) const
{
    d->Model().SaveToStrings(lines);
}

void TOxQueryPanel::LoadFromStrings(const StringList &lines)
{
    d->LoadQuery([&] { d->Model().LoadFromStrings(lines); });
}

void TOxQueryPanel::SaveToFile(const QString &fileName) const
{
    // File names go through encodeName, not the UTF-8 text conversion.
    d->Model().SaveToFile(QFile::encodeName(fileName).toStdString());
}

void TOxQueryPanel::LoadFromFile(const QString &fileName)
{
    d->LoadQuery([&] { d->Model().LoadFromFile(QFile::encodeName(fileName).toStdString()); });
}

void TOxQueryPanel::EditResultFields()
{
    // Checked before the dialog is made, so no dialog opens without a structure.
    if (!DbStruct())
        throw Exception("property DbStruct must be specified");
    TdlgFldedit dialog(*this, this);
    d->EditResultFields([&dialog] { dialog.exec(); });
}

void TOxQueryPanel::ShowRows()
{
    d->Model().ShowRows();
}

void TOxQueryPanel::HideRows()
{
    d->Model().HideRows();
}

void TOxQueryPanel::ReindexRows()
{
    d->Model().ReindexRows();
}

void TOxQueryPanel::RenumberRows(TFilterBracket &bracket, int n)
{
    d->Model().RenumberRows(bracket, n);
}

int TOxQueryPanel::TextWidth(const QString &text) const
{
    // Measured in the panel's own font.
    return fontMetrics().horizontalAdvance(text);
}

int TOxQueryPanel::TextHeight(const QString &text) const
{
    // The line height of the font, whatever the text: lines of rows must
    // not depend on which characters a caption holds.
    (void)text;
    return fontMetrics().height();
}

// --- menus ------------------------------------------------------------------

QMenu *TOxQueryPanel::HeaderMenu() const
{
    return d->HeaderMenu;
}

QMenu *TOxQueryPanel::RowMenu() const
{
    return d->RowMenu;
}

TFilterBtn *TOxQueryPanel::CurrentButton() const
{
    return d->CurrentButton;
}

void TOxQueryPanel::MenuItemClick(QAction *item)
{
    TFilterBtn *button = d->CurrentButton;
    // Nothing happens without an item, a current button, or a row on that button.
    if (!item || !button || !button->Row)
        return;
    // Queued before the command runs, so the fit happens only after the command is done and sees
    // its result.
    d->ScheduleContentFit();
    d->RunRowCommand(QueryModel::RowCommand(item->data().toInt()), *button->Row);
}

void TOxQueryPanel::HeaderLinkChanged()
{
    TFilterBracket *root = d->Model().RootBracket();
    if (!root)
        return;
    FilterRowControls *header = d->Controls(*root);
    if (!header)
        return;
    // The new word may be wider or narrower than the old one.
    // Both labels stand in the header's strip.
    TDropDownLabel *link = header->Elem2();
    // For example, a link label at x 120 and 30 wide with ElemSpace 4 puts the next label at x
    // 154.
    header->Elem3()->move(link->x() + link->width() + ElemSpace(), header->Elem3()->y());
    // The link change goes through the private part with the newly chosen item's index.
    d->ChangeLinkType(*root, link->ItemIndex());
}

QUndoStack *TOxQueryPanel::UndoStack() const
{
    return d->UndoStack;
}

// --- events -----------------------------------------------------------------

bool TOxQueryPanel::event(QEvent *event)
{
    // Undo and redo keys pressed in the panel are the panel's, whatever
    // window shortcut has the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the keys as a key press to the focused widget
        // instead of firing the shortcut. That press then reaches keyPressEvent, where d->KeyPress
        // handles it.
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == this || isAncestorOf(focus))
            && d->IsUndoKey(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
    }
    return QScrollArea::event(event);
}

void TOxQueryPanel::keyPressEvent(QKeyEvent *event)
{
    // Keys the private part does not take go to the scroll area, for example for scrolling.
    if (d->KeyPress(event)) {
        event->accept();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

bool TOxQueryPanel::focusNextPrevChild(bool next)
{
    // The rows' own Tab order goes first; Qt's chain is used only when it has nowhere to go.
    return d->FocusNextPrevious(next) || QScrollArea::focusNextPrevChild(next);
}

void TOxQueryPanel::focusInEvent(QFocusEvent *event)
{
    // The base handling comes first, then the focus moves on into the rows.
    QScrollArea::focusInEvent(event);
    // Tabbed into: the first (or, backwards, the last) control takes over.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        d->FocusNextPrevious(event->reason() == Qt::TabFocusReason);
}

void TOxQueryPanel::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Only a vertical scroll changes which rows fall in range.
    if (dy != 0)
        d->UpdateShownRows();
}

void TOxQueryPanel::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A new viewport height changes the in-view range even without scrolling.
    d->UpdateShownRows();
}

bool TOxQueryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll area watches its content through this function as well.
    d->EditBoxEvent(watched, event);
    // Every event still goes to the base filter, which the scroll area relies on to follow its
    // content.
    return QScrollArea::eventFilter(watched, event);
}

} // namespace tessera
