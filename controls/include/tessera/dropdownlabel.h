#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

class QMenu;

namespace tessera {

// A label that acts as a picker: a click offers a popup menu of fixed choices
// (ddtList), a borderless edit box laid over the label (ddtEdit) or hands the
// edit to the application (ddtCustom).
//
// The label sizes itself to its caption; set the caption through SetCaption()
// (QLabel::setText() does not resize). An empty value is shown as the
// placeholder caption PlaceholderCaption ("_____").
//
// Not supported: word wrap, rich text captions.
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
    // The numbers are the values stored with the window.
    enum TDropDownType { ddtList = 0, ddtEdit = 1, ddtCustom = 2 };
    Q_ENUM(TDropDownType)

    static inline const QString PlaceholderCaption = QStringLiteral("_____");

    explicit TDropDownLabel(QWidget *parent = nullptr);
    ~TDropDownLabel() override;

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items) { m_items = items; }
    QStringList Values() const { return m_values; }
    void SetValues(const QStringList &values) { m_values = values; }

    TDropDownType DropDownType() const { return m_dropDownType; }
    void SetDropDownType(TDropDownType type) { m_dropDownType = type; }

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);

    QString Value() const { return m_value; }
    void SetValue(const QString &value);

    int ItemIndex() const { return m_itemIndex; }
    // Throws EListError ("List index out of bounds (n)") for a ddtList
    // label and an index below -1; the label is left as it was.
    void SetItemIndex(int index);

    // The ordinary click followed by the drop-down of DropDownType. Called on
    // a left click; callable directly to drop the label down from code.
    virtual void Click();

    // The edit box while it exists; hidden unless an edit drop-down is open.
    QLineEdit *EditBox() const { return m_edit; }
    bool IsEditOpen() const;

Q_SIGNALS:
    void OnClick(tessera::TDropDownLabel *sender);
    // After a pick in the menu or Enter in the edit box, also when nothing changed.
    void AfterDropUp(tessera::TDropDownLabel *sender);
    void OnCustomDropDown(tessera::TDropDownLabel *sender);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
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
    // Owned by the label: a child of the label while closed, of the label's
    // parent while open so that it may grow past the label's right edge.
    QPointer<QLineEdit> m_edit;
    // Child of the label; rebuilt at every list drop-down.
    QMenu *m_menu = nullptr;
};

using TDropDownType = TDropDownLabel::TDropDownType;
inline constexpr TDropDownType ddtList = TDropDownLabel::ddtList;
inline constexpr TDropDownType ddtEdit = TDropDownLabel::ddtEdit;
inline constexpr TDropDownType ddtCustom = TDropDownLabel::ddtCustom;

} // namespace tessera
