/*
 * Drives the result-fields editor dialog, TdlgFldedit, against a query panel loaded with the demo
 * structure, through the widgets, menus and keys a user would use. SetUp gives the panel its
 * structure. A test may pre-fill result fields with AddFields and must then call Open to build and
 * activate the dialog. Tests read back both the panel's result fields (RFields, Captions) and the
 * editor's view (LineTexts) to check that model and view agree. Children are found by object name,
 * and TearDown fails any test that left a message in Errors.
 */
#include "fldedit_p.h"
#include "querypanel_support.h"

#include <tessera/exceptions.h>
#include <tessera/queryresult.h>
#include <tessera/resultfield.h>
#include <tessera/rfieldlist.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>

namespace tessera::testing {
namespace {

// Given a panel on the demo structure and the editor open on it, shown in an
// active window so that the keyboard reaches it.
class FieldsEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The structure must be loaded and given to the panel before any test body, since
        // AddFields and the dialog both read fields from it.
        Structure.LoadFromFile(DataFile("dbdemos.dbs"));
        Panel.SetDbStruct(&Structure);
    }

    void TearDown() override
    {
        // The dialog is destroyed before the check, so anything reported while it is torn down is
        // counted too; the joined messages become the failure text.
        Dialog.reset();
        EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    }

    // Result fields made as the editor makes them, before it opens.
    void AddFields(std::initializer_list<const char *> fullNames)
    {
        for (const char *name : fullNames)
            AddResultField(RFields(), *Structure.FindField(TDSNameKind::nkFullName, name), MakeAsIs);
    }

    void Open()
    {
        // Each call builds a fresh dialog from the panel's current result fields and destroys any
        // earlier one; the looping tests rely on this to reopen per case.
        Dialog = std::make_unique<TdlgFldedit>(Panel);
        Dialog->show();
        Dialog->activateWindow();
        // An ASSERT inside this helper only leaves the helper, not the test. The wait is needed
        // because focus, and with it keyboard input, only works in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog.get()));
    }

    template<typename T> T *Child(const char *name) const
    {
        T *child = Dialog->findChild<T *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT lets the helper return a value: a missing child is reported by
        // its name and null is returned.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QListWidget *FieldList() const { return Child<QListWidget>("lbFields"); }
    ResultFieldListView *Lines() const { return Child<ResultFieldListView>("lvRFields"); }
    TDropDownLabel *FormulaLabel() const { return Child<TDropDownLabel>("ddlFormula"); }
    QLineEdit *FormulaEdit() const { return Child<QLineEdit>("edFormula"); }
    TRFieldList &RFields() { return Panel.QResult().RFields(); }

    int FieldLine(const char *displayName) const
    {
        const auto found = FieldList()->findItems(QString::fromLatin1(displayName), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << displayName;
        // Exactly one match is expected; -1 comes back only when there is none, and the first row
        // when there are several.
        return found.isEmpty() ? -1 : FieldList()->row(found.first());
    }

    // Selects exactly these lines of the field list, the last one current.
    void SelectFields(std::initializer_list<int> lines)
    {
        FieldList()->clearSelection();
        for (int line : lines)
            FieldList()->setCurrentRow(line, QItemSelectionModel::Select);
    }

    // Opens the button's menu as a click does, and returns the menu.
    QMenu *OpenMenuOf(const char *button, const char *menu)
    {
        QTest::mouseClick(Child<QToolButton>(button), Qt::LeftButton);
        // The menu is looked up among the dialog's children after the click and must already be
        // open when the click returns.
        QMenu *opened = Child<QMenu>(menu);
        EXPECT_TRUE(opened->isVisible()) << menu;
        return opened;
    }

    // Picks the item of the button's menu with that caption, as a user would.
    void Pick(const char *button, const char *menu, const QString &caption)
    {
        QMenu *opened = OpenMenuOf(button, menu);
        QAction *picked = nullptr;
        // Only visible items count, and the last visible match wins.
        for (QAction *item : opened->actions())
            if (item->isVisible() && item->text() == caption)
                picked = item;
        // The menu is closed before the assertion and the trigger, so a failed lookup leaves no
        // menu open and the action runs as it would after the menu closes.
        opened->hide();
        ASSERT_NE(picked, nullptr) << caption.toStdString();
        picked->trigger();
    }

    QStringList LineTexts(int column) const
    {
        QStringList texts;
        // Column 0 holds each line's caption and column 1 its sorting text.
        for (int i = 0; i < Lines()->topLevelItemCount(); ++i)
            texts.append(Lines()->topLevelItem(i)->text(column));
        return texts;
    }

    QStringList Captions() const
    {
        QStringList captions;
        // This reads the panel's result fields rather than the view, so comparing it with
        // LineTexts(0) checks that model and view agree.
        for (int i = 0; i < Panel.QResult().RFields().Count(); ++i)
            captions.append(QString::fromStdString(Panel.QResult().RFields().Items(i)->Caption()));
        return captions;
    }

    // Members are destroyed in reverse order, so the panel goes before the structure it was given.
    TOxDBStructure Structure;
    TOxQueryPanel Panel;
    std::unique_ptr<TdlgFldedit> Dialog;
    // Collects messages reported during a test; TearDown expects none, so a test that provokes one
    // must clear it.
    CapturedErrors Errors;
};

TEST_F(FieldsEditorTest, AnEmptyQueryOpensWithTheButtonsDisabledAndTheFormulaHidden)
{
    Open();
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Fields Editor"));
    // ASSERT first, so the loop below cannot read past the list's end. Every structure field must
    // appear, in structure order, by display name.
    ASSERT_EQ(FieldList()->count(), Structure.FieldCount());
    for (int k = 0; k < Structure.FieldCount(); ++k)
        EXPECT_EQ(FieldList()->item(k)->text().toStdString(), Structure.Fields(k)->DisplayName) << k;
    EXPECT_EQ(FieldList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(Lines()->topLevelItemCount(), 0);
    EXPECT_TRUE(Child<QToolButton>("sbMakeField")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>("sbDel")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>("sbSort")->isEnabled());
    EXPECT_FALSE(Child<QGroupBox>("gbRFProps")->isVisible());
    EXPECT_EQ(FormulaLabel()->Caption(), QStringLiteral("Formula"));

    // The commands that need a line do nothing.
    Dialog->DelRField();
    // With no result field, deleting, sorting and renaming must each leave the list empty.
    Dialog->miSortClick(2);
    Dialog->miRenameClick();
    EXPECT_EQ(RFields().Count(), 0);
}

TEST_F(FieldsEditorTest, OpensOnTheFirstResultFieldWithItsFormulaShown)
{
    AddFields({ "CUSTOMER.Company", "ORDERS.SaleDate" });
    // Sorting 2 shows as Descending and 0 as Not Sorted. The label writes the formula @1 with the
    // field's display name in its place.
    RFields().Items(1)->Sorting = 2;
    Open();
    EXPECT_EQ(LineTexts(0), (QStringList { "Company", "SaleDate" }));
    EXPECT_EQ(LineTexts(1), (QStringList { "Not Sorted", "Descending" }));
    EXPECT_EQ(Dialog->SelectedLine(), 0);
    EXPECT_TRUE(Child<QGroupBox>("gbRFProps")->isVisible());
    EXPECT_TRUE(Child<QToolButton>("sbDel")->isEnabled());
    EXPECT_EQ(FormulaLabel()->Caption(), QStringLiteral("= Company"));
}

TEST_F(FieldsEditorTest, CreateMenuOffersWhatTheSelectedFieldsAllow)
{
    Open();
    const QStringList single { "as is", "MIN", "MAX", "AVERAGE", "COUNT", "SUM" };
    const struct
    {
        const char *name;
        std::initializer_list<int> selected;
        QStringList offered;
        bool separator;
    } cases[] = {
        { "none", {}, single, true },
        { "one", { 3 }, single, true },
        { "two", { 3, 5 }, { "+", "- ", "*", "/" }, false },
    };
    for (const auto &c : cases) {
        SelectFields(c.selected);
        QMenu *menu = OpenMenuOf("sbMakeField", "pmMake");
        QStringList offered;
        bool separator = false;
        for (QAction *item : menu->actions()) {
            // The flag ends up holding the visibility of the last separator in the menu.
            if (item->isSeparator())
                separator = item->isVisible();
            else if (item->isVisible())
                offered.append(item->text());
        }
        menu->hide();
        EXPECT_EQ(offered, c.offered) << c.name;
        EXPECT_EQ(separator, c.separator) << c.name;
    }
}

TEST_F(FieldsEditorTest, OneFieldWithSumAddsItsAggregateSelectedAndShown)
{
    AddFields({ "PARTS.Cost" });
    Open();
    SelectFields({ FieldLine("Company") });

    Pick("sbMakeField", "pmMake", QStringLiteral("SUM"));

    ASSERT_EQ(RFields().Count(), 2);
    const TResultField &sum = *RFields().Items(1);
    EXPECT_EQ(sum.Formula, "SUM(@1)");
    EXPECT_EQ(sum.Caption(), "Company");
    EXPECT_EQ(sum.Sorting, 0);
    ASSERT_EQ(sum.FieldCount(), 1);
    EXPECT_EQ(sum.Fields.Items(0), Structure.FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"));
    EXPECT_EQ(LineTexts(0), (QStringList { "Cost", "Company" }));
    EXPECT_EQ(LineTexts(1), (QStringList { "Not Sorted", "Not Sorted" }));
    EXPECT_EQ(Dialog->SelectedLine(), 1);
    EXPECT_EQ(FormulaLabel()->Caption(), QStringLiteral("= SUM(Company)"));
}

TEST_F(FieldsEditorTest, ThreeSelectedFieldsWithTimesMakeOneExpression)
{
    AddFields({ "PARTS.Cost" });
    Open();
    SelectFields({ 7, 2, 5 });

    // The selection order is 7, 2, 5, but the operands come out as 2, 5, 7, so an expression
    // follows list order. The expression is called Caption1 here, with one line already present; a
    // later test on an empty list gets Caption0.
    Pick("sbMakeField", "pmMake", QStringLiteral("*"));

    ASSERT_EQ(RFields().Count(), 2);
    const TResultField &product = *RFields().Items(1);
    EXPECT_EQ(product.Formula, "@1 * @2 * @3");
    EXPECT_EQ(product.Caption(), "Caption1");
    ASSERT_EQ(product.FieldCount(), 3);
    const int picked[] = { 2, 5, 7 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(product.Fields.Items(i), Structure.Fields(picked[i])) << i;
    EXPECT_EQ(Dialog->SelectedLine(), 1);
    EXPECT_EQ(LineTexts(0).value(1), QStringLiteral("Caption1"));
    // The label puts the display name of the n-th field in place of each @n.
    EXPECT_EQ(FormulaLabel()->Caption().toStdString(),
              "= " + Structure.Fields(2)->DisplayName + " * " + Structure.Fields(5)->DisplayName
                  + " * " + Structure.Fields(7)->DisplayName);
}

TEST_F(FieldsEditorTest, DoubleClickAndInsertAddTheCurrentFieldAsIs)
{
    Open();
    QListWidget *list = FieldList();
    const int company = FieldLine("Company");
    const QRect line = list->visualItemRect(list->item(company));
    // A double click is a click followed by the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    EXPECT_EQ(Captions(), (QStringList { "Company" }));

    // Insert adds the current field, which needs the focus on the list. Both lines get @1 because
    // each as-is field numbers only its own fields.
    list->setFocus();
    list->setCurrentRow(FieldLine("Terms"));
    QTest::keyClick(list, Qt::Key_Insert);

    ASSERT_EQ(RFields().Count(), 2);
    EXPECT_EQ(Captions(), (QStringList { "Company", "Terms" }));
    EXPECT_EQ(RFields().Items(0)->Formula, "@1");
    EXPECT_EQ(RFields().Items(1)->Formula, "@1");
    EXPECT_EQ(Dialog->SelectedLine(), 1);
}

TEST_F(FieldsEditorTest, DeleteSelectsTheLineThatTakesItsPlaceOrTheNewLast)
{
    const struct
    {
        const char *name;
        int fields;
        int deleted;
        QStringList left;
        int selected;
    } cases[] = {
        { "last_of_three", 3, 2, { "Company", "SaleDate" }, 1 },
        { "middle_of_three", 3, 1, { "Company", "Cost" }, 1 },
        { "only_line", 1, 0, {}, -1 },
    };
    for (const auto &c : cases) {
        // Each case clears the shared list and calls Open again, which replaces the previous
        // case's dialog.
        RFields().Clear();
        AddFields({ "CUSTOMER.Company", "ORDERS.SaleDate", "PARTS.Cost" });
        // Three fields are added and then trimmed from the end to the case's count, so the
        // one-line case keeps only Company.
        while (RFields().Count() > c.fields)
            RFields().Delete(RFields().Count() - 1);
        Open();
        Lines()->setCurrentItem(Lines()->topLevelItem(c.deleted));

        QTest::mouseClick(Child<QToolButton>("sbDel"), Qt::LeftButton);

        EXPECT_EQ(Captions(), c.left) << c.name;
        EXPECT_EQ(LineTexts(0), c.left) << c.name;
        EXPECT_EQ(Dialog->SelectedLine(), c.selected) << c.name;
        const bool any = c.selected >= 0;
        EXPECT_EQ(Child<QToolButton>("sbDel")->isEnabled(), any) << c.name;
        EXPECT_EQ(Child<QToolButton>("sbSort")->isEnabled(), any) << c.name;
        EXPECT_EQ(Child<QGroupBox>("gbRFProps")->isVisible(), any) << c.name;
        if (any) {
            // For an as-is line, the label reads "= " followed by its caption.
            EXPECT_EQ(FormulaLabel()->Caption(), "= " + c.left.value(c.selected)) << c.name;
        }
    }
}

TEST_F(FieldsEditorTest, SortingFromTheButtonsMenuAndFromTheItemMenusKeys)
{
    AddFields({ "CUSTOMER.Company", "ORDERS.SaleDate" });
    Open();
    Lines()->setCurrentItem(Lines()->topLevelItem(1));

    // Sorting 2 is Descending.
    Pick("sbSort", "pmSort", QStringLiteral("Descending"));
    EXPECT_EQ(RFields().Items(1)->Sorting, 2);
    EXPECT_EQ(LineTexts(1), (QStringList { "Not Sorted", "Descending" }));

    // The item menu's keys while the list has the focus.
    Lines()->setFocus();
    Lines()->setCurrentItem(Lines()->topLevelItem(0));
    // Ctrl+A sets sorting 1, Ascending, and Ctrl+N sets 0; the keys act on the current line only
    // while the list has the focus.
    QTest::keyClick(Lines(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(RFields().Items(0)->Sorting, 1);
    EXPECT_EQ(LineTexts(1), (QStringList { "Ascending", "Descending" }));
    QTest::keyClick(Lines(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(RFields().Items(0)->Sorting, 0);
    EXPECT_EQ(Dialog->SelectedLine(), 0);

    QTest::keyClick(Lines(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Captions(), (QStringList { "SaleDate" }));
}

TEST_F(FieldsEditorTest, RenamingInPlaceChangesTheCaptionAndKeepsTheName)
{
    AddFields({ "CUSTOMER.Company" });
    Open();
    Lines()->setFocus();
    // F2 opens an in-place editor that takes the focus, which is how the test finds it.
    QTest::keyClick(Lines(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "F2 opened no caption editor";
    editor->setText(QStringLiteral("Firm name"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The item view takes the edited text after the key.
    QApplication::processEvents();

    EXPECT_EQ(RFields().Items(0)->Caption(), "Firm name");
    // The caption changes while the name stays, so the two are kept apart.
    EXPECT_EQ(RFields().Items(0)->Name(), "Company");
    EXPECT_EQ(LineTexts(0), (QStringList { "Firm name" }));
    // Return must end the edit without closing the dialog.
    EXPECT_TRUE(Dialog->isVisible());
}

TEST_F(FieldsEditorTest, DroppingALineMovesItsResultFieldBeforeTheTargetOrToTheEnd)
{
    const struct
    {
        const char *name;
        int target; // -1: the empty area below the lines
        QStringList order;
    } cases[] = {
        { "first_onto_third", 2, { "SaleDate", "Company", "Cost" } },
        { "first_below_last", -1, { "SaleDate", "Cost", "Company" } },
        { "first_onto_itself", 0, { "Company", "SaleDate", "Cost" } },
    };
    for (const auto &c : cases) {
        RFields().Clear();
        AddFields({ "CUSTOMER.Company", "ORDERS.SaleDate", "PARTS.Cost" });
        Open();
        ResultFieldListView *lines = Lines();
        lines->setCurrentItem(lines->topLevelItem(0));
        const QRect last = lines->visualItemRect(lines->topLevelItem(2));
        // The -1 target lies one line height below the bottom of the last line, in the empty area.
        const QPoint point = c.target >= 0
            ? lines->visualItemRect(lines->topLevelItem(c.target)).center()
            : QPoint(last.center().x(), last.bottom() + last.height());
        // LineAt is checked first, so a point that missed its line is reported as such rather than
        // as a wrong move.
        ASSERT_EQ(lines->LineAt(point), c.target) << c.name;

        Dialog->lvRFieldsDragDrop(point);

        EXPECT_EQ(Captions(), c.order) << c.name;
        EXPECT_EQ(LineTexts(0), c.order) << c.name;
        // The moved line stays current wherever it lands, and the label follows it.
        EXPECT_EQ(lines->currentItem()->text(0), QStringLiteral("Company")) << c.name;
        EXPECT_EQ(FormulaLabel()->Caption(), QStringLiteral("= Company")) << c.name;
    }
}

TEST_F(FieldsEditorTest, FormulaEditStoresOnEnterAndForgetsOnEscape)
{
    AddFields({ "CUSTOMER.Company" });
    Open();
    // Clicking the label opens the edit with the raw formula and the focus in it. The field memo
    // lists each number with its field, here @1=Company.
    FormulaLabel()->Click();
    ASSERT_TRUE(FormulaEdit()->isVisible());
    EXPECT_TRUE(Child<QPlainTextEdit>("memDSFields")->isVisible());
    EXPECT_EQ(Child<QPlainTextEdit>("memDSFields")->toPlainText(), QStringLiteral("@1=Company"));
    EXPECT_EQ(FormulaEdit()->text(), QStringLiteral("@1"));
    ASSERT_TRUE(FormulaEdit()->hasFocus());

    FormulaEdit()->setText(QStringLiteral("MAX(@1)"));
    // Escape drops the typed text, hides the edit and the memo, and returns the focus to the
    // result list; the dialog must stay open.
    QTest::keyClick(FormulaEdit(), Qt::Key_Escape);
    EXPECT_EQ(RFields().Items(0)->Formula, "@1");
    EXPECT_FALSE(FormulaEdit()->isVisible());
    EXPECT_FALSE(Child<QPlainTextEdit>("memDSFields")->isVisible());
    EXPECT_TRUE(Lines()->hasFocus());
    EXPECT_TRUE(Dialog->isVisible()) << "Escape closed the dialog";

    FormulaLabel()->Click();
    EXPECT_EQ(FormulaEdit()->text(), QStringLiteral("@1"));
    FormulaEdit()->setText(QStringLiteral("max( @1 )"));
    // Return stores the text exactly as typed, spaces and lower case included. The label
    // substitutes inside it, and an empty tip means the formula is accepted.
    QTest::keyClick(FormulaEdit(), Qt::Key_Return);
    EXPECT_EQ(RFields().Items(0)->Formula, "max( @1 )");
    EXPECT_FALSE(FormulaEdit()->isVisible());
    EXPECT_EQ(FormulaLabel()->Caption(), QStringLiteral("= max( Company )"));
    EXPECT_TRUE(FormulaLabel()->toolTip().isEmpty());
    EXPECT_TRUE(Dialog->isVisible()) << "Enter closed the dialog";

    // Leaving the edit any other way stores nothing.
    FormulaLabel()->Click();
    FormulaEdit()->setText(QStringLiteral("MIN(@1)"));
    // Moving the focus elsewhere hides the edit without storing MIN(@1).
    FieldList()->setFocus();
    EXPECT_FALSE(FormulaEdit()->isVisible());
    EXPECT_EQ(RFields().Items(0)->Formula, "max( @1 )");
}

TEST_F(FieldsEditorTest, AFormulaTheBuildRefusesIsStoredAndMarkedAtOnce)
{
    AddFields({ "CUSTOMER.Company" });
    Open();
    // The colour of a valid formula is taken first, to compare against after the edit.
    const QColor valid = FormulaLabel()->palette().color(QPalette::WindowText);
    FormulaLabel()->Click();
    FormulaEdit()->setText(QStringLiteral("@1 + @2"));
    // The line has one field, so @2 has none. The formula is kept anyway, marked with a different
    // colour and a tip, and @2 stays unreplaced in the label.
    QTest::keyClick(FormulaEdit(), Qt::Key_Return);

    EXPECT_EQ(RFields().Items(0)->Formula, "@1 + @2");
    const QString problem = QStringLiteral("Result field \"Company\" has no field for @2");
    EXPECT_EQ(FormulaLabel()->toolTip(), problem);
    EXPECT_NE(FormulaLabel()->palette().color(QPalette::WindowText), valid);
    EXPECT_EQ(FormulaLabel()->Caption(), QStringLiteral("= Company + @2"));

    // The tip is the same text the query build throws when asked for the SQL.
    Panel.BuildQuery();
    try {
        Panel.QResult().GetSQL();
        ADD_FAILURE() << "the build took the formula";
    } catch (const Exception &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), problem);
    }
}

// The panel's owner hears every change the editor makes, once, whichever
// command makes it.
TEST_F(FieldsEditorTest, EveryChangeReachesThePanelsChangeSignalOnce)
{
    AddFields({ "CUSTOMER.Company", "ORDERS.SaleDate" });
    Open();
    int changes = 0;
    // Connected after Open, so nothing done while opening is counted.
    QObject::connect(&Panel, &TOxQueryPanel::OnChange, &Panel, [&] { ++changes; });
    const std::pair<const char *, std::function<void()>> commands[] = {
        { "add_as_is",
          [&] {
              SelectFields({ FieldLine("Cost") });
              Dialog->miAsIsClick(MakeAsIs);
          } },
        { "add_expression",
          [&] {
              SelectFields({ FieldLine("Cost"), FieldLine("ListPrice") });
              Dialog->sbMakeComplexField(MakeMinus);
          } },
        { "rename", [&] { Lines()->topLevelItem(3)->setText(0, QStringLiteral("Margin")); } },
        { "sort", [&] { Dialog->miSortClick(2); } },
        { "formula",
          [&] {
              FormulaLabel()->Click();
              // Swapping the operands is valid, since the expression line has two fields.
              FormulaEdit()->setText(QStringLiteral("@2 - @1"));
              QTest::keyClick(FormulaEdit(), Qt::Key_Return);
          } },
        { "move",
          [&] {
              Lines()->setCurrentItem(Lines()->topLevelItem(3));
              const QRect first = Lines()->visualItemRect(Lines()->topLevelItem(0));
              Dialog->lvRFieldsDragDrop(first.center());
          } },
        { "delete", [&] { Dialog->DelRField(); } },
    };
    for (const auto &[name, command] : commands) {
        changes = 0;
        command();
        EXPECT_EQ(changes, 1) << name;
    }
    EXPECT_EQ(Captions(), (QStringList { "Company", "SaleDate", "Cost" }));
    // The same sorting again is no change.
    changes = 0;
    // After the delete, Company is selected and already has sorting 0, so setting 0 again emits
    // nothing.
    Dialog->miSortClick(0);
    EXPECT_EQ(changes, 0);
}

// A column without a title is refused: the caption stays and the user is
// told why.
TEST_F(FieldsEditorTest, AnEmptyCaptionIsRefusedAndTheOldOneStays)
{
    AddFields({ "CUSTOMER.Company" });
    Open();
    // Empty text and spaces only are both refused. The single message is cleared on each pass, so
    // the next pass and TearDown start from none.
    for (const char *typed : { "", "   " }) {
        Lines()->topLevelItem(0)->setText(0, QString::fromLatin1(typed));
        EXPECT_EQ(RFields().Items(0)->Caption(), "Company") << '"' << typed << '"';
        EXPECT_EQ(LineTexts(0), QStringList { "Company" }) << '"' << typed << '"';
        EXPECT_EQ(Errors.Messages, QStringList { "A result field needs a caption" });
        Errors.Messages.clear();
    }
}

// An expression is made as "Caption<n>"; once the user renamed it, the red
// formula's tip names it as the user does.
TEST_F(FieldsEditorTest, TheRefusedFormulasTipNamesTheCaptionTheUserGave)
{
    Open();
    SelectFields({ FieldLine("Cost"), FieldLine("ListPrice") });
    Dialog->sbMakeComplexField(MakeMinus);
    // With no line before it, the expression is named Caption0.
    ASSERT_EQ(RFields().Items(0)->Name(), "Caption0");
    Lines()->topLevelItem(0)->setText(0, QStringLiteral("Margin"));
    FormulaLabel()->Click();
    FormulaEdit()->setText(QStringLiteral("@1 - @3"));
    QTest::keyClick(FormulaEdit(), Qt::Key_Return);
    // The tip names the line by its caption, Margin, not by its name.
    EXPECT_EQ(FormulaLabel()->toolTip(),
              QStringLiteral("Result field \"Margin\" has no field for @3"));
}

TEST_F(FieldsEditorTest, ChangedTitlesReachTheCaptionsHintsAndMenusButNotTheCreateMenu)
{
    AddFields({ "CUSTOMER.Company" });
    QStringList titles = Panel.Titles();
    // Entries 9 to 19 of the titles are replaced, eleven in all. By the checks below, 9 is the
    // field list's label, 10 and 17 are the column headers, 11 to 13 the button tips, 14 to 16 the
    // three sorting captions, and 18 and 19 the rename and delete items.
    const char *const changed[] = { " &Fields to pick", "Columns", "Make a column", "Drop the column",
                                    "Order",            "Unordered", "Rising", "Falling",
                                    "Order by",         "New name", "Remove" };
    for (int i = 0; i < 11; ++i)
        titles[9 + i] = QString::fromLatin1(changed[i]);
    Panel.SetTitles(titles);
    Open();

    EXPECT_EQ(Child<QLabel>("lblFields")->text(), QStringLiteral(" &Fields to pick"));
    EXPECT_EQ(Lines()->headerItem()->text(0), QStringLiteral("Columns"));
    EXPECT_EQ(Lines()->headerItem()->text(1), QStringLiteral("Order by"));
    EXPECT_EQ(Child<QToolButton>("sbMakeField")->toolTip(), QStringLiteral("Make a column"));
    EXPECT_EQ(Child<QToolButton>("sbDel")->toolTip(), QStringLiteral("Drop the column"));
    EXPECT_EQ(Child<QToolButton>("sbSort")->toolTip(), QStringLiteral("Order"));
    EXPECT_EQ(LineTexts(1), (QStringList { "Unordered" }));

    QStringList sortCaptions;
    QMenu *sort = OpenMenuOf("sbSort", "pmSort");
    for (QAction *item : sort->actions())
        sortCaptions.append(item->text());
    sort->hide();
    EXPECT_EQ(sortCaptions, (QStringList { "Unordered", "Rising", "Falling" }));

    QMenu *itemMenu = Child<QMenu>("pmField");
    const QRect line = Lines()->visualItemRect(Lines()->topLevelItem(0));
    // The item menu is opened by sending the view's context-menu signal directly at the first
    // line. Its empty caption is the separator between the item commands and the sorting ones.
    emit Lines()->customContextMenuRequested(line.center());
    ASSERT_TRUE(itemMenu->isVisible());
    QStringList itemCaptions;
    for (QAction *item : itemMenu->actions())
        itemCaptions.append(item->text());
    itemMenu->hide();
    EXPECT_EQ(itemCaptions, (QStringList { "New name", "Remove", "", "Unordered", "Rising", "Falling" }));

    QMenu *make = OpenMenuOf("sbMakeField", "pmMake");
    // The create menu and the window title keep their own text.
    EXPECT_EQ(make->actions().first()->text(), QStringLiteral("as is"));
    make->hide();
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Fields Editor"));

    // Titles changed while the dialog is open reach the menus when they open.
    titles[16] = QStringLiteral("Z to A");
    // Entry 16 is the third sorting caption; the open dialog picks up the change the next time the
    // sort menu opens.
    Panel.SetTitles(titles);
    sort = OpenMenuOf("sbSort", "pmSort");
    EXPECT_EQ(sort->actions().last()->text(), QStringLiteral("Z to A"));
    sort->hide();
}

TEST_F(FieldsEditorTest, TabGoesFromTheFieldListThroughTheButtonsToTheResultList)
{
    AddFields({ "CUSTOMER.Company" });
    Open();
    FieldList()->setFocus();
    QStringList visited { QApplication::focusWidget()->objectName() };
    // Five Tab presses from the field list visit the three buttons, the result list and the
    // formula label, in that order.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, (QStringList { "lbFields", "sbMakeField", "sbDel", "sbSort", "lvRFields",
                                      "ddlFormula" }));

    // The formula opens from the keyboard too.
    QTest::keyClick(FormulaLabel(), Qt::Key_Return);
    EXPECT_TRUE(FormulaEdit()->hasFocus());
}

TEST(FieldsEditorOpening, APanelWithoutStructureRefusesAndShowsNoDialog)
{
    TOxQueryPanel panel;
    bool shown = false;
    // The zero timer runs on the next event-loop pass, including one run by a modal dialog, and
    // would record and close any dialog shown. EditResultFields must instead throw before showing
    // one.
    QTimer::singleShot(0, [&shown] {
        if (QApplication::activeModalWidget()) {
            shown = true;
            QApplication::activeModalWidget()->close();
        }
    });
    try {
        panel.EditResultFields();
        ADD_FAILURE() << "no error";
    } catch (const Exception &error) {
        EXPECT_STREQ(error.what(), "property DbStruct must be specified");
    }
    // The short wait lets the timer fire even when no dialog ran an event loop, so shown is final
    // before the check.
    QTest::qWait(10);
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace tessera::testing
