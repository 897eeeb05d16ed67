#pragma once

#include <tessera/rfieldedit.h>

#include <QDialog>
#include <QTreeWidget>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace tessera {

class TDropDownLabel;
class TOxQueryPanel;
class TRFieldList;

// The result fields as lines of caption and sort name. Lines are dragged
// within this list only, and only captions are edited in place. A drop is
// reported rather than carried out, so that the dialog moves the result field
// and its line together.
class ResultFieldListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ResultFieldListView(QWidget *parent = nullptr);

    // The line under a point of the viewport; -1 for the empty area below
    // the lines.
    int LineAt(const QPoint &point) const;

Q_SIGNALS:
    // A line of this list was dropped at the point of the viewport.
    void LineDropped(const QPoint &point);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int NoDrop = -2;
    void SetDropLine(int line);
    // Where the drop indicator stands: before that line, -1 after the last
    // line, NoDrop when nothing is dragged over the list.
    int m_dropLine = NoDrop;
};

// The result fields editor: makes the result fields of a query panel from the
// structure's fields, as the fields themselves, aggregates or arithmetic over
// several fields, and renames, sorts, reorders and deletes them. Every command
// changes the panel's result field list at once; there is nothing to cancel.
// Captions, hints and sort names come from the panel's titles, taken when the
// dialog is shown (menus: when they open).
//
// The commands throw as the result field list does; the controls that run
// them hand errors to the application's error display.
//
// Not supported: a panel without a structure (EditResultFields refuses it),
// or a structure or result field list changed by others while the dialog is
// open.
class TdlgFldedit : public QDialog
{
    Q_OBJECT

public:
    // Lists the fields of the panel's structure and its result fields, the
    // first of them selected. The panel must have a structure and outlive
    // the dialog.
    explicit TdlgFldedit(TOxQueryPanel &panel, QWidget *parent = nullptr);
    ~TdlgFldedit() override;

    TOxQueryPanel &QueryPanel() const { return m_panel; }

    // The selected line of the result field list, -1 for none.
    int SelectedLine() const;

    void ApplyTitles();
    void UpdateControls();
    // "as is" or an aggregate of the current field of the field list.
    void miAsIsClick(MakeItem item);
    // An operator over the selected fields of the field list.
    void sbMakeComplexField(MakeItem item);
    // Shows the selected line's formula, selecting a line first when there
    // are lines but none is selected.
    void RFieldScrolled();
    void DelRField();
    void miSortClick(int sorting);
    void miRenameClick();
    void ShowFormulaEdit();
    void HideFormulaEdit();
    // A line of the list was dropped at the point of its viewport.
    void lvRFieldsDragDrop(const QPoint &point);

    // Captions of the menus as they open.
    void pmMakePopup();
    void pmSortPopup();
    void pmFieldPopup();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void BuildMenus();
    void OpenButtonMenu(QMenu *menu, QToolButton *button);
    void LeaveFormulaEdit();
    void StoreFormula();
    void lvRFieldsEdited(QTreeWidgetItem *line, int column);
    // Puts a line for the result field at the position and selects it.
    void InsertLine(int position);
    void SelectLine(int line);
    TRFieldList &RFields() const;
    const std::string &Title(int index) const;

    TOxQueryPanel &m_panel;
    // The controls, children of the dialog.
    QLabel *lblFields = nullptr;
    QListWidget *lbFields = nullptr;
    QToolButton *sbMakeField = nullptr;
    QToolButton *sbDel = nullptr;
    QToolButton *sbSort = nullptr;
    ResultFieldListView *lvRFields = nullptr;
    QGroupBox *gbRFProps = nullptr;
    TDropDownLabel *ddlFormula = nullptr;
    QLineEdit *edFormula = nullptr;
    QPlainTextEdit *memDSFields = nullptr;
    QMenu *pmMake = nullptr;
    QMenu *pmSort = nullptr;
    QMenu *pmField = nullptr;
    QAction *miRename = nullptr;
    QAction *miDelete = nullptr;
};

} // namespace tessera
