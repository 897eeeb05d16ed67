#include <tessera/dropdownlabel.h>

#include "controlsaccessible_p.h"

#include <tessera/exceptions.h>


#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>
#include <string>

namespace tessera {

TDropDownLabel::TDropDownLabel(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    InstallControlsAccessibility();
    // Captions are data (typed values such as "a<b"), never markup.
    setTextFormat(Qt::PlainText);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("DropDownMenu"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("DropDownEdit"));
    m_edit->setFrame(false);
    m_edit->setGeometry(0, 0, 0, 0);
    m_edit->hide();
    m_edit->installEventFilter(this);

    SetCaption(PlaceholderCaption);
}

TDropDownLabel::~TDropDownLabel()
{
    // An open edit box lives under the label's parent; bring it home so that it
    // goes with the label instead of outliving it.
    if (m_edit) {
        m_edit->removeEventFilter(this);
        if (m_edit->parent() != this)
            m_edit->setParent(this);
    }
}

void TDropDownLabel::SetAutoSize(bool autoSize)
{
    if (m_autoSize == autoSize)
        return;
    m_autoSize = autoSize;
    FitToCaption();
}

void TDropDownLabel::SetCaption(const QString &caption)
{
    const bool changed = caption != text();
    setText(caption);
    FitToCaption();
    if (changed)
        AnnounceCaptionChange(this, caption);
}

void TDropDownLabel::FitToCaption()
{
    if (m_autoSize)
        resize(sizeHint());
}

void TDropDownLabel::SetItemIndex(int index)
{
    // Refuse before remembering anything, so a bad index leaves the label whole.
    if (index < -1 && m_dropDownType == ddtList)
        throw EListError(index);

    m_itemIndex = index;
    if (index == -1) {
        m_value.clear();
        SetCaption(PlaceholderCaption);
        return;
    }
    if (m_dropDownType != ddtList)
        return;

    if (index < m_items.size())
        SetCaption(m_items.at(index));
    if (index < m_values.size())
        m_value = m_values.at(index);
    else
        // The placeholder stands for "no value" and must never become one.
        m_value = Caption() == PlaceholderCaption ? QString() : Caption();
    if (Caption().trimmed().isEmpty()) {
        SetCaption(PlaceholderCaption);
        m_value.clear();
    }
}

void TDropDownLabel::SetValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (m_dropDownType == ddtList) {
        int found = -1;
        for (int i = 0; i < m_values.size(); ++i) {
            if (m_values.at(i).compare(value, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
        SetItemIndex(found);
        return;
    }
    SetCaption(m_value.isEmpty() ? PlaceholderCaption : m_value);
}

void TDropDownLabel::Click()
{
    QPointer<TDropDownLabel> self(this);
    Q_EMIT OnClick(this);
    if (!self)
        return;
    switch (m_dropDownType) {
    case ddtList:
        DropDownList();
        break;
    case ddtEdit:
        DropDownEdit();
        break;
    case ddtCustom:
        Q_EMIT OnCustomDropDown(this);
        break;
    }
}

bool TDropDownLabel::IsEditOpen() const
{
    return m_edit && m_edit->isVisible();
}

void TDropDownLabel::DropDownList()
{
    m_menu->clear();
    for (int i = 0; i < m_items.size(); ++i)
        m_menu->addAction(m_items.at(i))->setData(i);

    // The menu is modal; a handler reached while it is open may destroy the label.
    QPointer<TDropDownLabel> self(this);
    QAction *picked = m_menu->exec(mapToGlobal(QPoint(0, height())));
    if (!self || !picked)
        return;
    SetItemIndex(picked->data().toInt());
    Q_EMIT AfterDropUp(this);
}

void TDropDownLabel::DropDownEdit()
{
    if (!m_edit)
        return;
    // Over the label's parent the box may grow past the label's right edge; a
    // label without a parent can only host it itself.
    QWidget *host = parentWidget() ? parentWidget() : this;
    if (m_edit->parentWidget() != host)
        m_edit->setParent(host);
    const QPoint topLeft = host == this ? QPoint(0, 0) : pos();
    // The label's font keeps the typed text where the caption was and makes
    // the widening measurement match what is shown; without the underline of
    // a link, the box reads as a place to type.
    QFont editFont = font();
    editFont.setUnderline(false);
    m_edit->setFont(editFont);
    m_edit->setGeometry(topLeft.x(), topLeft.y(), width(), QFontMetrics(font()).height());
    m_edit->setText(Caption() == PlaceholderCaption ? QString() : Caption());
    m_refocusAfterEdit = hasFocus();
    m_edit->show();
    m_edit->raise();
    m_edit->setFocus(Qt::MouseFocusReason);
    // A click on something that takes no focus (the panel's background) must
    // close the box as well; watched only while it is open.
    QCoreApplication::instance()->installEventFilter(this);
}

void TDropDownLabel::CloseEdit()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // Back to the label before the box hides: a hidden focus widget would
    // hand the focus on to the next control instead.
    if (m_refocusAfterEdit && m_edit && m_edit->hasFocus()) {
        m_refocusAfterEdit = false;
        setFocus(Qt::OtherFocusReason);
    }
    m_refocusAfterEdit = false;
    if (m_edit)
        m_edit->hide();
}

bool TDropDownLabel::EditKeyDown(int key)
{
    // Measured before the key is applied; the extra "A" leaves room for the
    // character about to be inserted. The box never shrinks while open.
    const int wanted
        = QFontMetrics(font()).horizontalAdvance(m_edit->text() + QLatin1Char('A')) + 8;
    if (m_edit->width() < wanted)
        m_edit->resize(wanted, m_edit->height());

    if (key == Qt::Key_Escape) {
        CloseEdit();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString typed = m_edit->text();
        SetCaption(typed.trimmed().isEmpty() ? PlaceholderCaption : typed);
        CloseEdit();
        SetValue(Caption() == PlaceholderCaption ? QString() : Caption());
        Q_EMIT AfterDropUp(this);
        return true;
    }
    return false;
}

bool TDropDownLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Consumed Enter and Escape must not reach a dialog's default or
            // cancel button.
            return EditKeyDown(static_cast<QKeyEvent *>(event)->key());
        case QEvent::FocusOut:
            // The edit box's own context menu takes the focus only for a moment.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                CloseEdit();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::MouseButtonPress && m_edit && m_edit->isVisible()) {
        // Clicks in a popup (the edit box's context menu) belong to the box.
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && target != m_edit && !QApplication::activePopupWidget()
            && !m_edit->isAncestorOf(target))
            CloseEdit();
    }
    return QLabel::eventFilter(watched, event);
}

void TDropDownLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    QLabel::mousePressEvent(event);
    event->accept();
}

void TDropDownLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = event->button() == Qt::LeftButton && m_leftPressed
        && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    QLabel::mouseReleaseEvent(event);
    event->accept();
    if (click)
        Click();
}

void TDropDownLabel::SetErrorMark(const QString &message)
{
    if (message == m_errorMark)
        return;
    m_errorMark = message;
    setToolTip(message);
    update();
}

void TDropDownLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TDropDownLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_errorMark.isEmpty() && !hasFocus())
        return;
    // Both marks are drawn over the label's own area, so nothing moves.
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    if (!m_errorMark.isEmpty()) {
        painter.setPen(QPen(QColor(220, 0, 0), 1));
        painter.drawRect(frame);
    }
    if (hasFocus()) {
        QPen dotted(palette().color(QPalette::Active, QPalette::Highlight), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(m_errorMark.isEmpty() ? frame : frame.adjusted(1, 1, -1, -1));
    }
}

void TDropDownLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    update();
}

void TDropDownLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
}

void TDropDownLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitToCaption();
}

} // namespace tessera
