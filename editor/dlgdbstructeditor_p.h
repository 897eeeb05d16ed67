#pragma once

#include "draglistwidget_p.h"
#include "valuesgridmodel_p.h"

#include <initializer_list>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace tessera {

// The structure editor's controls, named as the dialog's objects are. All
// are children of the dialog.
struct StructEditorControls
{
    QTabWidget *pcStruct = nullptr;
    QWidget *tsTables = nullptr;
    QWidget *tsFields = nullptr;
    QWidget *tsOperats = nullptr;
    QPushButton *pbLoadFromFile = nullptr;
    QPushButton *pbSaveToFile = nullptr;
    QPushButton *bbClose = nullptr;

    // "Tables"
    QListWidget *lbTables = nullptr;
    QMenu *pmTables = nullptr;
    QAction *miAddTable = nullptr;
    QAction *miDelTable = nullptr;
    QAction *miKeyLinks = nullptr;
    QPushButton *pbKeyLinks = nullptr;
    QPushButton *pbAddTable = nullptr;
    QPushButton *pbDelTable = nullptr;
    QWidget *pnlTblMain = nullptr;
    QLineEdit *edTblDisplayName = nullptr;
    QLineEdit *edTblAlias = nullptr;
    QCheckBox *cbQuotes = nullptr;
    QCheckBox *cbDefaultMain = nullptr;
    QGroupBox *gbLinks = nullptr;
    QListWidget *lbLinks = nullptr;
    QMenu *pmLinks = nullptr;
    QAction *miAddLink = nullptr;
    QAction *miEditLink = nullptr;
    QAction *miDelLink = nullptr;
    QPushButton *pbAddLink = nullptr;
    QPushButton *pbEditLink = nullptr;
    QPushButton *pbDelLink = nullptr;

    // "Fields"
    DragListWidget *lbFields = nullptr;
    QMenu *pmFields = nullptr;
    QAction *miAddField = nullptr;
    QAction *miDelField = nullptr;
    QAction *miFieldUp = nullptr;
    QAction *miFieldDown = nullptr;
    QPushButton *pbAddField = nullptr;
    QPushButton *pbDelField = nullptr;
    QWidget *pnlFldMain = nullptr;
    QLineEdit *edFldDisplayName = nullptr;
    QLabel *lbTableName = nullptr;
    QLabel *lbFieldType = nullptr;
    QComboBox *cbFieldType = nullptr;
    QTabWidget *pcFieldParams = nullptr;
    QWidget *tsFldOperations = nullptr;
    DragListWidget *lbFldOps = nullptr;
    QMenu *pmFldOperations = nullptr;
    QAction *miAddOperator = nullptr;
    QAction *miDelOperator = nullptr;
    QAction *miDelAllOperators = nullptr;
    QAction *miOperatorUp = nullptr;
    QAction *miOperatorDown = nullptr;
    QPushButton *pbAddOperat = nullptr;
    QPushButton *pbDelOperat = nullptr;
    QPushButton *pdDelAllOretars = nullptr;
    QWidget *tsFieldEditor = nullptr;
    QComboBox *cbEditType = nullptr;
    QStackedWidget *nbEditorParams = nullptr;
    QLineEdit *edDefValue = nullptr;
    QLineEdit *edDefCaption = nullptr;
    QTableView *sgEditorValues = nullptr;
    ValuesGridModel *valuesModel = nullptr;

    // "Operations"
    QListWidget *lbOperats = nullptr;
    QMenu *pmOperations = nullptr;
    QAction *miAddOperation = nullptr;
    QAction *miDelOperation = nullptr;
    QPushButton *pbAddOperation = nullptr;
    QPushButton *pbDelOperation = nullptr;
    QWidget *pnlOpetars = nullptr;
    QLineEdit *edOpName = nullptr;
    QLineEdit *edOpDisplayName = nullptr;
    QLineEdit *edOpSQLName = nullptr;
    QLabel *lbOpSQLProblem = nullptr;
    QLineEdit *edValFormat = nullptr;
    QListWidget *lvTypes = nullptr;
};

namespace editor_detail {

// The list's selected entry, -1 when none is (an entry may be current
// without being selected).
int SelectedRow(const QListWidget *list);
// Makes the entry current and selected (-1: none) without running the
// handler that a user's pick runs.
void SelectRow(QListWidget *list, int row);
// A popup menu of the list, whose actions' keys work while the list has the
// focus.
QMenu *ListMenu(QListWidget *list, const char *name);
QAction *MenuAction(QMenu *menu, QListWidget *list, const char *name, const QString &text,
                    const QKeySequence &key = {});
QPushButton *Button(QWidget *parent, const char *name, const QString &text);
// The place of a page's detail panel: it keeps its room while the panel is
// hidden, so that nothing moves when an entry is first picked, and says in
// the meantime what picking does.
QWidget *DetailArea(QWidget *page, QWidget *panel, const QString &hint);
// A page's list with its add and delete buttons below it (and any others).
QVBoxLayout *ListColumn(QWidget *list, std::initializer_list<QWidget *> buttons);
QLineEdit *Edit(QWidget *parent, const char *name);

} // namespace editor_detail

} // namespace tessera
