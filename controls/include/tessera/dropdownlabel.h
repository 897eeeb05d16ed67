#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

class QMenu;

namespace tessera {

/// A label that acts as a picker: a click offers a popup menu of fixed choices
/// (ddtList), a borderless edit box laid over the label (ddtEdit) or hands the
/// edit to the application (ddtCustom).
///
/// The label sizes itself to its caption; set the caption through SetCaption()
/// (QLabel::setText() does not resize). An empty value is shown as the
/// placeholder caption PlaceholderCaption ("_____"). Captions are plain text.
///
/// Items, Values, DropDownType and AutoSize are stored properties (Qt
/// Designer shows them); Caption, Value and ItemIndex are run-time state.
/// Owned by its Qt parent; the label owns its menu ("DropDownMenu") and edit
/// box ("DropDownEdit").
///
/// The label is reached with Tab (a click does not take the focus) and shows
/// a dotted frame while it has the focus; Space or Enter drop it down as a
/// click does. An error mark (SetErrorMark) frames it in red until cleared.
///
/// Not supported: word wrap, rich text captions.
class TDropDownLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QStringList Values READ Values WRITE SetValues)
    Q_PROPERTY(TDropDownType DropDownType READ DropDownType WRITE SetDropDownType)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption STORED false)
    // Run-time state of the picker, not part of the stored settings.
    Q_PROPERTY(QString Value READ Value WRITE SetValue STORED false)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex STORED false)

public:
    /// What a click offers. The numbers are the values stored with the window.
    enum TDropDownType {
        ddtList = 0, ///< A popup menu of Items; a pick sets ItemIndex.
        ddtEdit = 1, ///< An edit box over the label; Enter sets the caption and Value.
        ddtCustom = 2 ///< OnCustomDropDown; the application edits the value.
    };
    Q_ENUM(TDropDownType)

    /// The caption shown for an empty value: "_____" (five underscores).
    static inline const QString PlaceholderCaption = QStringLiteral("_____");

    /// A list label showing the placeholder, with a pointing-hand cursor.
    explicit TDropDownLabel(QWidget *parent = nullptr);
    /// Also destroys an open edit box, which stands under the label's parent.
    ~TDropDownLabel() override;

    /// The captions a list offers.
    QStringList Items() const { return m_items; }
    /// Sets Items; the caption and value stay as they are.
    void SetItems(const QStringList &items) { m_items = items; }
    /// The value of each item, by position; an item without one has its
    /// caption as value.
    QStringList Values() const { return m_values; }
    /// Sets Values; the caption and value stay as they are.
    void SetValues(const QStringList &values) { m_values = values; }

    /// What a click offers.
    TDropDownType DropDownType() const { return m_dropDownType; }
    /// Sets DropDownType; the caption and value stay as they are.
    void SetDropDownType(TDropDownType type) { m_dropDownType = type; }

    /// Whether the label resizes to its caption and font.
    bool AutoSize() const { return m_autoSize; }
    /// Sets AutoSize; turning it on resizes at once.
    void SetAutoSize(bool autoSize);

    /// The text shown.
    QString Caption() const { return text(); }
    /// Shows the text (as it stands, also empty) and resizes with AutoSize.
    /// Value is not changed.
    void SetCaption(const QString &caption);

    /// The value picked or typed; empty for none.
    QString Value() const { return m_value; }
    /// Sets the value. A list label picks the first entry of Values that
    /// equals it ignoring case (ItemIndex, caption, and Value as spelled in
    /// Values); a value that is not among Values clears the pick (ItemIndex
    /// -1, empty Value, the placeholder). Other labels show the value as the
    /// caption, or the placeholder for an empty one.
    void SetValue(const QString &value);

    /// The position of the picked item; -1 for none.
    int ItemIndex() const { return m_itemIndex; }
    /// -1 clears the value and shows the placeholder. For a list label, the
    /// item's caption is shown and its entry of Values (or its caption) taken
    /// as the value; positions past the end of Items keep the caption, and a
    /// blank caption shows the placeholder with an empty value. Other labels
    /// only keep the number. Throws EListError ("List index out of bounds
    /// (n)") for a ddtList label and an index below -1; the label is left as
    /// it was.
    void SetItemIndex(int index);

    /// The ordinary click followed by the drop-down of DropDownType. Called on
    /// a left click; callable directly to drop the label down from code. A
    /// list's menu runs modally here. An OnClick handler may destroy the
    /// label; nothing is dropped down then.
    virtual void Click();

    /// What assistive tools call the label: "%1" stands for the caption (the
    /// placeholder read as "empty"); empty means the caption itself. No
    /// events are sent.
    QString AccessibleNameFormat() const { return m_accessibleNameFormat; }
    /// Sets what assistive tools call the label (see AccessibleNameFormat()).
    void SetAccessibleNameFormat(const QString &format) { m_accessibleNameFormat = format; }

    /// A message about the label's value (a value that cannot be used): the
    /// label is framed in red and gives the message as its tool tip until the
    /// mark is cleared with an empty text. Nothing else changes.
    QString ErrorMark() const { return m_errorMark; }
    /// Sets or (with an empty text) clears the error mark.
    void SetErrorMark(const QString &message);

    /// The edit box, owned by the label; hidden unless an edit drop-down is
    /// open. Null only once it was destroyed by its parent.
    QLineEdit *EditBox() const { return m_edit; }
    /// Whether an edit drop-down is open.
    bool IsEditOpen() const;

Q_SIGNALS:
    /// A click, before the drop-down opens.
    void OnClick(tessera::TDropDownLabel *sender);
    /// After a pick in the menu or Enter in the edit box, also when nothing
    /// changed; not after Escape, a click elsewhere or a menu closed without a pick.
    void AfterDropUp(tessera::TDropDownLabel *sender);
    /// A ddtCustom label was clicked: the application edits the value (for
    /// example with a dialog) and sets it with SetValue or SetCaption.
    void OnCustomDropDown(tessera::TDropDownLabel *sender);

protected:
    /// Remembers a left press for the click.
    void mousePressEvent(QMouseEvent *event) override;
    /// A left release inside after a left press calls Click().
    void mouseReleaseEvent(QMouseEvent *event) override;
    /// Resizes to the caption after a font change (with AutoSize).
    void changeEvent(QEvent *event) override;
    /// Space or Enter drop the label down, as a click does.
    void keyPressEvent(QKeyEvent *event) override;
    /// The caption, then the error mark and the focus frame over it.
    void paintEvent(QPaintEvent *event) override;
    /// Shows the focus frame.
    void focusInEvent(QFocusEvent *event) override;
    /// Hides the focus frame.
    void focusOutEvent(QFocusEvent *event) override;
    /// Handles the open edit box: Enter commits, Escape cancels, losing the
    /// focus or a click elsewhere closes it without committing.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DropDownList();
    void DropDownEdit();
    bool EditKeyDown(int key);
    void CloseEdit();
    void FitToCaption();

    QStringList m_items;
    QStringList m_values;
    TDropDownType m_dropDownType = ddtList;
    bool m_autoSize = true;
    QString m_value;
    int m_itemIndex = -1;
    bool m_leftPressed = false;
    // The label had the focus when its edit box opened: it gets it back.
    bool m_refocusAfterEdit = false;
    QString m_errorMark;
    QString m_accessibleNameFormat;
    // Owned by the label: a child of the label while closed, of the label's
    // parent while open so that it may grow past the label's right edge.
    QPointer<QLineEdit> m_edit;
    // Child of the label; rebuilt at every list drop-down.
    QMenu *m_menu = nullptr;
};

/// TDropDownLabel::TDropDownType at namespace level.
using TDropDownType = TDropDownLabel::TDropDownType;
/// TDropDownLabel::ddtList at namespace level.
inline constexpr TDropDownType ddtList = TDropDownLabel::ddtList;
/// TDropDownLabel::ddtEdit at namespace level.
inline constexpr TDropDownType ddtEdit = TDropDownLabel::ddtEdit;
/// TDropDownLabel::ddtCustom at namespace level.
inline constexpr TDropDownType ddtCustom = TDropDownLabel::ddtCustom;

} // namespace tessera
