/*
 * Builds and lays out the widgets that show one filter row of the query panel: a numbered menu
 * button followed by words and drop-down labels, all on a strip widget. FilterRowControls owns the
 * strip and the shared pieces. BracketControls shows a bracket's head and tail titles and its link
 * word; ConditionControls shows a condition's field, operation, values and value-format word.
 * Model changes come in through RowChanged, which refreshes the labels and calls Arrange. A user's
 * pick arrives as AfterDropUp and goes through LabelChanged to the panel. Arrange places the
 * controls left to right and reports their bounds through RowPlaced; UpdateShown hides strips
 * outside the visible range.
 */
#include "filterrowcontrols_p.h"
#include "oxquerypanel_p.h"

#include <tessera/dropdownlabel.h>
#include <tessera/errordisplay.h>
#include <tessera/filterbtn.h>
#include <tessera/oxquerypanel.h>
#include <tessera/qtstrings.h>

#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPointer>

namespace tessera {

namespace {

// Room right of a row's last word for a growing edit box.
constexpr int StripSlack = 4096;

} // namespace

// --- FilterRowControls -----------------------------------------------------

FilterRowControls::FilterRowControls(TOxQueryPanelPrivate &panel, TFilterRow &row)
    : m_panel(panel)
    , m_view(panel.Panel())
    , m_row(row)
{
    // The strip is parented to the panel's content and starts hidden; UpdateShown decides when it
    // appears. Every control of the row is a child of the strip.
    m_strip = std::make_unique<QWidget>(panel.Content());
    m_strip->setObjectName(QStringLiteral("RowStrip"));
    m_strip->hide();
    m_button = std::make_unique<TFilterBtn>(&row, m_strip.get());
    // The button's flat and rounded looks are taken from the panel options once, at creation.
    m_button->SetFlat(m_view.Options().Contains(tessera::poFlatButtons));
    m_button->SetRounded(m_view.Options().Contains(tessera::poRoundButtons));
    m_button->show();
    TFilterBtn *button = m_button.get();
    // The connection ends when either the button or the panel widget is destroyed.
    QObject::connect(button, &TOxRndBtn::OnClick, &m_view,
                     [&panel, button](TOxRndBtn *) { panel.OpenMenu(button); });
    // The header gets a fixed name. Other rows fill %1 with the button caption, which Arrange sets
    // to the row number.
    m_button->SetAccessibleNameFormat(IsHeader() ? QObject::tr("Header row menu")
                                                 : QObject::tr("Row %1 menu"));
    // Elem2 is made here for both kinds of row: it is the link word of a bracket and the operation
    // of a condition.
    m_elem2 = NewDropDownLabel(QStringLiteral("Elem2"));
}

FilterRowControls::~FilterRowControls() = default;

std::unique_ptr<TDropDownLabel> FilterRowControls::NewDropDownLabel(const QString &objectName)
{
    auto label = std::make_unique<TDropDownLabel>(m_strip.get());
    label->setObjectName(objectName);
    label->show();
    // LabelChanged is virtual, so each pick reaches the bracket or condition override, run through
    // CatchErrors.
    QObject::connect(label.get(), &TDropDownLabel::AfterDropUp, &m_view,
                     [this](TDropDownLabel *sender) { CatchErrors([&] { LabelChanged(sender); }); });
    // The panel widget also sees the events of this label's edit box.
    label->EditBox()->installEventFilter(&m_view);
    return label;
}

std::unique_ptr<QLabel> FilterRowControls::NewPlainLabel(const QString &objectName,
                                                          const QString &text)
{
    auto label = std::make_unique<QLabel>(m_strip.get());
    label->setObjectName(objectName);
    // Titles and ValFormat words are shown as typed, like the drop-down labels.
    label->setTextFormat(Qt::PlainText);
    label->show();
    SetPlainText(*label, text);
    return label;
}

void FilterRowControls::SetPlainText(QLabel &label, const QString &text)
{
    label.setText(text);
    const QFontMetrics metrics(label.font());
    // The label is sized exactly to its text, so an empty text gives width 0 but a full line
    // height.
    label.resize(metrics.horizontalAdvance(text), metrics.height());
}

void FilterRowControls::DrawAsLink(TDropDownLabel &label)
{
    // The palette and font are set only when they differ. Setting a font sends a FontChange, which
    // makes an auto-sized drop-down label refit.
    if (label.palette().color(QPalette::WindowText) != QColor(Qt::blue)) {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label.setPalette(palette);
    }
    QFont font = label.font();
    if (!font.underline()) {
        font.setUnderline(true);
        label.setFont(font);
    }
}

bool FilterRowControls::IsHeader() const
{
    // The header is the row that is the view's root bracket, compared by address.
    return &m_row == m_view.RootBracket();
}

std::vector<QWidget *> FilterRowControls::LineControls() const
{
    // The button is always first, and Arrange relies on that by starting after it. Null members
    // are skipped. The rest follow in screen order: elem1, elem2, elem3, the value-format word,
    // then the second value.
    std::vector<QWidget *> controls{m_button.get()};
    for (QWidget *w : {static_cast<QWidget *>(m_elem1.get()), static_cast<QWidget *>(m_elem2.get()),
                       static_cast<QWidget *>(m_elem3.get()),
                       static_cast<QWidget *>(m_valFormatLabel.get()),
                       static_cast<QWidget *>(m_value2Label.get())})
        if (w)
            controls.push_back(w);
    return controls;
}

void FilterRowControls::SetVisible(bool visible)
{
    if (visible)
        for (QLabel *label : {m_elem1.get(), static_cast<QLabel *>(m_elem2.get()), m_elem3.get(),
                              static_cast<QLabel *>(m_value2Label.get())})
            if (auto *dropDown = qobject_cast<TDropDownLabel *>(label))
                DrawAsLink(*dropDown);
    // The row already stands on its line; the scroll range may have to take it in.
    if (visible)
        m_panel.RowPlaced(Bounds());
    UpdateShown();
}

void FilterRowControls::UpdateShown()
{
    // A strip that holds the focus stays: hiding it would hand the focus
    // on to the next control, and the panel would scroll back to that one.
    const QWidget *focus = QApplication::focusWidget();
    // A strip shows while its row is visible and its vertical span is in view, or while it
    // contains the focus widget.
    const bool shown = m_row.Visible()
        && (m_panel.IsInView(m_strip->y(), m_strip->y() + m_strip->height())
            || (focus && m_strip->isAncestorOf(focus)));
    // When nothing changed, setVisible is not called again.
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_strip->setVisible(shown);
}

QRect FilterRowControls::Bounds() const
{
    QRect bounds;
    for (QWidget *control : LineControls())
        bounds |= control->geometry();
    // Control geometries are relative to the strip; moving them by the strip's position gives
    // content coordinates.
    return bounds.translated(m_strip->pos());
}

void FilterRowControls::Arrange()
{
    // The caption is refreshed first because a non-header button's width is measured from the row
    // number.
    m_button->SetCaption(ToQString(m_row.RowNo()));
    const int h = m_view.TextHeight(QStringLiteral("1"));
    int x = 0;
    int y = 0;
    int width = 0;
    if (IsHeader()) {
        // The header gets a square button at the header position. Other rows size the button to
        // the number plus 8, and take their line from LineIndex: with h=16, RowSpace=4 and
        // LineIndex 2, y=(16+1+3+4)*2+5=53. Indentation is Depth times TabSpace.
        width = h + 1;
        x = m_view.HeaderLeft();
        y = m_view.HeaderTop();
    } else {
        width = m_view.TextWidth(ToQString(m_row.RowNo())) + 8;
        y = (h + 1 + 3 + m_view.RowSpace()) * m_row.LineIndex() + 5;
        x = m_row.Depth() * m_view.TabSpace();
    }
    // Inside the strip every control sits at y 0; the strip itself carries the line's y.
    m_button->setGeometry(x, 0, width, h + 1);

    QRect bounds = m_button->geometry();
    QWidget *previous = m_button.get();
    const std::vector<QWidget *> controls = LineControls();
    // Each control keeps its own width and starts ElemSpace right of the previous one. A button at
    // x=20 that is 24 wide, with ElemSpace 5, puts the next control at 49.
    for (auto it = controls.begin() + 1; it != controls.end(); ++it) {
        (*it)->move(previous->x() + previous->width() + m_view.ElemSpace(), 0);
        bounds |= (*it)->geometry();
        previous = *it;
    }
    // The strip reaches well past the last word, so that an edit box opened
    // on a value may grow while the user types.
    m_strip->setGeometry(0, y, bounds.right() + 1 + StripSlack, h + 1);
    // Only visible rows report their place to the panel.
    if (m_row.Visible())
        m_panel.RowPlaced(bounds.translated(0, y));
    UpdateShown();
}

void FilterRowControls::RowChanged(RowChange what)
{
    switch (what) {
    case RowChange::RowNo:
    case RowChange::LineIndex:
        Arrange();
        break;
    case RowChange::Visible:
        SetVisible(m_row.Visible());
        break;
    default:
        break;
    }
}

// --- BracketControls -------------------------------------------------------

BracketControls::BracketControls(TOxQueryPanelPrivate &panel, TFilterBracket &bracket)
    : FilterRowControls(panel, bracket)
{
    // A bracket's Elem1 and Elem3 are plain words (head and tail text); only the link word is a
    // drop-down.
    m_elem1 = NewPlainLabel(QStringLiteral("Elem1"), QString());
    m_elem3 = NewPlainLabel(QStringLiteral("Elem3"), QString());
    QStringList words;
    m_view.GetLinkWords(words);
    m_elem2->SetItems(words);
    m_elem2->SetAccessibleNameFormat(QObject::tr("Link word: %1"));
    ShowTitle();
    ShowLinkType();
    Arrange();
    // A hidden bracket keeps the strip hidden from the base constructor.
    if (bracket.Visible())
        SetVisible(true);
}

TFilterBracket &BracketControls::Bracket() const
{
    return *m_row.AsBracket();
}

void BracketControls::ShowTitle()
{
    SetPlainText(*m_elem1, ToQString(Bracket().HeadText()));
    SetPlainText(*m_elem3, ToQString(Bracket().TailText()));
}

void BracketControls::ShowLinkType()
{
    // A link type past the end of the words becomes -1, which shows the placeholder.
    const int linkType = Bracket().LinkType();
    // A hand-edited query may hold a link type with no word; it shows as blank.
    m_elem2->SetItemIndex(linkType < m_elem2->Items().size() ? linkType : -1);
}

void BracketControls::RowChanged(RowChange what)
{
    switch (what) {
    case RowChange::Title:
        // The header's words follow the titles each time it is shown again.
        if (IsHeader()) {
            // The link words come from the view, so the header reloads them before showing its
            // link type again.
            QStringList words;
            m_view.GetLinkWords(words);
            m_elem2->SetItems(words);
            ShowLinkType();
        }
        ShowTitle();
        Arrange();
        break;
    case RowChange::LinkType:
        ShowLinkType();
        Arrange();
        break;
    default:
        FilterRowControls::RowChanged(what);
        break;
    }
}

void BracketControls::LabelChanged(TDropDownLabel *label)
{
    // In a bracket, only Elem2 is a drop-down that can send a pick.
    if (label != m_elem2.get())
        return;
    if (IsHeader()) {
        // The header's change is handled by the view alone, with no Arrange here.
        m_view.HeaderLinkChanged();
        return;
    }
    // The picked index is passed to the panel as the new link type.
    m_panel.ChangeLinkType(Bracket(), label->ItemIndex());
    Arrange();
}

// --- ConditionControls ----------------------------------------------------------

ConditionControls::ConditionControls(TOxQueryPanelPrivate &panel, TFilterCond &cond)
    : FilterRowControls(panel, cond)
{
    // Items are display names and values are full names; with no structure the field label has no
    // items at all.
    auto fieldLabel = NewDropDownLabel(QStringLiteral("Elem1"));
    if (const TOxDBStructure *structure = m_view.DbStruct()) {
        StringList captions;
        StringList names;
        structure->GetFieldNames(TDSNameKind::nkFilterDisplayName, captions);
        structure->GetFieldNames(TDSNameKind::nkFilterFullName, names);
        fieldLabel->SetItems(ToQStringList(captions));
        fieldLabel->SetValues(ToQStringList(names));
    }
    fieldLabel->SetAccessibleNameFormat(QObject::tr("Field: %1"));
    // The label goes into the QLabel member only after its setup; FieldLabel casts it back.
    m_elem1 = std::move(fieldLabel);
    m_elem2->SetAccessibleNameFormat(QObject::tr("Operation: %1"));
    // The first value label starts as an edit drop-down; SetupValueLabel switches its type to
    // match the field.
    m_elem3 = NewValueLabel(QStringLiteral("Elem3"));
    Value1Label()->SetAccessibleNameFormat(QObject::tr("Value: %1"));

    // The field comes first because the operation items are built from it, and ShowOperat matches
    // the stored operation against those items.
    ShowField();
    ShowOperat();
    // Empty values already show as blanks; a read query brings its values along.
    for (int n : {1, 2})
        if (!cond.Value(n).empty())
            ShowValue(n);
    Arrange();
    if (cond.Visible())
        SetVisible(true);
}

TFilterCond &ConditionControls::Cond() const
{
    return *m_row.AsCond();
}

TDropDownLabel *ConditionControls::FieldLabel() const
{
    return static_cast<TDropDownLabel *>(m_elem1.get());
}

TDropDownLabel *ConditionControls::Value1Label() const
{
    return static_cast<TDropDownLabel *>(m_elem3.get());
}

std::unique_ptr<TDropDownLabel> ConditionControls::NewValueLabel(const QString &objectName)
{
    auto label = NewDropDownLabel(objectName);
    label->SetDropDownType(ddtEdit);
    QObject::connect(label.get(), &TDropDownLabel::OnCustomDropDown, &m_view,
                     [this](TDropDownLabel *sender) { CatchErrors([&] { CustomEdit(sender); }); });
    return label;
}

void ConditionControls::SetupValueLabel(TDropDownLabel &label)
{
    const TDSField *field = Cond().Field();
    if (!field)
        return;
    // For any other edit type the label keeps the type it had.
    switch (field->EditType()) {
    case etEdit:
        label.SetDropDownType(ddtEdit);
        break;
    case etList:
        label.SetDropDownType(ddtList);
        if (const TDSListEditor *editor = field->ListEditor()) {
            label.SetItems(ToQStringList(editor->Items));
            label.SetValues(ToQStringList(editor->Values));
        }
        break;
    case etCustom:
        label.SetDropDownType(ddtCustom);
        break;
    default:
        break;
    }
}

void ConditionControls::ShowField()
{
    TDropDownLabel &fieldLabel = *FieldLabel();
    const TDSField *field = Cond().Field();
    QStringList operats;
    if (field) {
        const QString name = ToQString(field->FullName());
        if (fieldLabel.Value() != name)
            fieldLabel.SetValue(name);
        for (int i = 0; i < field->OperatCount(); ++i)
            operats.append(ToQString(field->Operat(i)->DisplayName));
        fieldLabel.SetErrorMark(QString());
    } else {
        // Clearing the value through SetValue leaves the field label showing the placeholder.
        fieldLabel.SetValue(QString());
        // A field name read from a query that the structure lacks stays
        // visible and marked, so the user sees what to replace.
        const QString missing = ToQString(Cond().UnresolvedFieldName());
        if (!missing.isEmpty())
            fieldLabel.SetCaption(missing);
        fieldLabel.SetErrorMark(
            missing.isEmpty()
                ? QString()
                : QObject::tr("The structure has no field %1: pick another field").arg(missing));
    }
    // Items and values are the same display names, so SetValue with an operation's name finds its
    // index.
    m_elem2->SetItems(operats);
    m_elem2->SetValues(operats);
    // The value labels are reset to the field's edit type; the second one only if it exists.
    SetupValueLabel(*Value1Label());
    if (m_value2Label)
        SetupValueLabel(*m_value2Label);
}

void ConditionControls::ShowOperat()
{
    const TDSOperat *operat = Cond().Operat();
    // Any old second-value and value-format labels are deleted before new ones are made, so a
    // change of operation never leaves stale words behind.
    m_value2Label.reset();
    m_valFormatLabel.reset();
    if (!operat) {
        m_elem2->SetValue(QString());
        const QString missing = ToQString(Cond().UnresolvedOperatName());
        if (!missing.isEmpty())
            m_elem2->SetCaption(missing);
        m_elem2->SetErrorMark(
            missing.isEmpty() ? QString()
                              : QObject::tr("The structure has no operation %1").arg(missing));
        return;
    }
    m_elem2->SetErrorMark(QString());
    const QString name = ToQString(operat->DisplayName);
    if (m_elem2->Value() != name)
        m_elem2->SetValue(name);
    // A field the structure lacks offers no operations: the one stored is
    // still what the condition asks, so it stays in view.
    if (m_elem2->ItemIndex() < 0)
        m_elem2->SetCaption(name);
    // The new labels show with their row; the next Arrange puts them in place.
    if (operat->ValueCount() >= 2) {
        // Only an operation with at least two values gets a second value label.
        m_value2Label = NewValueLabel(QStringLiteral("Value2Label"));
        m_value2Label->SetAccessibleNameFormat(QObject::tr("Second value: %1"));
        DrawAsLink(*m_value2Label);
        SetupValueLabel(*m_value2Label);
        m_value2Label->show();
    }
    if (!operat->ValFormat.empty()) {
        m_valFormatLabel = NewPlainLabel(QStringLiteral("ValFormatLabel"), ToQString(operat->ValFormat));
        m_valFormatLabel->show();
    }
}

void ConditionControls::ShowValue(int n)
{
    // For n == 2 with no second label, nothing is shown.
    TDropDownLabel *label = n == 1 ? Value1Label() : m_value2Label.get();
    if (!label)
        return;
    const QString value = ToQString(Cond().Value(n));
    // A value that failed to build stays marked until it changes.
    label->SetErrorMark(QString());
    label->SetValue(value);
    QString caption = label->Caption();
    // The caption after SetValue is handed to the panel's ChangeValue. The label takes it only if
    // it differs afterwards, so an unchanged caption is not set again.
    m_panel.ChangeValue(Cond().Field(), value, caption);
    if (label->Caption() != caption)
        label->SetCaption(caption);
}

void ConditionControls::RowChanged(RowChange what)
{
    switch (what) {
    case RowChange::Field:
        ShowField();
        Arrange();
        break;
    case RowChange::Operat:
        ShowOperat();
        Arrange();
        break;
    case RowChange::Value1:
        ShowValue(1);
        Arrange();
        break;
    case RowChange::Value2:
        ShowValue(2);
        Arrange();
        break;
    default:
        FilterRowControls::RowChanged(what);
        break;
    }
}

void ConditionControls::LabelChanged(TDropDownLabel *label)
{
    TFilterCond &cond = Cond();
    // The sender decides what is changed; any label other than elem1, elem2 or elem3 is the second
    // value.
    m_panel.ChangeCondition(cond, [&] {
        if (label == m_elem1.get()) {
            TOxDBStructure *structure = m_view.DbStruct();
            TDSField *field = structure
                ? structure->FindField(TDSNameKind::nkFullName, label->Value().toStdString())
                : nullptr;
            // A full name the structure does not know leaves the field unchanged.
            if (field)
                cond.SetField(field);
        } else if (label == m_elem2.get()) {
            const TDSField *field = cond.Field();
            const int index = label->ItemIndex();
            // The operation items were built from this field's operations in the same order, so
            // item i is Operat(i). Out-of-range indexes are ignored.
            if (field && index >= 0 && index < field->OperatCount())
                cond.SetOperat(field->Operat(index));
        } else if (label == m_elem3.get()) {
            cond.SetValue(1, label->Value().toStdString());
        } else {
            cond.SetValue(2, label->Value().toStdString());
        }
    });
    // The labels' widths may have changed, so the line is laid out again.
    Arrange();
}

void ConditionControls::CustomEdit(TDropDownLabel *label)
{
    // Any label other than elem3 is treated as the second value.
    const int n = label == m_elem3.get() ? 1 : 2;
    QString value = ToQString(Cond().Value(n));
    // The application's handler may delete this very row (or load another
    // query); the label dies with the row, and then nothing here is left to set.
    QPointer<TDropDownLabel> alive(label);
    // Nothing is stored when the panel's CustomEdit returns false, or when the label was destroyed
    // during it.
    if (!m_panel.CustomEdit(Cond().Field(), value) || !alive)
        return;
    // The edited value is stored through ChangeCondition, the same path as a pick.
    m_panel.ChangeCondition(Cond(), [&] { Cond().SetValue(n, value.toStdString()); });
    Arrange();
}

} // namespace tessera
