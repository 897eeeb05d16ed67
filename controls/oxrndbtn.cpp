#include <tessera/oxrndbtn.h>

#include "controlsaccessible_p.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QShortcutEvent>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tessera {

namespace {

const QColor FlatOutlineColor(128, 128, 128);
const int TextFlags
    = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip;

// The pixels of the outline of the rectangle (0, 0)-(w - 1, h - 1) whose
// corners are quarters of an ellipse d wide and d high. Qt's own rounded
// rectangle is lopsided without antialiasing at button sizes; this one is
// computed for one corner and mirrored, so the face is symmetric.
std::vector<QPoint> RoundRectOutline(int w, int h, int d)
{
    std::vector<bool> on(static_cast<size_t>(std::max(w, 0) * std::max(h, 0)), false);
    const auto set = [&](int x, int y) {
        if (x < 0 || x >= w || y < 0 || y >= h)
            return;
        for (const int px : { x, w - 1 - x })
            for (const int py : { y, h - 1 - y })
                on[static_cast<size_t>(py * w + px)] = true;
    };
    const int ellipseW = std::min(d, w);
    const int ellipseH = std::min(d, h);
    int straightX = 0;
    int straightY = 0;
    if (ellipseW >= 3 && ellipseH >= 3) {
        const double rx = (ellipseW - 1) / 2.0;
        const double ry = (ellipseH - 1) / 2.0;
        // Sampling by column and by row leaves no gap on either flank.
        for (int x = 0; x <= int(std::floor(rx)); ++x) {
            const double t = (x - rx) / rx;
            set(x, int(std::floor(ry - ry * std::sqrt(std::max(0.0, 1 - t * t)) + 0.5)));
        }
        for (int y = 0; y <= int(std::floor(ry)); ++y) {
            const double t = (y - ry) / ry;
            set(int(std::floor(rx - rx * std::sqrt(std::max(0.0, 1 - t * t)) + 0.5)), y);
        }
        straightX = int(std::floor(rx));
        straightY = int(std::floor(ry));
    }
    for (int x = straightX; x <= w / 2; ++x)
        set(x, 0);
    for (int y = straightY; y <= h / 2; ++y)
        set(0, y);

    std::vector<QPoint> points;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (on[static_cast<size_t>(y * w + x)])
                points.emplace_back(x, y);
    return points;
}

} // namespace

TOxRndBtn::TOxRndBtn(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(0, 0, 25, 18);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab, never by a click: a click opens what the button
    // offers without taking the focus from where the user types.
    setFocusPolicy(Qt::TabFocus);
    // Mouse moves over the button are reported like those of any control,
    // not only while a button is held.
    setMouseTracking(true);
    UpdateOpaquePainting();
    InstallControlsAccessibility();
}

void TOxRndBtn::SetCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    UpdateAccelerator();
    update();
    AnnounceCaptionChange(this, caption);
}

void TOxRndBtn::SetFlat(bool flat)
{
    if (m_flat == flat)
        return;
    m_opaque = !flat;
    m_flat = flat;
    UpdateOpaquePainting();
    update();
}

void TOxRndBtn::SetRounded(bool rounded)
{
    if (m_rounded == rounded)
        return;
    m_rounded = rounded;
    UpdateOpaquePainting();
    update();
}

void TOxRndBtn::SetMargin(int margin)
{
    if (margin < -1 || margin == m_margin)
        return;
    m_margin = margin;
    update();
}

bool TOxRndBtn::ParentFont() const
{
    return !testAttribute(Qt::WA_SetFont);
}

void TOxRndBtn::SetParentFont(bool parentFont)
{
    if (parentFont == ParentFont())
        return;
    if (parentFont) {
        // A font with nothing resolved makes the widget inherit again.
        setFont(QFont());
    } else {
        QFont own = font();
        own.setResolveMask(QFont::AllPropertiesResolved);
        setFont(own);
    }
}

void TOxRndBtn::SetParentShowHint(bool parentShowHint)
{
    m_parentShowHint = parentShowHint;
}

bool TOxRndBtn::ShowHint() const
{
    if (!m_parentShowHint)
        return m_showHint;
    // A parent without the setting shows hints, as Qt does by default.
    const QVariant parentSetting
        = parentWidget() ? parentWidget()->property("ShowHint") : QVariant();
    return parentSetting.isValid() ? parentSetting.toBool() : true;
}

void TOxRndBtn::SetShowHint(bool showHint)
{
    m_showHint = showHint;
    m_parentShowHint = false;
}

void TOxRndBtn::Click()
{
    Q_EMIT OnClick(this);
}

void TOxRndBtn::UpdateOpaquePainting()
{
    setAttribute(Qt::WA_OpaquePaintEvent, m_opaque && !m_rounded);
}

void TOxRndBtn::UpdateAccelerator()
{
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    if (!mnemonic.isEmpty())
        m_shortcutId = grabShortcut(mnemonic, Qt::WindowShortcut);
}

void TOxRndBtn::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    // Corner ellipse size and the shift of the dark half of the outline.
    int d = 0;
    int a = 1;
    int b = 1;
    if (m_rounded) {
        d = h + 1;
        a = 3;
        b = (h + 1) / 4;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font());

    // The outline is laid out in device pixels: at a fractional scale a
    // logical pixel covers one device pixel here and two there, so an outline
    // drawn in logical pixels comes out uneven. Sizes are scaled and rounded
    // once, the outline is as many device pixels thick on every side.
    const QTransform device = painter.deviceTransform();
    const qreal dpr = device.m11() > 0 ? device.m11() : 1.0;
    const int dw = qRound(w * dpr);
    const int dh = qRound(h * dpr);
    const int dd = qRound(d * dpr);
    const int da = qRound(a * dpr);
    const int db = qRound(b * dpr);
    const int thickness = std::max(1, int(dpr));
    std::vector<std::vector<QPoint>> rings;
    const auto ring = [&](int inset) {
        std::vector<QPoint> points = RoundRectOutline(dw - 2 * inset, dh - 2 * inset,
                                                      std::max(0, dd - 2 * inset));
        for (QPoint &p : points)
            p += QPoint(inset, inset);
        return points;
    };
    for (int k = 0; k < thickness; ++k)
        rings.push_back(ring(k));
    const auto drawRings = [&](const std::vector<std::vector<QPoint>> &which) {
        for (const std::vector<QPoint> &points : which)
            painter.drawPoints(points.data(), int(points.size()));
    };

    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr), true);
    // The face spans each row from its first outline pixel to its last, so
    // that no outline pixel shows the parent where the clipped outlines
    // below leave a gap.
    painter.setPen(palette().color(QPalette::Active, QPalette::Button));
    const std::vector<QPoint> &outer = rings.front();
    for (size_t i = 0; i < outer.size();) {
        size_t last = i;
        while (last + 1 < outer.size() && outer[last + 1].y() == outer[i].y())
            ++last;
        painter.drawLine(outer[i], outer[last]);
        i = last + 1;
    }
    // The focus mark runs just inside the outline, under the caption, so the
    // button keeps its size and the caption stays readable.
    if (hasFocus()) {
        std::vector<std::vector<QPoint>> mark;
        for (int k = thickness; k < 2 * thickness; ++k)
            mark.push_back(ring(k));
        painter.setPen(palette().color(QPalette::Active, QPalette::Highlight));
        drawRings(mark);
    }
    painter.restore();

    // A disabled button keeps its caption colour.
    const QFontMetrics metrics(font());
    const QSize textSize = metrics.size(TextFlags, m_caption);
    // Centred in device pixels, so no half pixel is lost to rounding at a
    // higher scale; at scale 1 this is (W - width) div 2 + 1.
    qreal x = std::trunc((dw - textSize.width() * dpr) / 2) / dpr + 1;
    // Centred by the height of a capital's ink rather than of the whole line:
    // fonts differ in how much room their line keeps above the capitals, and
    // on a button as low as the panel's rows a line-centred caption rides up
    // against the outline.
    const QRect capital = metrics.tightBoundingRect(QStringLiteral("A"));
    qreal y = std::trunc((dh - capital.height() * dpr) / 2) / dpr
        - (metrics.ascent() + capital.top());
    if (m_state == Sunken) {
        ++x;
        ++y;
    }
    painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(QRectF(x, y, textSize.width(), textSize.height()), TextFlags, m_caption);

    painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr), true);
    if (m_flat && !m_mouseInControl) {
        painter.setPen(FlatOutlineColor);
        drawRings(rings);
        return;
    }

    // One outline drawn twice through a shifted clipping region: the light
    // pass misses the rightmost columns and bottom rows, the dark pass covers
    // only pixels at x >= a and y >= b.
    const bool up = m_state == Raised;
    QRegion clip(0, 0, dw, dh);
    clip.translate(-thickness, -thickness);
    painter.setClipRegion(clip);
    painter.setPen(up ? Qt::white : Qt::black);
    drawRings(rings);
    clip.translate(da + thickness, db + thickness);
    painter.setClipRegion(clip);
    painter.setPen(up ? Qt::black : Qt::white);
    drawRings(rings);
}

bool TOxRndBtn::IsInside(const QPoint &pos) const
{
    return pos.x() >= 0 && pos.x() < width() && pos.y() >= 0 && pos.y() <= height();
}

void TOxRndBtn::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QPointer<TOxRndBtn> self(this);
    Q_EMIT OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    if (!self)
        return;
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_state = Sunken;
        repaint();
        m_dragging = true;
    }
}

// Qt delivers the second press of a double click as a press of its own.
void TOxRndBtn::mouseDoubleClickEvent(QMouseEvent *)
{
    Q_EMIT OnDblClick(this);
}

void TOxRndBtn::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QPointer<TOxRndBtn> self(this);
    Q_EMIT OnMouseMove(this, event->buttons(), event->modifiers(), pos.x(), pos.y());
    if (!self || !m_dragging)
        return;
    const ButtonState newState = IsInside(pos) ? Sunken : Raised;
    if (newState != m_state) {
        m_state = newState;
        repaint();
    }
}

void TOxRndBtn::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint globalPos = event->globalPosition().toPoint();
    QPointer<TOxRndBtn> self(this);
    Q_EMIT OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    if (!self || !m_dragging)
        return;
    m_dragging = false;
    const bool click = IsInside(pos);
    m_state = Raised;
    m_mouseInControl = false;
    if (click) {
        repaint();
        Click();
        // A click handler may well delete the row that owns this button.
        if (!self)
            return;
    } else {
        // Released outside without a last move: the face may still be sunken.
        update();
    }
    ReevaluateHover(globalPos);
}

void TOxRndBtn::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (isEnabled())
            Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TOxRndBtn::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TOxRndBtn::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TOxRndBtn::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    MouseEntered();
}

void TOxRndBtn::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    MouseLeft();
}

void TOxRndBtn::MouseEntered()
{
    if (m_flat && isEnabled() && !m_mouseInControl) {
        m_mouseInControl = true;
        repaint();
    }
}

void TOxRndBtn::MouseLeft()
{
    if (m_flat && m_mouseInControl && isEnabled() && !m_dragging) {
        m_mouseInControl = false;
        update();
    }
}

void TOxRndBtn::ReevaluateHover(const QPoint &globalPos)
{
    if (!m_flat || !isEnabled())
        return;
    QWidget *top = window();
    const bool over = top == this ? rect().contains(mapFromGlobal(globalPos))
                                  : top->childAt(top->mapFromGlobal(globalPos)) == this;
    if (over)
        MouseEntered();
    else
        MouseLeft();
}

void TOxRndBtn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            // A disabled widget gets no more mouse events: nothing would ever
            // end a drag or the hot look.
            m_dragging = false;
            m_state = Raised;
            m_mouseInControl = false;
        }
        ReevaluateHover(QCursor::pos());
        repaint();
        break;
    case QEvent::FontChange:
        update();
        break;
    default:
        break;
    }
}

bool TOxRndBtn::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        if (static_cast<QShortcutEvent *>(event)->shortcutId() == m_shortcutId) {
            if (isEnabled())
                Click();
            return true;
        }
        break;
    case QEvent::ToolTip:
        if (!ShowHint()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace tessera
