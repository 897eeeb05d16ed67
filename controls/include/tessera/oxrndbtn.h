#pragma once

#include <QWidget>

namespace tessera {

// A small push button with a one-line caption on a pill-shaped (Rounded) or
// square face. A flat button shows a thin gray outline until the pointer is
// over it; otherwise the outline looks raised, or sunken while pressed.
//
// The button takes no keyboard focus; a "&" in the caption makes the next
// character its accelerator (Alt+character). Click() is virtual so that
// derived buttons can add to it.
class TOxRndBtn : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled STORED false)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool Rounded READ Rounded WRITE SetRounded STORED true)
    Q_PROPERTY(QFont Font READ font WRITE setFont STORED false)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible STORED false)

public:
    enum TButtonState { bsUp, bsDown };
    Q_ENUM(TButtonState)

    explicit TOxRndBtn(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    bool Rounded() const { return m_rounded; }
    void SetRounded(bool rounded);
    // Kept with the settings; the caption is always centred whatever it holds.
    int Margin() const { return m_margin; }
    void SetMargin(int margin);

    bool ParentFont() const;
    void SetParentFont(bool parentFont);
    bool ParentShowHint() const { return m_parentShowHint; }
    void SetParentShowHint(bool parentShowHint);
    bool ShowHint() const;
    void SetShowHint(bool showHint);

    // The opaque mark: set at creation, set when Flat goes from true to false,
    // cleared when it goes back. Qt is told that the button paints all of its
    // pixels only while the mark is set and the face is square, since a pill
    // leaves its corners to the parent.
    bool IsOpaque() const { return m_opaque; }

    TButtonState State() const { return m_state; }
    bool Dragging() const { return m_dragging; }
    bool MouseInControl() const { return m_mouseInControl; }

    // Raises OnClick. The handler may destroy the button.
    virtual void Click();

Q_SIGNALS:
    void OnClick(tessera::TOxRndBtn *sender);
    void OnDblClick(tessera::TOxRndBtn *sender);
    // Raised before the button's own handling of the same mouse event.
    void OnMouseDown(tessera::TOxRndBtn *sender, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseMove(tessera::TOxRndBtn *sender, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseUp(tessera::TOxRndBtn *sender, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The bottom edge counts as inside: a release on it still clicks.
    bool IsInside(const QPoint &pos) const;
    void MouseEntered();
    void MouseLeft();
    void ReevaluateHover(const QPoint &globalPos);
    void UpdateAccelerator();
    void UpdateOpaquePainting();

    QString m_caption;
    bool m_flat = true;
    bool m_rounded = true;
    int m_margin = -1;
    bool m_parentShowHint = true;
    bool m_showHint = false;
    bool m_opaque = true;
    TButtonState m_state = bsUp;
    bool m_dragging = false;
    bool m_mouseInControl = false;
    int m_shortcutId = 0;
};

} // namespace tessera
