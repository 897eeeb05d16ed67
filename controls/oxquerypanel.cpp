#include <tessera/oxquerypanel.h>

#include <tessera/dropdownlabel.h>
#include <tessera/filterbtn.h>
#include <tessera/filterrowcontrols.h>
#include <tessera/qtlocaleservices.h>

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
#include <QTimer>

namespace tessera {

namespace {

// Room left below and right of the last row, as above and left of the header.
constexpr int ContentMargin = 5;

QStringList ToQStringList(const StringList &lines)
{
    QStringList list;
    list.reserve(qsizetype(lines.size()));
    for (const std::string &line : lines)
        list.append(QString::fromStdString(line));
    return list;
}

StringList ToStringList(const QStringList &lines)
{
    StringList list;
    list.reserve(std::size_t(lines.size()));
    for (const QString &line : lines)
        list.push_back(line.toStdString());
    return list;
}

template <typename F> void ForEachRow(TFilterRow &row, F &&f)
{
    f(row);
    if (TFilterBracket *bracket = row.AsBracket())
        for (int i = 0; i < bracket->Count(); ++i)
            ForEachRow(*bracket->Rows(i), f);
}

} // namespace

TOxQueryPanel::TOxQueryPanel(QWidget *parent)
    : QScrollArea(parent)
    , m_ownedModel(std::make_unique<TOxQueryModel>())
    , m_model(m_ownedModel.get())
{
    m_model->QResult().SetLocale(std::make_shared<QtLocaleServices>());
    Init();
}

TOxQueryPanel::TOxQueryPanel(TOxQueryModel &model, QWidget *parent)
    : QScrollArea(parent)
    , m_model(&model)
{
    Init();
}

void TOxQueryPanel::Init()
{
    setObjectName(QStringLiteral("OxQueryPanel"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Content"));
    m_content->resize(0, 0);
    setWidget(m_content);
    setWidgetResizable(false);

    m_headerMenu = NewMenu(QStringLiteral("HeaderMenu"), {mcAddCondition, mcAddBracket});
    m_rowMenu = NewMenu(QStringLiteral("RowMenu"), {mcAddCondition, mcAddBracket, mcDeleteRow});

    m_model->AddObserver(this);
    if (TFilterBracket *root = m_model->RootBracket())
        AttachViews(*root);
}

TOxQueryPanel::~TOxQueryPanel()
{
    m_model->RemoveObserver(this);
    // The controls are children of the content widget, which the scroll area
    // destroys after this body: they must be gone by then.
    if (m_ownedModel)
        m_ownedModel.reset();
    else if (TFilterBracket *root = m_model->RootBracket())
        DetachViews(*root);
}

QMenu *TOxQueryPanel::NewMenu(const QString &objectName,
                              std::initializer_list<TMenuCommand> commands)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(objectName);
    for (TMenuCommand command : commands) {
        QAction *item = menu->addAction(QString());
        item->setData(int(command));
        connect(item, &QAction::triggered, this, [this, item] { MenuItemClick(item); });
    }
    RefreshMenuCaptions(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { RefreshMenuCaptions(menu); });
    return menu;
}

void TOxQueryPanel::RefreshMenuCaptions(QMenu *menu)
{
    for (QAction *item : menu->actions()) {
        switch (item->data().toInt()) {
        case mcAddBracket:
            item->setText(QString::fromStdString(m_model->Title(6)));
            break;
        case mcAddCondition:
            item->setText(QString::fromStdString(m_model->Title(7)));
            break;
        case mcDeleteRow:
            item->setText(QString::fromStdString(m_model->Title(8)));
            break;
        default:
            break;
        }
    }
}

// --- properties -------------------------------------------------------------

void TOxQueryPanel::SetDbStruct(TOxDBStructure *structure)
{
    m_model->SetDbStruct(structure);
}

QString TOxQueryPanel::MainTableName() const
{
    return QString::fromStdString(m_model->MainTableName());
}

void TOxQueryPanel::SetMainTableName(const QString &name)
{
    m_model->SetMainTableName(name.toStdString());
}

QStringList TOxQueryPanel::Description() const
{
    return ToQStringList(m_model->Description());
}

void TOxQueryPanel::SetDescription(const QStringList &lines)
{
    m_model->SetDescription(ToStringList(lines));
}

QStringList TOxQueryPanel::Titles() const
{
    return ToQStringList(m_model->Titles());
}

void TOxQueryPanel::SetTitles(const QStringList &titles)
{
    m_model->SetTitles(ToStringList(titles));
}

TOxQueryPanel::TQPOptionFlags TOxQueryPanel::OptionFlags() const
{
    TQPOptionFlags flags;
    for (int o = 0; o < TQPOptionCount; ++o)
        if (m_model->Options.Contains(TQPOption(o)))
            flags |= TQPOptionFlag(1 << o);
    return flags;
}

void TOxQueryPanel::SetOptionFlags(TQPOptionFlags flags)
{
    TQPOptions options;
    for (int o = 0; o < TQPOptionCount; ++o)
        options.Set(TQPOption(o), flags.testFlag(TQPOptionFlag(1 << o)));
    m_model->Options = options;
}

QStringList TOxQueryPanel::RFields() const
{
    // Lines stored before a structure arrived are still the panel's result
    // fields; writing the empty list instead would lose them.
    if (!m_model->DbStruct() && !m_model->PendingRFields().empty())
        return ToQStringList(m_model->PendingRFields());
    return ToQStringList(m_model->RFieldsText());
}

void TOxQueryPanel::SetRFields(const QStringList &lines)
{
    m_model->SetRFieldsText(ToStringList(lines));
}

void TOxQueryPanel::SetActive(bool active)
{
    m_model->SetActive(active);
}

void TOxQueryPanel::GetLinkWords(QStringList &words) const
{
    StringList list;
    m_model->GetLinkWords(list);
    words = ToQStringList(list);
}

void TOxQueryPanel::LoadFromStrings(const StringList &lines)
{
    m_model->LoadFromStrings(lines);
}

void TOxQueryPanel::SaveToFile(const QString &fileName) const
{
    m_model->SaveToFile(QFile::encodeName(fileName).toStdString());
}

void TOxQueryPanel::LoadFromFile(const QString &fileName)
{
    m_model->LoadFromFile(QFile::encodeName(fileName).toStdString());
}

void TOxQueryPanel::ShowRows()
{
    m_model->ShowRows();
}

void TOxQueryPanel::HideRows()
{
    m_model->HideRows();
}

void TOxQueryPanel::ReindexRows()
{
    m_model->ReindexRows();
}

void TOxQueryPanel::RenumberRows(TFilterBracket &bracket, int n)
{
    m_model->RenumberRows(bracket, n);
}

int TOxQueryPanel::TextWidth(const QString &text) const
{
    return fontMetrics().horizontalAdvance(text);
}

int TOxQueryPanel::TextHeight(const QString &text) const
{
    // The line height of the font, whatever the text: lines of rows must
    // not depend on which characters a caption holds.
    (void)text;
    return fontMetrics().height();
}

TFilterRowControls *TOxQueryPanel::Controls(const TFilterRow &row) const
{
    return dynamic_cast<TFilterRowControls *>(row.View.get());
}

// --- menus ------------------------------------------------------------------

void TOxQueryPanel::OpenMenu(TFilterBtn *button)
{
    if (!button)
        return;
    m_currentButton = button;
    QMenu *menu = button->Row == m_model->RootBracket() ? m_headerMenu : m_rowMenu;
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TOxQueryPanel::MenuItemClick(QAction *item)
{
    if (!item || !m_currentButton || !m_currentButton->Row)
        return;
    m_model->MenuCommand(item->data().toInt(), *m_currentButton->Row);
    ScheduleContentFit();
}

void TOxQueryPanel::HeaderLinkChanged()
{
    TFilterBracket *root = m_model->RootBracket();
    if (!root)
        return;
    TFilterRowControls *header = Controls(*root);
    if (!header)
        return;
    // The new word may be wider or narrower than the old one.
    // Both labels stand in the header's strip.
    TDropDownLabel *link = header->Elem2();
    header->Elem3()->move(link->x() + link->width() + ElemSpace(), header->Elem3()->y());
    m_model->HeaderLinkChanged(link->ItemIndex());
}

// --- events -----------------------------------------------------------------

bool TOxQueryPanel::CustomEdit(TDSField *field, QString &value)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TOxQueryPanel::OnCustomEdit)))
        return false;
    Q_EMIT OnCustomEdit(field, &value);
    return true;
}

void TOxQueryPanel::ChangeValue(TDSField *field, const QString &value, QString &caption)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TOxQueryPanel::OnChangeValue)))
        Q_EMIT OnChangeValue(field, value, &caption);
}

// --- following the model ----------------------------------------------------

void TOxQueryPanel::RowCreated(TFilterRow &row)
{
    if (TFilterBracket *bracket = row.AsBracket())
        row.View = std::make_unique<TBracketControls>(*this, *bracket);
    else
        row.View = std::make_unique<TCondControls>(*this, *row.AsCond());
}

void TOxQueryPanel::RowChanged(TFilterRow &row, TRowChange what)
{
    if (TFilterRowControls *controls = Controls(row)) {
        controls->RowChanged(what);
        if (what == TRowChange::rcVisible && !row.Visible())
            ScheduleContentFit();
    }
}

void TOxQueryPanel::RowAboutToBeDeleted(TFilterRow &row)
{
    (void)row;
    // The controls go with the row; the range shrinks once the command is done.
    ScheduleContentFit();
}

void TOxQueryPanel::ActiveChanged(bool active)
{
    (void)active;
    ScheduleContentFit();
    Q_EMIT OnActive(this);
}

void TOxQueryPanel::QueryChanged()
{
    ScheduleContentFit();
}

void TOxQueryPanel::AttachViews(TFilterRow &root)
{
    ForEachRow(root, [this](TFilterRow &row) {
        if (!Controls(row))
            RowCreated(row);
    });
}

void TOxQueryPanel::DetachViews(TFilterRow &root)
{
    ForEachRow(root, [](TFilterRow &row) { row.View.reset(); });
}

// --- scroll range -----------------------------------------------------------

bool TOxQueryPanel::IsInView(int top, int bottom) const
{
    // Half a screen of slack each way keeps a short scroll from showing gaps.
    const int scrolled = verticalScrollBar()->value();
    const int height = viewport()->height();
    return bottom >= scrolled - height / 2 && top <= scrolled + height + height / 2;
}

void TOxQueryPanel::UpdateShownRows()
{
    if (TFilterBracket *root = m_model->RootBracket())
        ForEachRow(*root, [this](TFilterRow &row) {
            if (TFilterRowControls *controls = Controls(row))
                controls->UpdateShown();
        });
}

void TOxQueryPanel::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (dy != 0)
        UpdateShownRows();
}

void TOxQueryPanel::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    UpdateShownRows();
}

bool TOxQueryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll area watches its content through this function as well.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Move:
        // Only an open box matters; a closed one waits hidden inside its label.
        if (edit->isVisibleTo(m_content) && m_content->isAncestorOf(edit)) {
            const QRect box(edit->mapTo(m_content, QPoint()), edit->size());
            RowPlaced(box);
            // The box grows at the end being typed: keep that end in sight.
            if (event->type() == QEvent::Resize)
                ensureVisible(box.right(), box.center().y(), 0, 0);
        }
        break;
    case QEvent::Hide:
        ScheduleContentFit();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void TOxQueryPanel::RowPlaced(const QRect &bounds)
{
    const QSize wanted(bounds.right() + 1 + ContentMargin, bounds.bottom() + 1 + ContentMargin);
    const QSize size = m_content->size();
    if (wanted.width() > size.width() || wanted.height() > size.height())
        m_content->resize(size.expandedTo(wanted));
}

void TOxQueryPanel::ScheduleContentFit()
{
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    QTimer::singleShot(0, this, [this] { FitContent(); });
}

void TOxQueryPanel::FitContent()
{
    m_fitScheduled = false;
    QRect bounds;
    if (TFilterBracket *root = m_model->RootBracket())
        ForEachRow(*root, [this, &bounds](TFilterRow &row) {
            if (!row.Visible())
                return;
            if (TFilterRowControls *controls = Controls(row))
                bounds |= controls->Bounds();
        });
    if (bounds.isNull())
        m_content->resize(0, 0);
    else
        m_content->resize(bounds.right() + 1 + ContentMargin, bounds.bottom() + 1 + ContentMargin);
}

} // namespace tessera
