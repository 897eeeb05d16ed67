// The "Operations" page of the structure editor: the catalogue of operations
// with their SQL templates and the field types they apply to.
#include <tessera/dlgdbstructeditor.h>

#include "dlgdbstructeditor_p.h"

#include <tessera/dsfield.h>
#include <tessera/dsoperat.h>
#include "editorrules_p.h"
#include <tessera/errordisplay.h>
#include <tessera/exceptions.h>
#include <tessera/oxdbstructure.h>
#include <tessera/qtstrings.h>
#include <tessera/translations.h>

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessera {

using namespace editor_detail;

// Builds the Operations tab. It holds the operation list with its add and delete buttons and
// key-bound popup actions, and beside it a detail panel that starts hidden until ShowOperation has
// a picked row to show. Delete starts disabled because nothing is selected yet.
void T_dlgDBStructEditor::CreateOperationsPage()
{
    auto &c = *ui;
    c.tsOperats = new QWidget;
    c.tsOperats->setObjectName(QStringLiteral("tsOperats"));
    c.pcStruct->addTab(c.tsOperats, tr("Operations"));

    c.lbOperats = new QListWidget(c.tsOperats);
    c.lbOperats->setObjectName(QStringLiteral("lbOperats"));
    c.lbOperats->setFixedWidth(190);
    c.pbAddOperation = Button(c.tsOperats, "pbAddOperation", tr("Add &Operation"));
    c.pbDelOperation = Button(c.tsOperats, "pbDelOperation", tr("Delete O&peration"));
    c.pbDelOperation->setEnabled(false);
    c.pmOperations = ListMenu(c.lbOperats, "pmOperations");
    c.miAddOperation = MenuAction(c.pmOperations, c.lbOperats, "miAddOperation",
                                  tr("Add Operation"), QKeySequence(Qt::Key_Insert));
    c.miDelOperation = MenuAction(c.pmOperations, c.lbOperats, "miDelOperation",
                                  tr("Delete Operation"), QKeySequence(Qt::Key_Delete));

    c.pnlOpetars = new QWidget(c.tsOperats);
    c.pnlOpetars->setObjectName(QStringLiteral("pnlOpetars"));
    c.edOpName = Edit(c.pnlOpetars, "edOpName");
    c.edOpDisplayName = Edit(c.pnlOpetars, "edOpDisplayName");
    c.edOpSQLName = Edit(c.pnlOpetars, "edOpSQLName");
    c.edValFormat = Edit(c.pnlOpetars, "edValFormat");
    c.lvTypes = new QListWidget(c.pnlOpetars);
    c.lvTypes->setObjectName(QStringLiteral("lvTypes"));
    // Each type item shows its editor name from FieldTypeEditorNames but keeps the stored caption
    // under Qt::UserRole. TypeChecks and ShowOperation read that role back, so the text people see
    // never decides which type code is meant. The initial checks are the ones ShowTypes gives for
    // 0.
    for (const auto &[caption, checked] : ShowTypes(0)) {
        // People read the type's name; the stored caption picks its code.
        const int code = FieldTypeIndex(caption);
        auto *item
            = new QListWidgetItem(ToQString(FieldTypeEditorNames[std::size_t(code)]), c.lvTypes);
        item->setData(Qt::UserRole, ToQString(caption));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    c.lbOpSQLProblem = new QLabel(c.pnlOpetars);
    c.lbOpSQLProblem->setObjectName(QStringLiteral("lbOpSQLProblem"));
    c.lbOpSQLProblem->setWordWrap(true);
    // A wrapped label may get more height than its lines take: they start
    // right below the template they speak of.
    c.lbOpSQLProblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette problemColours = c.lbOpSQLProblem->palette();
    problemColours.setColor(QPalette::WindowText, Qt::red);
    c.lbOpSQLProblem->setPalette(problemColours);
    // The problem label stays hidden until edOpSQLNameChange finds a template problem to show.
    c.lbOpSQLProblem->hide();
    auto *form = new QFormLayout;
    form->addRow(tr("Operator name"), c.edOpName);
    form->addRow(tr("Display name"), c.edOpDisplayName);
    form->addRow(tr("SQL expression"), c.edOpSQLName);
    // An empty caption keeps the problem label in the field column, straight under the SQL
    // expression edit.
    form->addRow(QString(), c.lbOpSQLProblem);
    form->addRow(tr("Values format"), c.edValFormat);
    auto *typesLabel = new QLabel(tr("Apply to types"), c.pnlOpetars);
    typesLabel->setBuddy(c.lvTypes);
    auto *details = new QVBoxLayout(c.pnlOpetars);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(form);
    details->addWidget(typesLabel);
    // Stretch 1 gives the types list all spare height of the panel.
    details->addWidget(c.lvTypes, 1);
    c.pnlOpetars->hide();

    auto *page = new QHBoxLayout(c.tsOperats);
    page->addLayout(ListColumn(c.lbOperats, { c.pbAddOperation, c.pbDelOperation }));
    page->addWidget(DetailArea(c.tsOperats, c.pnlOpetars,
                               tr("Pick an operation to see its SQL and the types it "
                                              "applies to.")),
                    1);
}

// Every handler is wrapped by run, so it executes inside CatchErrors. The EDBSError that
// ShowOperation throws on a bad template therefore goes to CatchErrors instead of escaping the
// signal.
void T_dlgDBStructEditor::ConnectOperationsPage()
{
    auto &c = *ui;
    const auto run = [this](void (T_dlgDBStructEditor::*handler)()) {
        return [this, handler] { CatchErrors([this, handler] { (this->*handler)(); }); };
    };
    connect(c.lbOperats, &QListWidget::itemSelectionChanged, this,
            run(&T_dlgDBStructEditor::ShowOperation));
    connect(c.miAddOperation, &QAction::triggered, this, run(&T_dlgDBStructEditor::AddOperation));
    connect(c.miDelOperation, &QAction::triggered, this, run(&T_dlgDBStructEditor::DelOperation));
    connect(c.pbAddOperation, &QPushButton::clicked, this,
            run(&T_dlgDBStructEditor::AddOperation));
    connect(c.pbDelOperation, &QPushButton::clicked, this,
            run(&T_dlgDBStructEditor::DelOperation));
    connect(c.edOpName, &QLineEdit::textChanged, this, run(&T_dlgDBStructEditor::edOpNameChange));
    // A name change also re-runs the template check, because OperationShown builds the checked
    // operation from both the name and the SQL text. Either edit can make or clear a problem.
    connect(c.edOpName, &QLineEdit::textChanged, this,
            run(&T_dlgDBStructEditor::edOpSQLNameChange));
    connect(c.edOpSQLName, &QLineEdit::textChanged, this,
            run(&T_dlgDBStructEditor::edOpSQLNameChange));
}

namespace {

// Pairs each type item's stored caption (its UserRole data) with whether it is checked, in list
// order, for StoreTypes to fold into an operation's AppliedTypes.
std::vector<TypeCheck> TypeChecks(const QListWidget *types)
{
    std::vector<TypeCheck> items;
    for (int i = 0; i < types->count(); ++i)
        items.emplace_back(ToStdString(types->item(i)->data(Qt::UserRole).toString()),
                           types->item(i)->checkState() == Qt::Checked);
    return items;
}

// The operation as the panel shows it, for the template check.
TDSOperat OperationShown(const StructEditorControls &c)
{
    // Only Name and SQLName are filled, so TemplateProblem sees nothing else of the operation.
    TDSOperat shown;
    shown.Name = ToStdString(c.edOpName->text());
    shown.SQLName = ToStdString(c.edOpSQLName->text());
    return shown;
}

} // namespace

// First writes the panel back into the operation shown so far (m_currentOperation), then loads the
// newly selected one. If the panel's template has a problem, the other edits are still stored but
// SQLName is not. The old operation's row is then reselected and an EDBSError is thrown, so the
// new pick is not loaded.
void T_dlgDBStructEditor::ShowOperation()
{
    auto &c = *ui;
    const int selected = SelectedRow(c.lbOperats);
    c.pbDelOperation->setEnabled(selected >= 0);
    // With no structure or no selected row the panel only hides. Nothing is written back, and
    // m_currentOperation keeps its value.
    if (!Structure || selected < 0) {
        c.pnlOpetars->hide();
        return;
    }
    c.pnlOpetars->show();
    if (TDSOperat *operat = m_currentOperation) {
        // The problem comes from the panel's text, before anything is copied into the operation.
        const std::string problem = OperationShown(c).TemplateProblem();
        operat->Name = ToStdString(c.edOpName->text());
        operat->DisplayName = ToStdString(c.edOpDisplayName->text());
        operat->ValFormat = ToStdString(c.edValFormat->text());
        operat->AppliedTypes = StoreTypes(operat->AppliedTypes, TypeChecks(c.lvTypes));
        if (!problem.empty()) {
            // The operation stays in the panel, to be put right there.
            for (int i = 0; i < Structure->OperationCount(); ++i)
                if (Structure->Operations(i) == operat)
                    SelectRow(c.lbOperats, i);
            c.pbDelOperation->setEnabled(true);
            c.pnlOpetars->show();
            throw EDBSError(problem);
        }
        // SQLName is stored only after it passes the check, so this path never puts a template
        // with a problem into the structure.
        operat->SQLName = ToStdString(c.edOpSQLName->text());
    }
    // Row numbers are used as operation indexes. AddOperation and DelOperation change the list and
    // the structure together to keep them in step.
    m_currentOperation = Structure->Operations(selected);
    const TDSOperat &operat = *m_currentOperation;
    c.edOpName->setText(ToQString(operat.Name));
    c.edOpDisplayName->setText(ToQString(operat.DisplayName));
    c.edOpSQLName->setText(ToQString(operat.SQLName));
    c.edValFormat->setText(ToQString(operat.ValFormat));
    // ShowTypes: each item checked when its caption's code is in the set.
    for (int i = 0; i < c.lvTypes->count(); ++i) {
        QListWidgetItem *item = c.lvTypes->item(i);
        const int code = FieldTypeIndex(ToStdString(item->data(Qt::UserRole).toString()));
        item->setCheckState(HasType(operat.AppliedTypes, code) ? Qt::Checked : Qt::Unchecked);
    }
}

// Mirrors the typed name into the selected list entry as it changes. The comparison skips setting
// text that is already equal.
void T_dlgDBStructEditor::edOpNameChange()
{
    auto &c = *ui;
    const int selected = SelectedRow(c.lbOperats);
    if (selected < 0)
        return;
    QListWidgetItem *entry = c.lbOperats->item(selected);
    if (entry->text() != c.edOpName->text())
        entry->setText(c.edOpName->text());
}

// Shows the translated template problem under the SQL edit and as its tooltip. An empty problem
// hides the label and clears the tooltip.
void T_dlgDBStructEditor::edOpSQLNameChange()
{
    auto &c = *ui;
    const QString problem
        = TranslatedMessage(ToQString(OperationShown(c).TemplateProblem()));
    c.lbOpSQLProblem->setText(problem);
    c.lbOpSQLProblem->setVisible(!problem.isEmpty());
    c.edOpSQLName->setToolTip(problem);
}

// Adds an operation named "New operation" with empty SQL and value format and a type set of 0,
// appends its entry, selects it and loads it. If the operation shown before has a template
// problem, ShowOperation reselects that one and throws, and the new operation stays in the list.
void T_dlgDBStructEditor::AddOperation()
{
    if (!Structure)
        return;
    const QString name = tr("New operation");
    const int position
        = Structure->AddOperation(ToStdString(name), ToStdString(name), {}, {}, TFieldTypes(0));
    {
        // With signals blocked, no selection handler runs until the SelectRow and the explicit
        // ShowOperation call below.
        const QSignalBlocker blocker(ui->lbOperats);
        ui->lbOperats->addItem(name);
    }
    SelectRow(ui->lbOperats, position);
    ShowOperation();
}

void T_dlgDBStructEditor::DelOperation()
{
    auto &c = *ui;
    const int selected = SelectedRow(c.lbOperats);
    if (!Structure || selected < 0)
        return;
    if (!Confirm(tr("Delete operation?")))
        return;
    // The structure and the list lose the same index, so rows keep matching operations.
    Structure->DeleteOperation(selected);
    {
        // Blocking keeps a selection change from running ShowOperation while m_currentOperation
        // still points at the deleted operation. The unique_ptr deletes the item that takeItem
        // detached.
        const QSignalBlocker blocker(c.lbOperats);
        std::unique_ptr<QListWidgetItem> taken(c.lbOperats->takeItem(selected));
    }
    // Cleared so the next ShowOperation does not write the panel into the deleted operation.
    m_currentOperation = nullptr;
    // The field shown may have allowed the operation: its list must follow
    // the field, or its positions would name other operations.
    if (m_currentField) {
        FillFldOps();
        EnableFldOps();
    }
    // SelectionAfterDelete picks the row to show from the deleted index and the remaining count.
    SelectRow(c.lbOperats, SelectionAfterDelete(selected, c.lbOperats->count()));
    ShowOperation();
}

} // namespace tessera
