/*
 * Gives Qt accessibility interfaces to the rounded button, the filter button derived from it, and
 * the drop-down label, through a factory that Qt consults by class name. The interfaces keep no
 * state of their own: each name, value, state or action is read from the widget at the moment Qt
 * asks for it. Press actions go to the widget's Click. A separate helper sends name-change and
 * value-change events when a caption changes, but only while accessibility is active.
 */
#include "controlsaccessible_p.h"

#include <tessera/dropdownlabel.h>
#include <tessera/oxrndbtn.h>

#include <QAccessibleWidget>

namespace tessera {

namespace {

// An empty format gives the bare caption. A format containing %1 has the caption put in its place,
// so "Row %1 menu" with "3" gives "Row 3 menu". Any other format is used unchanged.
QString SpokenName(const QString &format, const QString &caption)
{
    if (format.isEmpty())
        return caption;
    return format.contains(QLatin1String("%1")) ? format.arg(caption) : format;
}

class RndBtnAccessible : public QAccessibleWidget
{
public:
    RndBtnAccessible(TOxRndBtn *button, QAccessible::Role role)
        : QAccessibleWidget(button, role)
    {
        // Registers OnClick as the controlling signal, so Qt can report the objects connected to
        // it as controlled by the button.
        addControllingSignal(QStringLiteral("OnClick(tessera::TOxRndBtn*)"));
    }

    // The cast holds because Factory builds this interface only for TOxRndBtn and TFilterBtn
    // objects.
    TOxRndBtn *Button() const { return static_cast<TOxRndBtn *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        // An accessibleName set on the widget wins. Otherwise the caption is spoken with every '&'
        // removed.
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty())
            return SpokenName(Button()->AccessibleNameFormat(),
                              QString(Button()->Caption()).remove(QLatin1Char('&')));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = Button()->State() == TOxRndBtn::Sunken;
        // Only the ButtonMenu role, which Factory gives to TFilterBtn, reports a popup and offers
        // the extra show-menu action.
        if (role() == QAccessible::ButtonMenu)
            s.hasPopup = true;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (role() == QAccessible::ButtonMenu)
            names << showMenuAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // Both actions do the same Click. On a disabled button they are consumed without effect
        // and never reach the base class.
        if (actionName == pressAction() || actionName == showMenuAction()) {
            if (Button()->isEnabled())
                Button()->Click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
};

class DropDownLabelAccessible : public QAccessibleWidget
{
public:
    explicit DropDownLabelAccessible(TDropDownLabel *label)
        : QAccessibleWidget(label, QAccessible::ButtonDropDown)
    { }

    TDropDownLabel *Label() const { return static_cast<TDropDownLabel *>(object()); }

    // The placeholder would be read out as a row of underscores.
    QString SpokenCaption() const
    {
        return Label()->Caption() == TDropDownLabel::PlaceholderCaption
            //: Read out for a drop-down label without a value.
            ? QObject::tr("empty")
            : Label()->Caption();
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // Name falls back to the format and the spoken caption, Value is always the spoken
            // caption, and Description carries the error mark when one is set.
            if (Label()->accessibleName().isEmpty())
                return SpokenName(Label()->AccessibleNameFormat(), SpokenCaption());
            break;
        case QAccessible::Value:
            return SpokenCaption();
        case QAccessible::Description:
            if (!Label()->ErrorMark().isEmpty())
                return Label()->ErrorMark();
            break;
        default:
            break;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Only list labels report a popup; edit and custom labels do not.
        s.hasPopup = Label()->DropDownType() == ddtList;
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction()) {
            Label()->Click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
};

// Qt asks with each class name of the object's hierarchy, most derived first.
QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    // For a TFilterBtn, Qt's first call carries its own class name, so it gets the menu-button
    // role before the TOxRndBtn name is ever tried. Names are namespace-qualified, as the
    // meta-object reports them. A nullptr lets Qt go on to the next base class name.
    if (className == QLatin1String("tessera::TFilterBtn"))
        return new RndBtnAccessible(static_cast<TOxRndBtn *>(object), QAccessible::ButtonMenu);
    if (className == QLatin1String("tessera::TOxRndBtn"))
        return new RndBtnAccessible(static_cast<TOxRndBtn *>(object), QAccessible::Button);
    if (className == QLatin1String("tessera::TDropDownLabel"))
        return new DropDownLabelAccessible(static_cast<TDropDownLabel *>(object));
    return nullptr;
}

} // namespace

void AnnounceCaptionChange(QObject *control, const QString &caption)
{
    // Asking for the interface makes one; with nobody listening a long query
    // would make one for every control for nothing.
    if (!QAccessible::isActive())
        return;
    // Two events are sent: NameChanged, because the name is built from the caption, and a value
    // change that carries the caption itself.
    QAccessibleEvent name(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(control, caption);
    QAccessible::updateAccessibility(&value);
}

void InstallControlsAccessibility()
{
    // A function-local static is initialised only once, so the factory is installed once no matter
    // how many controls call this.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace tessera
