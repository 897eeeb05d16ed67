#pragma once

#include <QWidget>

namespace tessera {

/// A small push button with a one-line caption on a pill-shaped (Rounded) or
/// square face. A flat button shows a thin gray outline until the pointer is
/// over it; otherwise the outline looks raised, or sunken while pressed.
///
/// The button is reached with Tab (a click does not take the focus), shows a
/// focus ring inside its outline, and Space or Enter click it; a "&" in the
/// caption makes the next character its accelerator (Alt+character, within
/// the window). Click() is virtual so that derived buttons can add to it. The
/// outline is laid out in device pixels, so it is equally thick on every
/// side at any scale. Caption, Flat, Rounded,
/// Margin, ParentFont, ParentShowHint and ShowHint are stored properties (Qt
/// Designer shows them); Enabled, Font and Visible are Qt's own, not stored.
///
/// Owned by its Qt parent. Not supported: captions of more than one line,
/// images.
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
    /// How the face looks.
    enum ButtonState {
        Raised, ///< Raised: not pressed, or the pointer left while pressed.
        Sunken ///< Sunken: the left button is held with the pointer inside.
    };
    Q_ENUM(ButtonState)

    /// A 25 × 18 button at (0, 0), flat and rounded, with the parent's font,
    /// a pointing-hand cursor and no caption.
    explicit TOxRndBtn(QWidget *parent = nullptr);

    /// The caption; a "&" marks the accelerator character.
    QString Caption() const { return m_caption; }
    /// Sets the caption and its accelerator.
    void SetCaption(const QString &caption);

    /// Whether the outline is drawn only while the pointer is over the button.
    bool Flat() const { return m_flat; }
    /// Sets Flat; also sets the opaque mark to !flat (IsOpaque).
    void SetFlat(bool flat);
    /// Whether the face is pill-shaped (round ends) rather than square.
    bool Rounded() const { return m_rounded; }
    /// Sets Rounded.
    void SetRounded(bool rounded);
    /// Kept with the settings; the caption is always centred whatever it holds.
    int Margin() const { return m_margin; }
    /// Sets Margin; values below -1 are ignored.
    void SetMargin(int margin);

    /// Whether the button takes its font from its parent (no font of its own set).
    bool ParentFont() const;
    /// True drops the button's own font; false keeps the current font as its own.
    void SetParentFont(bool parentFont);
    /// Whether ShowHint follows the parent's "ShowHint" property.
    bool ParentShowHint() const { return m_parentShowHint; }
    /// Sets ParentShowHint.
    void SetParentShowHint(bool parentShowHint);
    /// Whether the tool tip is shown: the button's own setting, or with
    /// ParentShowHint the parent's "ShowHint" property (true when the parent
    /// has none).
    bool ShowHint() const;
    /// Sets the button's own setting and clears ParentShowHint.
    void SetShowHint(bool showHint);

    /// The opaque mark: set at creation, set when Flat goes from true to false,
    /// cleared when it goes back. Qt is told that the button paints all of its
    /// pixels only while the mark is set and the face is square, since a pill
    /// leaves its corners to the parent.
    bool IsOpaque() const { return m_opaque; }

    /// Whether the face is raised or sunken.
    ButtonState State() const { return m_state; }
    /// Whether the left button was pressed on the button and not yet released.
    bool Dragging() const { return m_dragging; }
    /// Whether a flat button shows its hot look (the pointer is over it).
    /// Only flat, enabled buttons track it.
    bool MouseInControl() const { return m_mouseInControl; }

    /// What assistive tools call the button: "%1" stands for the caption
    /// (without "&"); empty means the caption itself. No events are sent.
    QString AccessibleNameFormat() const { return m_accessibleNameFormat; }
    /// Sets what assistive tools call the button (see AccessibleNameFormat()).
    void SetAccessibleNameFormat(const QString &format) { m_accessibleNameFormat = format; }

    /// Raises OnClick. Called for a left-button release inside the button
    /// after a press on it, and for the accelerator while enabled. The
    /// handler may destroy the button.
    virtual void Click();

Q_SIGNALS:
    /// The button was clicked (Click()). The handler may destroy the button.
    void OnClick(tessera::TOxRndBtn *sender);
    /// The second press of a double click, of any mouse button; that press
    /// does not press the face or click again.
    void OnDblClick(tessera::TOxRndBtn *sender);
    /// A mouse button was pressed, at (x, y) in the button's coordinates.
    /// Raised before the button's own handling of the same mouse event; the
    /// handler may destroy the button, which then does nothing more.
    void OnMouseDown(tessera::TOxRndBtn *sender, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, int x, int y);
    /// The pointer moved over the button or while a button is held on it;
    /// raised first, as OnMouseDown.
    void OnMouseMove(tessera::TOxRndBtn *sender, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers, int x, int y);
    /// A mouse button was released; raised first, as OnMouseDown.
    void OnMouseUp(tessera::TOxRndBtn *sender, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    /// Clicks on the accelerator and suppresses tool tips while ShowHint is false.
    bool event(QEvent *event) override;
    /// Draws the face, the caption and the outline for the current state.
    void paintEvent(QPaintEvent *event) override;
    /// Space or Enter click an enabled button.
    void keyPressEvent(QKeyEvent *event) override;
    /// Shows the focus ring.
    void focusInEvent(QFocusEvent *event) override;
    /// Hides the focus ring.
    void focusOutEvent(QFocusEvent *event) override;
    /// Raises OnMouseDown; a left press on an enabled button sinks the face
    /// and starts dragging.
    void mousePressEvent(QMouseEvent *event) override;
    /// Raises OnDblClick.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    /// Raises OnMouseMove; while dragging, the face follows whether the
    /// pointer is inside.
    void mouseMoveEvent(QMouseEvent *event) override;
    /// Raises OnMouseUp; ends dragging and clicks when released inside (the
    /// bottom edge counts as inside).
    void mouseReleaseEvent(QMouseEvent *event) override;
    /// Shows the hot look of a flat, enabled button.
    void enterEvent(QEnterEvent *event) override;
    /// Ends the hot look unless dragging.
    void leaveEvent(QEvent *event) override;
    /// A disabled button drops its drag, pressed face and hot look; repaints
    /// on enabling and font changes.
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
    QString m_accessibleNameFormat;
    bool m_flat = true;
    bool m_rounded = true;
    int m_margin = -1;
    bool m_parentShowHint = true;
    bool m_showHint = false;
    bool m_opaque = true;
    ButtonState m_state = Raised;
    bool m_dragging = false;
    bool m_mouseInControl = false;
    int m_shortcutId = 0;
};

} // namespace tessera
