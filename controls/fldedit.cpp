/*
 * Edits the query's list of result fields: a list of the database's fields with make, delete and
 * sort buttons on the left, and on the right a two-column list of result fields (caption, sorting)
 * over a box for the selected field's formula. Every change goes to RFields() first; the matching
 * list line is then added, rewritten, taken or moved under a QSignalBlocker, so the list's own
 * signals do not re-enter the dialog's slots. RFieldScrolled refills the formula box from the
 * selected field, and UpdateControls enables the buttons. ResultFieldListView runs the drag itself
 * and only reports the drop point through LineDropped. Each slot's body runs through CatchErrors.
 */
#include "fldedit_p.h"

#include "fldediticons_p.h"

#include <tessera/dropdownlabel.h>
#include <tessera/errordisplay.h>
#include <tessera/exceptions.h>
#include <tessera/oxquerypanel.h>
#include <tessera/qtstrings.h>
#include <tessera/translations.h>
#include <tessera/queryresult.h>
#include <tessera/resultfield.h>
#include <tessera/rfieldlist.h>

#include <QAction>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tessera {

namespace {

// Column 0 holds the field's caption, the only text typed into; column 1 holds its sorting word,
// chosen from the menus.
constexpr int CaptionColumn = 0;
constexpr int SortingColumn = 1;

// The one place the dialog turns the core's errors into messages: a slot
// runs its body through this.
template<typename F> auto Guarded(F f)
{
    // The returned lambda takes no arguments, so it can be connected to any signal, whose
    // arguments it drops; slots that need them (itemChanged, LineDropped) call CatchErrors
    // themselves.
    return [f] { CatchErrors(f); };
}

} // namespace

// --- ResultFieldListView --------------------------------------------------------

ResultFieldListView::ResultFieldListView(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(2);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the selected line or the platform's edit key opens an editor; edit() below keeps
    // it to the caption column.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Only moves within this list; the drag and the drop are handled by the overrides below, not
    // by the item view.
    setDragDropMode(QAbstractItemView::InternalMove);
    // The list draws where a line will land itself: before the target line.
    setDropIndicatorShown(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // The sort names are whole words of the titles, whatever the font: the
    // captions take what they leave.
    header()->setStretchLastSection(false);
    // The caption column takes whatever width the sort column leaves.
    header()->setSectionResizeMode(CaptionColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(SortingColumn, QHeaderView::ResizeToContents);
}

// Gives -1 for a point below the last line or outside any line, which DropPosition receives as the
// target.
int ResultFieldListView::LineAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

bool ResultFieldListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The sort name is chosen from the menus, never typed.
    if (index.isValid() && index.column() != CaptionColumn)
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

void ResultFieldListView::startDrag(Qt::DropActions supportedActions)
{
    (void)supportedActions;
    // With single selection this holds the one selected line, one index per column.
    const QModelIndexList dragged = selectedIndexes();
    if (dragged.isEmpty())
        return;
    // A drag of our own: the item view's would take the dragged line out of
    // the list once a move is accepted, before the dialog has moved it.
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(dragged));
    // The union of the two cells' rectangles covers the whole line, so the drag picture shows
    // caption and sort word together.
    QRect line = visualRect(dragged.first());
    for (const QModelIndex &index : dragged)
        line |= visualRect(index);
    drag->setPixmap(viewport()->grab(line));
    // The cursor's place within the grabbed line, so the picture stays under the pointer where it
    // was taken.
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - line.topLeft());
    // Only a move is offered; the result is not looked at, because dropEvent has already reported
    // the point and the dialog moves the field.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void ResultFieldListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Handled as a move so that the landing mark shows as soon as the drag comes in.
    dragMoveEvent(event);
}

void ResultFieldListView::dragMoveEvent(QDragMoveEvent *event)
{
    // Drags from other widgets or applications are refused, and no mark is drawn for them.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Over a line the mark goes above it; below the lines LineAt gives -1, and the mark goes under
    // the last line.
    SetDropLine(LineAt(event->position().toPoint()));
}

void ResultFieldListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Leaving the list removes the mark before the base class handles the event.
    SetDropLine(NoDrop);
    QTreeWidget::dragLeaveEvent(event);
}

void ResultFieldListView::dropEvent(QDropEvent *event)
{
    // The mark goes before anything else, whether the drop is taken or refused.
    SetDropLine(NoDrop);
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The dialog turns this point into a line through LineAt and DropPosition, and moves the field
    // and the line together.
    Q_EMIT LineDropped(event->position().toPoint());
}

void ResultFieldListView::SetDropLine(int line)
{
    // A drag sends many move events; the viewport is repainted only when the marked line changes.
    if (line == m_dropLine)
        return;
    m_dropLine = line;
    viewport()->update();
}

void ResultFieldListView::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    // With no lines there is no rectangle to measure the mark against.
    if (m_dropLine == NoDrop || topLevelItemCount() == 0)
        return;
    int y = 0;
    // A line number marks that line's top edge; any other value than NoDrop, such as -1, marks the
    // bottom edge of the last line.
    if (m_dropLine >= 0)
        y = visualItemRect(topLevelItem(m_dropLine)).top();
    else
        y = visualItemRect(topLevelItem(topLevelItemCount() - 1)).bottom();
    QPainter painter(viewport());
    // A two-pixel line in the palette's highlight colour, across the whole viewport width.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}

// --- TdlgFldedit ------------------------------------------------------------

TdlgFldedit::TdlgFldedit(TOxQueryPanel &panel, QWidget *parent)
    : QDialog(parent)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("dlgFldedit"));
    setWindowTitle(tr("Fields Editor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // The controls come first: BuildMenus puts the item menu's keys on lvRFields, which must exist
    // by then.
    BuildControls();
    BuildMenus();
    resize(410, 274);

    StringList names;
    // Without a database structure the list of available fields stays empty.
    if (const TOxDBStructure *structure = panel.DbStruct())
        structure->GetFieldNames(TDSNameKind::nkDisplayName, names);
    for (const std::string &name : names)
        lbFields->addItem(ToQString(name));

    {
        // Blocked so the selection slot does not run for each inserted line; RFieldScrolled runs
        // once below instead.
        const QSignalBlocker quiet(lvRFields);
        for (int i = 0; i < RFields().Count(); ++i)
            InsertLine(i);
        if (lvRFields->topLevelItemCount() > 0)
            SelectLine(0);
    }
    // Shown at once, so that the formula edit never opens on an empty text
    // that Enter would store over the first field's formula.
    RFieldScrolled();
    UpdateControls();

    // Centred on the available area of the screen the dialog is on.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TdlgFldedit::~TdlgFldedit() = default;

void TdlgFldedit::BuildControls()
{
    auto *Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lblFields = new QLabel(Panel1);
    lblFields->setObjectName(QStringLiteral("lblFields"));
    lbFields = new QListWidget(Panel1);
    lbFields->setObjectName(QStringLiteral("lbFields"));
    // Several fields may be picked at once: the operator items of the make menu build from every
    // selected field.
    lbFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter turns the Insert key here into an "as is" field.
    lbFields->installEventFilter(this);
    lblFields->setBuddy(lbFields);

    auto *Panel5 = new QWidget(Panel1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    // A fixed column for the three tool buttons between the two lists.
    Panel5->setFixedWidth(39);
    const auto button = [Panel5](const char *name, const QIcon &icon) {
        auto *b = new QToolButton(Panel5);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(30, 41);
        b->setIcon(icon);
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        return b;
    };
    sbMakeField = button("sbMakeField", MakeFieldIcon());
    sbDel = button("sbDel", DeleteFieldIcon());
    sbSort = button("sbSort", SortFieldIcon());
    // Stays off until a line is selected; UpdateControls sets it and the sort button from the
    // selection.
    sbDel->setEnabled(false);
    auto *buttons = new QVBoxLayout(Panel5);
    buttons->setContentsMargins(5, 12, 4, 0);
    buttons->setSpacing(11);
    for (QToolButton *b : { sbMakeField, sbDel, sbSort })
        buttons->addWidget(b);
    buttons->addStretch();

    auto *fieldsRow = new QHBoxLayout;
    fieldsRow->setContentsMargins(0, 0, 0, 0);
    fieldsRow->setSpacing(0);
    fieldsRow->addWidget(lbFields);
    fieldsRow->addWidget(Panel5);
    auto *left = new QVBoxLayout(Panel1);
    left->setContentsMargins(4, 4, 0, 4);
    left->setSpacing(2);
    left->addWidget(lblFields);
    left->addLayout(fieldsRow, 1);

    auto *Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    lvRFields = new ResultFieldListView(Panel3);
    lvRFields->setObjectName(QStringLiteral("lvRFields"));
    lvRFields->setContextMenuPolicy(Qt::CustomContextMenu);

    gbRFProps = new QGroupBox(Panel3);
    gbRFProps->setObjectName(QStringLiteral("gbRFProps"));
    gbRFProps->setFixedHeight(121);
    ddlFormula = new TDropDownLabel(gbRFProps);
    ddlFormula->setObjectName(QStringLiteral("ddlFormula"));
    // A click on this kind of label emits OnCustomDropDown, which opens the formula edit (see the
    // connections below).
    ddlFormula->SetDropDownType(ddtCustom);
    //: Caption of the result field's formula, clicked to edit it.
    ddlFormula->SetCaption(tr("Formula"));
    ddlFormula->setFocusPolicy(Qt::StrongFocus);
    ddlFormula->installEventFilter(this);
    QFont underlined = ddlFormula->font();
    underlined.setUnderline(true);
    ddlFormula->setFont(underlined);
    // A thin frame shows where the keyboard is; it is there unseen otherwise,
    // so that the label does not move when it takes the focus.
    ddlFormula->setStyleSheet(QStringLiteral(
        "QLabel { border: 1px solid transparent; } QLabel:focus { border: 1px dotted palette(text); }"));
    edFormula = new QLineEdit(gbRFProps);
    edFormula->setObjectName(QStringLiteral("edFormula"));
    edFormula->setMinimumWidth(183);
    // Hidden until ShowFormulaEdit; it shares the label's grid cell, so one of the two shows at a
    // time.
    edFormula->hide();
    edFormula->installEventFilter(this);
    memDSFields = new QPlainTextEdit(gbRFProps);
    memDSFields->setObjectName(QStringLiteral("memDSFields"));
    memDSFields->setReadOnly(true);
    memDSFields->setFrameShape(QFrame::NoFrame);
    // Clicking the list of placeholders must not take the focus from the
    // formula being typed, which would close it.
    memDSFields->setFocusPolicy(Qt::NoFocus);
    memDSFields->viewport()->setAutoFillBackground(false);
    memDSFields->hide();

    auto *formulaRow = new QGridLayout;
    formulaRow->setContentsMargins(0, 0, 0, 0);
    formulaRow->addWidget(ddlFormula, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // The same cell as the label, so the edit opens where the caption stood.
    formulaRow->addWidget(edFormula, 0, 0);
    auto *props = new QVBoxLayout(gbRFProps);
    props->setContentsMargins(6, 6, 6, 6);
    props->addLayout(formulaRow);
    props->addWidget(memDSFields, 1);
    props->addStretch();

    auto *right = new QVBoxLayout(Panel3);
    right->setContentsMargins(0, 4, 4, 4);
    right->setSpacing(4);
    right->addWidget(lvRFields, 1);
    right->addWidget(gbRFProps);

    auto *halves = new QHBoxLayout(this);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(4);
    // Two equal halves, whatever a long formula or field name would ask for.
    for (QWidget *half : { Panel1, Panel3 }) {
        // Ignored horizontal policy lets the layout share the width by the stretch factors alone.
        half->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        halves->addWidget(half, 1);
    }

    setTabOrder(lbFields, sbMakeField);
    setTabOrder(sbMakeField, sbDel);
    setTabOrder(sbDel, sbSort);
    setTabOrder(sbSort, lvRFields);
    setTabOrder(lvRFields, ddlFormula);
    setTabOrder(ddlFormula, edFormula);
    lbFields->setFocus();

    // A double click makes the current field "as is", as the menu item does.
    connect(lbFields, &QListWidget::itemDoubleClicked, this,
            Guarded([this] { miAsIsClick(MakeAsIs); }));
    connect(sbMakeField, &QToolButton::clicked, this,
            Guarded([this] { OpenButtonMenu(pmMake, sbMakeField); }));
    connect(sbDel, &QToolButton::clicked, this, Guarded([this] { DelRField(); }));
    connect(sbSort, &QToolButton::clicked, this,
            Guarded([this] { OpenButtonMenu(pmSort, sbSort); }));
    connect(lvRFields, &QTreeWidget::itemSelectionChanged, this, Guarded([this] {
                RFieldScrolled();
                UpdateControls();
            }));
    // Text set by the dialog itself happens under a signal blocker, so only captions the user
    // typed reach lvRFieldsEdited.
    connect(lvRFields, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *line, int column) {
                CatchErrors([&] { lvRFieldsEdited(line, column); });
            });
    connect(lvRFields, &ResultFieldListView::LineDropped, this,
            [this](const QPoint &point) { CatchErrors([&] { lvRFieldsDragDrop(point); }); });
    // The item menu opens only over a selected line; with none, the request is dropped.
    connect(lvRFields, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        if (SelectedLine() >= 0)
            pmField->popup(lvRFields->viewport()->mapToGlobal(point));
    });
    connect(ddlFormula, &TDropDownLabel::OnCustomDropDown, this,
            Guarded([this] { ShowFormulaEdit(); }));
}

void TdlgFldedit::BuildMenus()
{
    pmMake = new QMenu(this);
    pmMake->setObjectName(QStringLiteral("pmMake"));
    const struct
    {
        const char *name;
        const char *caption;
        MakeItem item;
    } makeItems[] = {
        { "miAsIs", QT_TR_NOOP("as is"), MakeAsIs }, { "miPlus", "+", MakePlus },
        { "miMinus", "- ", MakeMinus },  { "miTimes", "*", MakeTimes },
        { "miDivide", "/", MakeDivide }, { nullptr, nullptr, MakeAsIs },
        { "miMin", "MIN", MakeMin },     { "miMax", "MAX", MakeMax },
        { "miAverage", "AVERAGE", MakeAverage }, { "miCount", "COUNT", MakeCount },
        { "miSum", "SUM", MakeSum },
    };
    for (const auto &m : makeItems) {
        if (!m.name) {
            pmMake->addSeparator()->setObjectName(QStringLiteral("miMakeSeparator"));
            continue;
        }
        // Only "as is" is a word; the operators and the aggregate names read
        // alike in every language, as in the formulas they make.
        QAction *item = pmMake->addAction(m.item == MakeAsIs ? tr(m.caption)
                                                           : QString::fromLatin1(m.caption));
        item->setObjectName(QString::fromLatin1(m.name));
        // The item's kind travels in its data, which pmMakePopup reads to decide whether to show
        // it.
        item->setData(int(m.item));
        const MakeItem made = m.item;
        connect(item, &QAction::triggered, this, Guarded([this, made] {
                    // Items that IsOperatorItem picks build from every selected field; the rest
                    // build from the current field alone.
                    if (IsOperatorItem(made))
                        sbMakeComplexField(made);
                    else
                        miAsIsClick(made);
                }));
    }
    connect(pmMake, &QMenu::aboutToShow, this, Guarded([this] { pmMakePopup(); }));

    const auto addSortItems = [this](QMenu *menu, const QString &prefix,
                                     std::initializer_list<QKeySequence> keys) {
        static const char *const names[] = { "NotSorted", "Ascending", "Descending" };
        // Each item's data is its place in the key list (0, 1, 2), used as the sorting value and
        // as the offset from TitleNotSorted for its text, so the list holds at most three keys.
        int sorting = 0;
        for (const QKeySequence &key : keys) {
            QAction *item = menu->addAction(QString());
            item->setObjectName(prefix + QLatin1String(names[sorting]));
            item->setData(sorting);
            item->setShortcut(key);
            connect(item, &QAction::triggered, this,
                    Guarded([this, sorting] { miSortClick(sorting); }));
            ++sorting;
        }
    };
    pmSort = new QMenu(this);
    pmSort->setObjectName(QStringLiteral("pmSort"));
    // The button's menu has no keys; the item menu's items get Ctrl+N, Ctrl+A and Ctrl+D.
    addSortItems(pmSort, QStringLiteral("miSort"), { QKeySequence(), QKeySequence(), QKeySequence() });
    connect(pmSort, &QMenu::aboutToShow, this, Guarded([this] { pmSortPopup(); }));

    pmField = new QMenu(this);
    pmField->setObjectName(QStringLiteral("pmField"));
    miRename = pmField->addAction(QString());
    miRename->setObjectName(QStringLiteral("miRename"));
    miRename->setShortcut(QKeySequence(Qt::Key_F2));
    connect(miRename, &QAction::triggered, this, Guarded([this] { miRenameClick(); }));
    miDelete = pmField->addAction(QString());
    miDelete->setObjectName(QStringLiteral("miDelete"));
    miDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(miDelete, &QAction::triggered, this, Guarded([this] { DelRField(); }));
    pmField->addSeparator();
    addSortItems(pmField, QStringLiteral("miField"),
                 { QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_A),
                   QKeySequence(Qt::CTRL | Qt::Key_D) });
    connect(pmField, &QMenu::aboutToShow, this, Guarded([this] { pmFieldPopup(); }));
    // The item menu's keys work while the list has the focus, not while a
    // caption is being typed (Ctrl+A there selects the text).
    for (QAction *item : pmField->actions()) {
        // Separators and items without a key are not added to the list.
        if (item->shortcut().isEmpty())
            continue;
        // Added to the list with WidgetShortcut, so the keys work without the menu being open.
        item->setShortcutContext(Qt::WidgetShortcut);
        lvRFields->addAction(item);
    }

    // Captions before the first opening, for the keys' tool tips and for
    // assistive tools that read menus without opening them.
    CatchErrors([this] {
        pmSortPopup();
        pmFieldPopup();
    });
}

TRFieldList &TdlgFldedit::RFields() const
{
    // Reached through the panel on each call; the dialog keeps no copy of the list.
    return m_panel.QResult().RFields();
}

const std::string &TdlgFldedit::Title(int index) const
{
    return m_panel.Model().Title(index);
}

int TdlgFldedit::SelectedLine() const
{
    const QList<QTreeWidgetItem *> selected = lvRFields->selectedItems();
    // With single selection the first selected line is the only one; -1 when none is selected.
    return selected.isEmpty() ? -1 : lvRFields->indexOfTopLevelItem(selected.first());
}

void TdlgFldedit::SelectLine(int line)
{
    QTreeWidgetItem *item = lvRFields->topLevelItem(line);
    // Also makes the line current, so keyboard moves continue from it.
    lvRFields->setCurrentItem(item, CaptionColumn, QItemSelectionModel::ClearAndSelect);
    lvRFields->scrollToItem(item);
}

void TdlgFldedit::InsertLine(int position)
{
    // The field must already be in RFields() at this position: the list line mirrors it.
    const TResultField &field = *RFields().Items(position);
    auto line = std::make_unique<QTreeWidgetItem>(QStringList {
        ToQString(field.Caption()), ToQString(SortingTitle(m_panel.Model().Titles(), field.Sorting)) });
    line->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                   | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    // The tree takes over the item when it is inserted.
    lvRFields->insertTopLevelItem(position, line.release());
}

void TdlgFldedit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Titles are set on each showing, from the model's titles at that time.
    CatchErrors([this] { ApplyTitles(); });
}

void TdlgFldedit::ApplyTitles()
{
    lblFields->setText(ToQString(Title(TitleAvailableFields)));
    lvRFields->headerItem()->setText(CaptionColumn, ToQString(Title(TitleResultFields)));
    lvRFields->headerItem()->setText(SortingColumn, ToQString(Title(TitleSorted)));
    const std::pair<QToolButton *, int> hints[] = {
        { sbMakeField, TitleCreateRField }, { sbDel, TitleDeleteRField }, { sbSort, TitleSortingType } };
    for (const auto &[button, title] : hints) {
        button->setToolTip(ToQString(Title(title)));
        // The buttons show only icons, so the tool tip also serves as their accessible name.
        button->setAccessibleName(button->toolTip());
    }
}

void TdlgFldedit::UpdateControls()
{
    const bool selected = SelectedLine() >= 0;
    sbDel->setEnabled(selected);
    sbSort->setEnabled(selected);
    // The formula box is hidden while no line is selected, since it has no field to show.
    gbRFProps->setVisible(selected);
}

void TdlgFldedit::OpenButtonMenu(QMenu *menu, QToolButton *button)
{
    // A formula being typed is closed without storing it before the menu opens.
    if (edFormula->hasFocus())
        LeaveFormulaEdit();
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TdlgFldedit::pmMakePopup()
{
    const int selected = int(lbFields->selectedItems().size());
    for (QAction *item : pmMake->actions()) {
        // The separator shows only while zero or one field is selected; MakeItemOffered decides
        // each other item by its kind and that count.
        if (item->isSeparator())
            item->setVisible(selected <= 1);
        else
            item->setVisible(MakeItemOffered(MakeItem(item->data().toInt()), selected));
    }
}

void TdlgFldedit::pmSortPopup()
{
    for (QAction *item : pmSort->actions())
        item->setText(ToQString(Title(TitleNotSorted + item->data().toInt())));
}

void TdlgFldedit::pmFieldPopup()
{
    for (QAction *item : pmField->actions())
        if (!item->isSeparator() && item != miRename && item != miDelete)
            item->setText(ToQString(Title(TitleNotSorted + item->data().toInt())));
    miRename->setText(ToQString(Title(TitleRename)));
    miDelete->setText(ToQString(Title(TitleDelete)));
}

void TdlgFldedit::miAsIsClick(MakeItem item)
{
    // Uses the current field, not the whole selection; with no current field nothing is made.
    const int current = lbFields->currentRow();
    if (current < 0)
        return;
    // AddResultField gives the new field's position in RFields(), where its line is inserted.
    InsertLine(AddResultField(RFields(), *m_panel.DbStruct()->Fields(current), item));
    SelectLine(lvRFields->topLevelItemCount() - 1);
    RFieldScrolled();
    UpdateControls();
}

void TdlgFldedit::sbMakeComplexField(MakeItem item)
{
    std::vector<TDSField *> fields;
    // Fields are collected in list order; index k of the list is index k of the structure's
    // fields.
    for (int k = 0; k < lbFields->count(); ++k)
        if (lbFields->item(k)->isSelected())
            fields.push_back(m_panel.DbStruct()->Fields(k));
    const int position = AddResultExpression(RFields(), fields, item);
    // A negative position means no field was made; the list stays as it was.
    if (position < 0)
        return;
    InsertLine(position);
    SelectLine(position);
    RFieldScrolled();
    UpdateControls();
}

void TdlgFldedit::RFieldScrolled()
{
    // With no lines there is no field to show, and the formula box keeps its last texts.
    const int count = lvRFields->topLevelItemCount();
    if (count == 0)
        return;
    int line = SelectedLine();
    // With no selection the current line is taken, or else the last one, and selected with signals
    // blocked so this slot does not run again inside itself.
    if (line < 0) {
        const QSignalBlocker quiet(lvRFields);
        QTreeWidgetItem *focused = lvRFields->currentItem();
        line = focused ? lvRFields->indexOfTopLevelItem(focused) : count - 1;
        SelectLine(line);
    }
    const TResultField &field = *RFields().Items(line);
    edFormula->setText(ToQString(field.Formula));
    ddlFormula->SetCaption(ToQString(FormulaCaption(field)));
    QStringList placeholders;
    for (const std::string &text : PlaceholderLines(field))
        placeholders.append(ToQString(text));
    memDSFields->setPlainText(placeholders.join(QLatin1Char('\n')));

    // The formula is kept as typed; a formula the build would refuse is
    // marked at once, and its tool tip says why.
    const QString problem = TranslatedMessage(ToQString(FormulaProblem(RFields(), line)));
    QPalette palette = ddlFormula->palette();
    // Blue when FormulaProblem gives no message, red when it gives one.
    palette.setColor(QPalette::WindowText, problem.isEmpty() ? QColor(Qt::blue) : QColor(Qt::red));
    ddlFormula->setPalette(palette);
    ddlFormula->setToolTip(problem);
    ddlFormula->setAccessibleDescription(problem);
}

void TdlgFldedit::DelRField()
{
    // An open formula edit is closed without storing, since its field may be the one deleted.
    if (edFormula->hasFocus())
        LeaveFormulaEdit();
    const int line = SelectedLine();
    if (line < 0)
        return;
    {
        // The field and its line go out together; the taken item is deleted when this block ends.
        const QSignalBlocker quiet(lvRFields);
        RFields().Delete(line);
        std::unique_ptr<QTreeWidgetItem> removed(lvRFields->takeTopLevelItem(line));
        // LineAfterDelete gives the line to select next, or a negative number when none is left.
        if (const int next = LineAfterDelete(line, lvRFields->topLevelItemCount()); next >= 0)
            SelectLine(next);
    }
    UpdateControls();
    // Runs after UpdateControls so the formula box shows the newly selected field; on an empty
    // list it returns at once.
    RFieldScrolled();
}

void TdlgFldedit::miSortClick(int sorting)
{
    if (edFormula->hasFocus())
        LeaveFormulaEdit();
    const int line = SelectedLine();
    if (line < 0)
        return;
    TResultField &field = *RFields().Items(line);
    // Changed is reported only when the value really differs.
    if (field.Sorting != sorting) {
        field.Sorting = std::uint8_t(sorting);
        RFields().Changed();
    }
    // The sort word is rewritten in any case; blocked so no itemChanged reaches the caption
    // handler.
    const QSignalBlocker quiet(lvRFields);
    lvRFields->topLevelItem(line)->setText(
        SortingColumn, ToQString(SortingTitle(m_panel.Model().Titles(), sorting)));
}

void TdlgFldedit::miRenameClick()
{
    const int line = SelectedLine();
    if (line < 0)
        return;
    // The focus goes to the list first, so the editor opens there even when the item was triggered
    // from a menu.
    lvRFields->setFocus();
    lvRFields->editItem(lvRFields->topLevelItem(line), CaptionColumn);
}

void TdlgFldedit::lvRFieldsEdited(QTreeWidgetItem *line, int column)
{
    // Only the caption column is typed into; other changes are ignored.
    if (column != CaptionColumn)
        return;
    const int position = lvRFields->indexOfTopLevelItem(line);
    if (position < 0)
        return;
    TResultField &field = *RFields().Items(position);
    const QString caption = line->text(CaptionColumn);
    // A blank caption is put back to the stored one, under a blocker so this handler does not run
    // again, and the exception carries the message to CatchErrors.
    if (caption.trimmed().isEmpty()) {
        // The grid's column would have no title and the caption list a gap.
        const QSignalBlocker quiet(lvRFields);
        line->setText(CaptionColumn, ToQString(field.Caption()));
        throw Exception(ToStdString(tr("A result field needs a caption")));
    }
    // An unchanged caption reports no change.
    if (ToStdString(caption) == field.Caption())
        return;
    field.SetCaption(ToStdString(caption));
    RFields().Changed();
    // Messages about the formula name the field by its caption.
    if (position == SelectedLine())
        RFieldScrolled();
}

void TdlgFldedit::lvRFieldsDragDrop(const QPoint &point)
{
    // The dragged line is the selected one, since the drag starts from the selection.
    const int dragged = SelectedLine();
    if (dragged < 0)
        return;
    const int count = lvRFields->topLevelItemCount();
    // DropPosition turns the target line (-1 below the lines) and the count into the field's new
    // index.
    const int position = DropPosition(dragged, lvRFields->LineAt(point), count);
    if (position != dragged) {
        const QSignalBlocker quiet(lvRFields);
        RFields().Move(dragged, position);
        // The same item is taken out and put back, so its texts move with it.
        QTreeWidgetItem *line = lvRFields->takeTopLevelItem(dragged);
        lvRFields->insertTopLevelItem(position, line);
        SelectLine(position);
    }
    lvRFields->setFocus();
    RFieldScrolled();
    UpdateControls();
}

void TdlgFldedit::ShowFormulaEdit()
{
    const int line = SelectedLine();
    if (line < 0)
        return;
    // Opens on the stored formula, not on what an edit left off with Escape.
    edFormula->setText(ToQString(RFields().Items(line)->Formula));
    ddlFormula->hide();
    edFormula->show();
    memDSFields->show();
    edFormula->setFocus();
}

void TdlgFldedit::HideFormulaEdit()
{
    edFormula->hide();
    memDSFields->hide();
    ddlFormula->show();
}

void TdlgFldedit::LeaveFormulaEdit()
{
    // The focus moves off the edit before it is hidden, so it does not pass on to whatever widget
    // comes next.
    lvRFields->setFocus();
    // The focus moves only in an active window; the edit closes either way.
    HideFormulaEdit();
}

void TdlgFldedit::StoreFormula()
{
    // With no selected line nothing is stored, but the edit still closes.
    const int line = SelectedLine();
    if (line >= 0) {
        TResultField &field = *RFields().Items(line);
        const std::string formula = ToStdString(edFormula->text());
        // Changed is reported only when the typed formula differs from the stored one.
        if (formula != field.Formula) {
            field.Formula = formula;
            RFields().Changed();
        }
    }
    LeaveFormulaEdit();
    // Refreshes the caption, placeholders and colour from the formula just stored.
    RFieldScrolled();
}

bool TdlgFldedit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Escape closes the edit without storing; returning true keeps the key from the dialog.
        if (watched == edFormula && key == Qt::Key_Escape) {
            // Not the dialog's Escape, which would close it.
            LeaveFormulaEdit();
            return true;
        }
        // Enter stores the formula and closes the edit.
        if (watched == edFormula && enter) {
            CatchErrors([this] { StoreFormula(); });
            return true;
        }
        if (watched == lbFields && key == Qt::Key_Insert) {
            CatchErrors([this] { miAsIsClick(MakeAsIs); });
            return true;
        }
        // Enter, Space or F2 on the focused label opens the edit, as a click does.
        if (watched == ddlFormula && (enter || key == Qt::Key_Space || key == Qt::Key_F2)) {
            CatchErrors([this] { ShowFormulaEdit(); });
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == edFormula) {
        // Another window or the edit's own context menu taking the focus
        // leaves the formula being typed open.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Any other loss of focus closes the edit without storing what was typed.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            HideFormulaEdit();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tessera
