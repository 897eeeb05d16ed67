#pragma once

#include <tessera/queryobserver.h>

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QWidget;

namespace tessera {

class TDropDownLabel;
class TFilterBracket;
class TFilterBtn;
class TFilterCond;
class TFilterRow;
class TOxQueryPanel;
class TOxQueryPanelPrivate;

// The controls one row of the condition tree shows on a query panel: the
// numbered button followed by words. The panel keeps them (keyed by the row)
// from the row's arrival in the tree to just before its destruction; they
// stand in a strip along the row's line inside the panel's scrolled content.
//
// The controls only show the row and forward the user's picks to it; the row
// reports every change back through the model to the panel, which hands it to
// RowChanged. A pick that fails goes to the application's error display.
class FilterRowControls
{
public:
    virtual ~FilterRowControls();
    FilterRowControls(const FilterRowControls &) = delete;
    FilterRowControls &operator=(const FilterRowControls &) = delete;

    TFilterRow &Row() const { return m_row; }

    TFilterBtn *Button() const { return m_button.get(); }
    // Bracket: plain label with the head text. Condition: the field's drop-down label.
    QLabel *Elem1() const { return m_elem1.get(); }
    // Bracket: the link word. Condition: the operation.
    TDropDownLabel *Elem2() const { return m_elem2.get(); }
    // Bracket: plain label with the tail text. Condition: the first value.
    QLabel *Elem3() const { return m_elem3.get(); }
    // Condition only, and only while the operation has a ValFormat word.
    QLabel *ValFormatLabel() const { return m_valFormatLabel.get(); }
    // Condition only, and only while the operation takes two values or more.
    TDropDownLabel *Value2Label() const { return m_value2Label.get(); }

    // The row's controls in their order on the line, absent ones left out.
    std::vector<QWidget *> LineControls() const;
    // The widget the controls stand in: a strip along the row's line, so that
    // the panel's content holds one child per row.
    QWidget *Strip() const { return m_strip.get(); }
    // Where the controls stand, in content coordinates.
    QRect Bounds() const;

    // Shows or hides the row; shown drop-down labels are drawn as links.
    void SetVisible(bool visible);
    // The controls are shown widgets while the row is shown and near the
    // panel's visible area.
    void UpdateShown();
    bool Shown() const { return m_shown; }
    // Puts the controls on the row's line, in content coordinates of the
    // panel (the strip spans the line from the content's left edge): the
    // scroll area moves the content, so on screen each control stands at
    // that place less the scroll positions.
    void Arrange();
    // Follows a change of the row that the model reported.
    virtual void RowChanged(RowChange what);
    // A pick or a confirmed edit in one of the row's drop-down labels.
    virtual void LabelChanged(TDropDownLabel *label) = 0;

protected:
    FilterRowControls(TOxQueryPanelPrivate &panel, TFilterRow &row);

    // A drop-down label of the row, reporting its picks to LabelChanged.
    std::unique_ptr<TDropDownLabel> NewDropDownLabel(const QString &objectName);
    std::unique_ptr<QLabel> NewPlainLabel(const QString &objectName, const QString &text);
    static void SetPlainText(QLabel &label, const QString &text);
    static void DrawAsLink(TDropDownLabel &label);
    bool IsHeader() const;

    TOxQueryPanelPrivate &m_panel;
    TOxQueryPanel &m_view; // The panel's public face, which the controls' connections live on.
    TFilterRow &m_row;
    // Declared first so that it goes last: the controls below are its children.
    std::unique_ptr<QWidget> m_strip;
    std::unique_ptr<TFilterBtn> m_button;
    std::unique_ptr<QLabel> m_elem1;
    std::unique_ptr<TDropDownLabel> m_elem2;
    std::unique_ptr<QLabel> m_elem3;
    std::unique_ptr<QLabel> m_valFormatLabel;
    std::unique_ptr<TDropDownLabel> m_value2Label;
    bool m_shown = false;
};

// A bracket: head text, link word, tail text. The header row (the root)
// hands its link word to the panel instead of the row.
class BracketControls : public FilterRowControls
{
public:
    BracketControls(TOxQueryPanelPrivate &panel, TFilterBracket &bracket);

    TFilterBracket &Bracket() const;
    void RowChanged(RowChange what) override;
    void LabelChanged(TDropDownLabel *label) override;

private:
    void ShowTitle();
    void ShowLinkType();
};

// A condition: field, operation, first value, and for two-value operations
// the ValFormat word and the second value.
class ConditionControls : public FilterRowControls
{
public:
    ConditionControls(TOxQueryPanelPrivate &panel, TFilterCond &cond);

    TFilterCond &Cond() const;
    TDropDownLabel *FieldLabel() const;
    TDropDownLabel *Value1Label() const;

    void RowChanged(RowChange what) override;
    void LabelChanged(TDropDownLabel *label) override;
    // A click on a value label of kind ddtCustom: the panel's OnCustomEdit
    // edits the value; without a handler nothing happens.
    void CustomEdit(TDropDownLabel *label);
    // The label's kind, items and values by the field's EditType.
    void SetupValueLabel(TDropDownLabel &label);

private:
    std::unique_ptr<TDropDownLabel> NewValueLabel(const QString &objectName);
    void ShowField();
    void ShowOperat();
    void ShowValue(int n);
};

} // namespace tessera
