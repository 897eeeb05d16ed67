/*
 * Drives the main window end to end against the sample SQLite database and the query files of the
 * test data folder. MainFormTest gives each test its own settings, collects error messages
 * together with whether the busy cursor was still on, and builds, shows and activates a new
 * window, whose activation switches the query panel on. Helpers find children by object name,
 * trigger actions and wait for a statement they started, and fetch the rest of the rows; modal
 * dialogs are answered through AnswerModal timers, which must be set up before the action that
 * opens the dialog. The tests cover building, out-of-date marks, saving, the structure and result
 * field editors, slow runs and their time limit, CSV export, menus and the window's stored
 * geometry.
 */
#include "datedialog.h"
#include "demotestsupport.h"
#include "mainform.h"

#include <tessera/databaselocation.h>
#include <tessera/dlgdbstructeditor.h>
#include <tessera/dsoperat.h>
#include <tessera/dstable.h>
#include <tessera/filterrow.h>
#include <tessera/dropdownlabel.h>
#include <tessera/errordisplay.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/qtlocaleservices.h>
#include <tessera/queryresult.h>
#include <tessera/resultgridmodel.h>
#include <tessera/rfieldlist.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include "../qstringprinting.h"

namespace tessera::testing {
namespace {


// TESSERA_TEST_DATA is pasted as a string literal, so the folder and "/" join at compile time.
QString DataFile(const char *name)
{
    return QStringLiteral(TESSERA_TEST_DATA "/") + QString::fromLatin1(name);
}

// The sample query's statement in the window's join style (the stored
// options leave the new join style off).
const QString SampleStatement = QStringLiteral(
    "Select C.Company, O.SaleDate\n"
    "From CUSTOMER C\n"
    "     LEFT JOIN ORDERS O ON C.CustNo=O.CustNo, \n"
    "     EMPLOYEE E\n"
    "Where \n"
    "   E.EmpNo=O.EmpNo and\n"
    "(\n"
    "E.LastName like 'S%'\n"
    ")\n"
    "Order By Company ASC, SaleDate DESC");


// The rows the statement gives when run straight on the sample database.
QList<QStringList> RowsOnSampleDatabase(const QString &statement)
{
    QList<QStringList> rows;
    {
        // A connection name of its own keeps this apart from the window's; the inner scope ends db
        // and query before removeDatabase, which needs every copy of the connection gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
        db.setDatabaseName(SampleDatabasePath());
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        while (query.next()) {
            QStringList row;
            // Values become strings the same way the grid's data is read, so rows compare as text.
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i).toString());
            rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
    return rows;
}

class MainFormTest : public ::testing::Test
{
protected:
    // Settings are redirected before the window is built, since it reads its stored options then.
    void SetUp() override
    {
        UseSettingsOfThisProcess();
        SetErrorHandler([this](const QString &message) {
            errors.append(message);
            // Records whether the override cursor was still set at the moment a message arrived.
            busyWhenShown = QGuiApplication::overrideCursor() != nullptr;
        });
        // A new window for each test, destroyed with the fixture.
        form = std::make_unique<TMainForm>();
        form->show();
        // Activation switches the panel on, the state most tests start from.
        Activate(form.get());
    }

    // The handler captures this, so it is unhooked before the fixture goes.
    void TearDown() override { SetErrorHandler({}); }

    static void Activate(QWidget *window)
    {
        window->activateWindow();
        // Waits for the window system to give the window focus; activation handling and key events
        // rely on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    template<typename T> T *Child(const char *name) const
    {
        // A missing child is recorded as a failure with its name, and null is returned.
        T *child = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Runs the command and waits for a statement it started to be done.
    void Trigger(const char *action)
    {
        Child<QAction>(action)->trigger();
        // Actions that start a statement return at once, so waiting here gives the grid its first
        // rows.
        EXPECT_TRUE(form->ResultModel()->WaitForRows());
    }

    QString Sql() const { return Child<QPlainTextEdit>("memSQL")->toPlainText(); }
    QString RFieldsLabel() const { return Child<TDropDownLabel>("ddlRFields")->Caption(); }
    TOxQueryPanel &Panel() const { return *form->OxQueryPanel1(); }

    // Fetches the rest of the rows into the grid, as scrolling to the end does.
    void FetchAll() const
    {
        // Each fetchMore asks for another block, which is waited for before the next check.
        while (form->ResultModel()->canFetchMore()) {
            form->ResultModel()->fetchMore();
            ASSERT_TRUE(form->ResultModel()->WaitForRows());
        }
    }

    QStringList ColumnTitles() const
    {
        QStringList titles;
        for (int i = 0; i < form->ResultModel()->columnCount(); ++i)
            titles.append(form->ResultModel()->headerData(i, Qt::Horizontal).toString());
        return titles;
    }

    TDSField *FieldNamed(const char *displayName) const
    {
        // Same search as the free helper in the languages test, on this fixture's window.
        TOxDBStructure &structure = form->OxDBStructure1();
        for (int i = 0; i < structure.FieldCount(); ++i)
            if (structure.Fields(i)->DisplayName == displayName)
                return structure.Fields(i);
        ADD_FAILURE() << "no field " << displayName;
        return nullptr;
    }

    // Held by pointer so each test gets a fresh window.
    std::unique_ptr<TMainForm> form;
    QStringList errors;
    // Set by the error handler at each message; read by the rejected statement test.
    bool busyWhenShown = false;
};

// Statements stop after five minutes unless the user set another limit,
// which the next start keeps.
TEST_F(MainFormTest, TimeLimitIsFiveMinutesUntilChanged)
{
    // Five minutes with nothing stored; 7 s set on one window is what a newly built window starts
    // with.
    EXPECT_EQ(form->TimeLimit(), std::chrono::minutes(5));
    form->SetTimeLimit(std::chrono::seconds(7));
    EXPECT_EQ(form->TimeLimit(), std::chrono::seconds(7));
    EXPECT_EQ(TMainForm().TimeLimit(), std::chrono::seconds(7));
    // Zero is stored and read back as it is, not replaced by the default.
    form->SetTimeLimit(std::chrono::seconds(0));
    EXPECT_EQ(TMainForm().TimeLimit(), std::chrono::seconds(0));
    EXPECT_NE(form->findChild<QAction *>(QStringLiteral("miTimeLimit")), nullptr);
}

TEST_F(MainFormTest, StartsFromItsStoredSettingsWithThePanelBoundAndActive)
{
    // "[*]" is Qt's place for the modified mark; the parts are the query's name, the structure's
    // name and the database, separated by en dashes.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("New query[*] \u2013 sample structure \u2013 DBDEMOS"));
    EXPECT_EQ(Panel().DbStruct(), &form->OxDBStructure1());
    EXPECT_EQ(form->OxDBStructure1().DatabaseName(), "DBDEMOS");
    EXPECT_EQ(Panel().MainTableName(), QStringLiteral("CUSTOMER"));
    ASSERT_NE(Panel().MainTable(), nullptr);
    EXPECT_EQ(Panel().OptionFlags(),
              TOxQueryPanel::poFlatButtons | TOxQueryPanel::poRoundButtons
                  | TOxQueryPanel::poNonEmptyBrackets);
    // Title 0 is the filter title with @ for the link word; 19 is the delete caption.
    EXPECT_EQ(Panel().Titles().value(0), QStringLiteral("Choose records where @ of the following apply"));
    EXPECT_EQ(Panel().Titles().value(19), QStringLiteral("Delete"));
    // No result fields, so the label shows "*".
    EXPECT_EQ(Panel().QResult().RFields().Count(), 0);
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("*"));
    EXPECT_EQ(form->OxDBStructure1().TableCount(), 6);

    // The window's first activation switched the panel on.
    EXPECT_TRUE(Panel().Active());
    EXPECT_TRUE(Child<QAction>("sbActivateFilter")->isChecked());
    EXPECT_TRUE(Child<QAction>("miActiveFilter")->isChecked());
    EXPECT_EQ(Child<QTabWidget>("pcSQL")->currentWidget()->objectName(), QStringLiteral("tshSQL"));
    EXPECT_TRUE(Sql().isEmpty());
    // Nothing was edited, so the window is not modified at start.
    EXPECT_FALSE(form->isWindowModified());
}

TEST_F(MainFormTest, BuildsTheSampleQueryIntoTheGridAsTheDatabaseGivesIt)
{
    form->OpenQuery(DataFile("sample.qry"));
    // Result field captions are joined with " , ".
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("Company , SaleDate"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("sample.qry[*] \u2013 sample structure \u2013 DBDEMOS"));
    EXPECT_EQ(Child<QPlainTextEdit>("mDesc")->toPlainText(), QStringLiteral("Customers and their orders"));

    Trigger("sbBuildQuery");

    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The built statement matches the one the stored join options give.
    EXPECT_EQ(Sql(), SampleStatement);
    EXPECT_EQ(ColumnTitles(), (QStringList { "Company", "SaleDate" }));
    FetchAll();
    const QList<QStringList> expected = RowsOnSampleDatabase(SampleStatement);
    ASSERT_GT(expected.size(), 0);
    // After fetching all, the grid holds every row the database gives directly.
    ASSERT_EQ(form->ResultModel()->rowCount(), expected.size());
    // Only the first and the last row are compared; the cast turns the list size into an int.
    for (int row : { 0, int(expected.size()) - 1 })
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(form->ResultModel()->index(row, column).data().toString(),
                      expected[row][column])
                << "row " << row << " column " << column;
    EXPECT_EQ(Child<QLabel>("lbResultRows")->text(), QStringLiteral("%1 rows").arg(expected.size()));
    // The busy cursor is gone once the build is done.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainFormTest, StatementIsMarkedOutOfDateWhenTheQueryChangesAfterABuild)
{
    auto *pages = Child<QTabWidget>("pcSQL");
    const auto sqlTitle = [&] { return pages->tabText(pages->indexOf(Child<QWidget>("tshSQL"))); };
    // A change before any build leaves the title plain, as there is no statement yet.
    Panel().Model().AddConditionCommand(*Panel().RootBracket()); // nothing built yet
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL"));

    form->OpenQuery(DataFile("sample.qry"));
    Trigger("sbBuildQuery");
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL"));
    TFilterCond *cond = Panel().RootBracket()->Rows(0)->AsCond();
    ASSERT_NE(cond, nullptr);
    // Any change of the query after a build marks the page and sets a tool tip on the statement.
    cond->SetValue(1, "Z");
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL (out of date)"));
    EXPECT_FALSE(Child<QPlainTextEdit>("memSQL")->toolTip().isEmpty());
    Trigger("sbBuildQuery");
    // A new build clears both marks.
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL"));
    EXPECT_TRUE(Child<QPlainTextEdit>("memSQL")->toolTip().isEmpty());
    // Reading a query changes it too.
    form->OpenQuery(DataFile("nested.qry"));
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL (out of date)"));
}

TEST_F(MainFormTest, ResultFieldCaptionForNoneOneAndTwoFields)
{
    // Each case holds result fields in the panel's stored text form and the caption they give.
    const struct
    {
        const char *name;
        QStringList rFields;
        QString caption;
    } cases[] = {
        { "none", { "[RFields]", "Count=0", "" }, "*" },
        { "one",
          { "[RFields]", "Count=1", "", "[RField1]", "Formula=@1", "Fields=CUSTOMER.Company",
            "Name=Company", "Caption=Firm", "Sorting=0" },
          "Firm" },
        { "two",
          { "[RFields]", "Count=2", "", "[RField1]", "Formula=@1", "Fields=CUSTOMER.Company",
            "Name=Company", "Caption=Firm", "Sorting=0", "", "[RField2]", "Formula=@1",
            "Fields=ORDERS.SaleDate", "Name=SaleDate", "Caption=Sold on", "Sorting=0" },
          "Firm , Sold on" },
    };
    for (const auto &c : cases) {
        Panel().SetRFields(c.rFields);
        EXPECT_EQ(form->RFieldsCaption(), c.caption) << c.name;
        // The label follows at the panel's next switch.
        Trigger("sbActivateFilter");
        Trigger("sbActivateFilter");
        EXPECT_EQ(RFieldsLabel(), c.caption) << c.name;
    }
}

TEST_F(MainFormTest, BuildWithoutResultFieldsLeavesTheColumnTitlesToTheDatabase)
{
    Trigger("sbBuildQuery");
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Without result fields the statement selects every column of the main table, given alias C.
    EXPECT_EQ(Sql(), QStringLiteral("Select *\nFrom CUSTOMER C"));
    EXPECT_TRUE(ColumnTitles().contains(QStringLiteral("Company"))) << ColumnTitles().join(',').toStdString();
}

TEST_F(MainFormTest, ActivatingTheWindowSwitchesThePanelBackOn)
{
    Trigger("sbActivateFilter");
    ASSERT_FALSE(Panel().Active());
    EXPECT_FALSE(Child<QAction>("sbActivateFilter")->isChecked());
    EXPECT_FALSE(Child<QAction>("miActiveFilter")->isChecked());

    // Another top-level window takes the activation so the form can be activated anew.
    QWidget otherApplication;
    otherApplication.show();
    Activate(&otherApplication);
    // Losing the activation leaves the panel off.
    EXPECT_FALSE(Panel().Active());
    Activate(form.get());

    EXPECT_TRUE(Panel().Active());
    EXPECT_TRUE(Child<QAction>("sbActivateFilter")->isChecked());
    EXPECT_TRUE(Child<QAction>("miActiveFilter")->isChecked());
}

TEST_F(MainFormTest, DateValuesAreCaptionedAsLongDatesOrAsTheEmptyPlaceholder)
{
    // Formats dates the way the window does, so the cases hold in any locale.
    const QtLocaleServices locale;
    const QString day = QString::fromStdString(locale.FormatDate({ 1995, 12, 31 }));
    const QString longDay = QString::fromStdString(locale.LongDate({ 1995, 12, 31 }));
    const struct
    {
        const char *field;
        QString value;
        QString caption;
    } cases[] = {
        { "SaleDate", QStringLiteral("not a date"), QStringLiteral("_____") },
        { "ShipDate", QString(), QStringLiteral("_____") },
        { "SaleDate", day, longDay },
        { "Company", QStringLiteral("not a date"), QStringLiteral("as the panel made it") },
    };
    for (const auto &c : cases) {
        // Pre-filled so the last case shows that the caption is left untouched.
        QString caption = QStringLiteral("as the panel made it");
        emit Panel().OnChangeValue(FieldNamed(c.field), c.value, &caption);
        EXPECT_EQ(caption, c.caption) << c.field << " " << c.value.toStdString();
    }
}

TEST_F(MainFormTest, CustomEditOfADateFieldPicksTheValueInTheCalendar)
{
    const QtLocaleServices locale;
    QString value = QString::fromStdString(locale.FormatDate({ 1995, 12, 31 }));
    QDate shown;
    // Set up before the emit; records the date the calendar opens with, then picks another and
    // accepts.
    AnswerModal<TDateDialog>([&](TDateDialog *dialog) {
        shown = dialog->GetDate();
        dialog->SetDate(QDate(2001, 2, 3));
        dialog->accept();
    });
    emit Panel().OnCustomEdit(FieldNamed("ShipDate"), &value);
    EXPECT_EQ(shown, QDate(1995, 12, 31));
    // The accepted date is written back in the short form.
    EXPECT_EQ(value, QString::fromStdString(locale.FormatDate({ 2001, 2, 3 })));

    // Cancelled: the value stays.
    const QString before = value;
    // A rejected calendar leaves the value as it was.
    AnswerModal<TDateDialog>([](TDateDialog *dialog) { dialog->reject(); });
    emit Panel().OnCustomEdit(FieldNamed("SaleDate"), &value);
    EXPECT_EQ(value, before);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFormTest, CustomEditOfAValueThatIsNotADateFailsBeforeTheCalendarOpens)
{
    QString value = QStringLiteral("soon");
    bool opened = false;
    AnswerModal<TDateDialog>([&](TDateDialog *dialog) {
        opened = true;
        dialog->reject();
    });
    emit Panel().OnCustomEdit(FieldNamed("SaleDate"), &value);
    // The message quotes the bad value in single quotes.
    EXPECT_EQ(errors, QStringList { QStringLiteral("'soon' is not a valid date") });
    EXPECT_EQ(value, QStringLiteral("soon"));
    EXPECT_FALSE(opened);
    // Gives the polling timer three 10 ms ticks to find a dialog, which must not open.
    QTest::qWait(30);
    EXPECT_FALSE(opened);
}

TEST_F(MainFormTest, SavesAsQryAndReopensTheQueryWithItsDescription)
{
    QTemporaryDir dir;
    form->OpenQuery(DataFile("sample.qry"));
    Child<QPlainTextEdit>("mDesc")->setPlainText(QStringLiteral("First line\nSecond line"));
    EXPECT_TRUE(form->isWindowModified());

    // The name has no extension; the saved file gets ".qry" added, as checked below.
    AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(dir.filePath(QStringLiteral("customers")));
        // Accepts the dialog through the meta-object system by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Trigger("miSaveQueryAs");

    const QString saved = dir.filePath(QStringLiteral("customers.qry"));
    ASSERT_TRUE(QFileInfo::exists(saved)) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("customers.qry[*] \u2013 sample structure \u2013 DBDEMOS"));
    // The saved file heads the recent queries.
    EXPECT_EQ(form->RecentQueries().value(0), saved);

    TMainForm reopened;
    reopened.OpenQuery(saved);
    EXPECT_EQ(reopened.findChild<QPlainTextEdit *>(QStringLiteral("mDesc"))->toPlainText(),
              QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(reopened.RFieldsCaption(), QStringLiteral("Company , SaleDate"));
    StringList original, copy;
    Panel().SaveToStrings(original);
    reopened.OxQueryPanel1()->SaveToStrings(copy);
    // The reopened query's stored text equals the one saved from.
    EXPECT_EQ(copy, original);
}

// Save writes a query that has a file to it without asking; a new query has
// none, so Save asks for one. New Query asks before the changes go.
TEST_F(MainFormTest, NewQueryStartsEmptyAndSaveAsksOnlyWithoutAFile)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("mine.qry"));
    // Works on a copy so saving leaves the test data as it is.
    QFile::copy(DataFile("sample.qry"), fileName);
    form->OpenQuery(fileName);
    Trigger("sbBuildQuery");
    Child<QPlainTextEdit>("mDesc")->setPlainText(QStringLiteral("Changed"));
    // Watches for a file dialog only while it lives, which AnswerModal does not.
    bool asked = false;
    // Stopped and destroyed with the test, it answers every file dialog that opens while it runs,
    // so asked can be reset and read again.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    watch.start();
    // The query has a file, so Save writes it without a dialog.
    Trigger("sbSaveFilter");
    EXPECT_FALSE(asked);
    EXPECT_FALSE(form->isWindowModified());
    TMainForm reopened;
    reopened.OpenQuery(fileName);
    EXPECT_EQ(reopened.findChild<QPlainTextEdit *>(QStringLiteral("mDesc"))->toPlainText(),
              QStringLiteral("Changed"));

    Child<QPlainTextEdit>("mDesc")->setPlainText(QStringLiteral("Changed again"));
    // The description changed, so New Query asks first; Discard lets it go on.
    AnswerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
    Trigger("miNewQuery");
    EXPECT_TRUE(form->QueryFileName().isEmpty());
    EXPECT_EQ(Panel().RootBracket()->Count(), 0);
    EXPECT_EQ(Panel().QResult().RFields().Count(), 0);
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("*"));
    EXPECT_TRUE(Child<QPlainTextEdit>("mDesc")->toPlainText().isEmpty());
    EXPECT_TRUE(Sql().isEmpty());
    EXPECT_FALSE(form->isWindowModified());
    // The main table stays as the structure gives it.
    EXPECT_EQ(Panel().MainTableName(), QStringLiteral("CUSTOMER"));
    // Undo brings the query back.
    Panel().UndoStack()->undo();
    EXPECT_EQ(Panel().RootBracket()->Count(), 1);

    // Redo and New Query again leave a query without a file, so Save must ask; the dialog is
    // rejected and nothing is written.
    Panel().UndoStack()->redo();
    AnswerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
    Trigger("miNewQuery");
    asked = false;
    Trigger("sbSaveFilter");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormTest, TabLeavesTheDescriptionInsteadOfTypingATab)
{
    auto *description = Child<QPlainTextEdit>("mDesc");
    description->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(description, QStringLiteral("Notes"));
    QTemporaryDir dir;
    // Saving clears the modified mark, so a Tab that typed a character would set it again.
    form->SaveQuery(dir.filePath(QStringLiteral("x.qry"))); // nothing unsaved
    QTest::keyClick(description, Qt::Key_Tab);
    EXPECT_FALSE(description->hasFocus());
    // No tab character was added to the text.
    EXPECT_EQ(description->toPlainText(), QStringLiteral("Notes"));
    EXPECT_FALSE(form->isWindowModified());
}

// A switched-off panel shows nothing and builds without conditions: the
// window says so, and the statement turns out of date when the panel is
// switched on again, as the window's activation does.
TEST_F(MainFormTest, AStatementBuiltWithThePanelOffSaysSoAndTurnsOutOfDateWhenItIsOn)
{
    auto *pages = Child<QTabWidget>("pcSQL");
    const auto sqlTitle = [&] { return pages->tabText(pages->indexOf(Child<QWidget>("tshSQL"))); };
    form->OpenQuery(DataFile("sample.qry"));
    // The panel is switched off before building.
    Trigger("sbActivateFilter");
    ASSERT_FALSE(Panel().Active());
    EXPECT_TRUE(Child<QLabel>("lbPanelOff")->isVisible());
    Trigger("sbBuildQuery");
    // A switched-off panel builds without a Where part.
    EXPECT_FALSE(Sql().contains(QStringLiteral("Where"))) << Sql().toStdString();
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL (without conditions)"));

    // Called directly: the window's activation handling, which switches the panel on.
    form->FormActivate();
    EXPECT_TRUE(Panel().Active());
    EXPECT_FALSE(Child<QLabel>("lbPanelOff")->isVisible());
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL (out of date)"));
    Trigger("sbBuildQuery");
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL"));
    EXPECT_EQ(Sql(), SampleStatement);
}

// What the statement does not show does not put it out of date: the
// description that saving stores, and the structure editor opened and
// closed without an edit.
TEST_F(MainFormTest, SavingAndLookingAtTheStructureLeaveTheStatementUpToDate)
{
    auto *pages = Child<QTabWidget>("pcSQL");
    const auto sqlTitle = [&] { return pages->tabText(pages->indexOf(Child<QWidget>("tshSQL"))); };
    QTemporaryDir dir;
    form->OpenQuery(DataFile("sample.qry"));
    Trigger("sbBuildQuery");
    // The description is saved with the query but is not part of the statement.
    Child<QPlainTextEdit>("mDesc")->setPlainText(QStringLiteral("Another description"));
    form->SaveQuery(dir.filePath(QStringLiteral("q.qry")));
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL"));

    // The editor is closed without any edit.
    AnswerModal<T_dlgDBStructEditor>([](T_dlgDBStructEditor *editor) {
        editor->findChild<QPushButton *>(QStringLiteral("bbClose"))->click();
    });
    Trigger("miEditStructure");
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL"));
    EXPECT_FALSE(form->StructureUnsaved());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormTest, AStatementTheEngineRejectsStaysOnTheSqlPageAndTheWindowStaysUsable)
{
    // The query's result field calls ROUND with arguments the engine refuses.
    form->OpenQuery(DataFile("rejected.qry"));
    Trigger("sbBuildQuery");

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ROUND"), Qt::CaseInsensitive))
        << errors[0].toStdString();
    // The message must come after the busy cursor is off.
    EXPECT_FALSE(busyWhenShown) << "the busy cursor was still on when the message showed";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Sql(), QStringLiteral("Select ROUND(C.Company, 2, 3, 4) as Odd\nFrom CUSTOMER C"));
    // With no result there is nothing to export.
    EXPECT_FALSE(Child<QAction>("miExportResult")->isEnabled());

    form->OpenQuery(DataFile("sample.qry"));
    Trigger("sbBuildQuery");
    // The second build works and adds no message.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(Sql(), SampleStatement);
    EXPECT_EQ(ColumnTitles(), (QStringList { "Company", "SaleDate" }));
}

TEST_F(MainFormTest, AFormulaCallingAFunctionNotAllowedIsRefusedBeforeAnyStatement)
{
    form->OpenQuery(DataFile("rejected.qry"));
    // A formula with a function that is not allowed is refused before any statement, so the SQL
    // page stays empty.
    Panel().QResult().RFields().Items(0)->Formula = "pg_sleep(@1)";
    Trigger("sbBuildQuery");

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral(
        "Invalid formula of result field \"Odd\": the function \"pg_sleep\" is not allowed")))
        << errors[0].toStdString();
    EXPECT_TRUE(Sql().isEmpty()) << Sql().toStdString();
    EXPECT_FALSE(Child<QAction>("miExportResult")->isEnabled());
}

TEST_F(MainFormTest, ClosingWithUnsavedChangesAsks)
{
    Child<QPlainTextEdit>("mDesc")->setPlainText(QStringLiteral("changed"));
    ASSERT_TRUE(form->isWindowModified());

    // Cancel keeps the window open and close returns false.
    AnswerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    // Discard lets the close go through.
    AnswerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
    EXPECT_TRUE(form->close());
}

// Customers whose company is not "x", through an "is not equal to" that
// takes the engine far longer than any test waits.
void MakeSlowQuery(TMainForm &form)
{
    TOxDBStructure &structure = form.OxDBStructure1();
    TDSOperat *notEqual = structure.FindOperation("NotEqual");
    ASSERT_NE(notEqual, nullptr);
    // @f is the field and @1 the value; the added subquery counts a cross join of three 1000-row
    // sets, a billion rows, so the condition takes long.
    notEqual->SQLName = "@f <> '@1' and (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
                        "SELECT n + 1 FROM c WHERE n < 1000) SELECT COUNT(*) FROM c a, c b, c d) > 0";
    // CUSTOMER as main table so the condition's field belongs to it.
    form.OxQueryPanel1()->SetMainTableName(QStringLiteral("CUSTOMER"));
    TFilterCond *cond = form.OxQueryPanel1()->Model().RootBracket()->AddCond();
    cond->SetField(structure.FindField(TDSNameKind::nkFullName, "CUSTOMER.Company"));
    cond->SetOperat(notEqual);
    cond->SetValue(1, "x");
}

// A slow statement runs off the window's thread: the window repaints and
// opens its menus meanwhile, the status line counts the time and the Stop
// command shows; Esc ends the run, a new build ends the one before.
TEST_F(MainFormTest, ASlowStatementLeavesTheWindowAnsweringAndEscStopsIt)
{
    MakeSlowQuery(*form);
    auto *stop = Child<QAction>("sbStop");
    auto *runTime = Child<QLabel>("lbRunTime");
    EXPECT_FALSE(stop->isVisible());

    // Triggered directly, not through Trigger, which would wait for the slow run.
    Child<QAction>("sbBuildQuery")->trigger();
    ASSERT_TRUE(form->Running());
    EXPECT_TRUE(stop->isVisible());
    // Long enough for the run time label to move past 0.0 s.
    QTest::qWait(400);
    // The toolbar button for the Stop action carries the same object name.
    auto *button = form->findChild<QToolButton *>(QStringLiteral("sbStop"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // Painting and a menu work while the engine works.
    form->repaint();
    QMenu *menu = Child<QMenu>("mnQuery");
    // A menu showing while the engine works proves the window's event loop keeps running.
    menu->popup(form->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    menu->close();
    EXPECT_TRUE(form->Running());
    EXPECT_TRUE(runTime->text().startsWith(QStringLiteral("Running: "))) << runTime->text().toStdString();
    EXPECT_NE(runTime->text(), QStringLiteral("Running: 0.0 s (Esc stops it)"));

    // A second build stops the first and runs on its own.
    Child<QAction>("sbBuildQuery")->trigger();
    EXPECT_TRUE(form->Running());
    QTest::qWait(200);

    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->Running());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(runTime->text().startsWith(QStringLiteral("Stopped after "))) << runTime->text().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The result model reports the stop as its last error, not through the error handler.
    EXPECT_EQ(form->ResultModel()->lastError().text(), QStringLiteral("The statement was stopped"));
    // Esc with nothing running does nothing.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(errors.isEmpty());
}

// The time limit ends a run the same way, with its message.
TEST_F(MainFormTest, TheTimeLimitEndsASlowRunWithItsMessage)
{
    // Trigger waits until the 1 s limit ends the run; the message reads "1 second" in the
    // singular.
    form->SetTimeLimit(std::chrono::seconds(1));
    MakeSlowQuery(*form);
    Trigger("sbBuildQuery");
    EXPECT_FALSE(form->Running());
    EXPECT_EQ(errors, QStringList { "The time limit of 1 second was reached: the statement was stopped" });
    EXPECT_TRUE(Child<QLabel>("lbRunTime")->text().startsWith(QStringLiteral("Failed after ")));
    EXPECT_FALSE(Child<QAction>("miExportResult")->isEnabled());
}

TEST_F(MainFormTest, ExportsEveryRowOfTheResultAsCsvNotOnlyThoseFetched)
{
    // ITEMS gives more rows than the grid's first fetch, as asserted below.
    Panel().SetMainTableName(QStringLiteral("ITEMS"));
    Trigger("sbBuildQuery");
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(Child<QAction>("miExportResult")->isEnabled());
    const QList<QStringList> expected = RowsOnSampleDatabase(Sql());
    ASSERT_LT(form->ResultModel()->rowCount(), expected.size()) << "the grid fetched everything";
    EXPECT_TRUE(Child<QLabel>("lbResultRows")->text().contains(QStringLiteral("more follow")));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("result.csv"));

    // The export runs in the background, so Exporting is true just after the call.
    form->ExportResult(fileName);
    EXPECT_TRUE(form->Exporting());
    ASSERT_TRUE(form->WaitForExport());
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting on LF gives the header, one line per row and an empty piece after the final CRLF:
    // rows + 2.
    ASSERT_EQ(lines.size(), expected.size() + 2); // header, rows, nothing after the last CRLF
    EXPECT_TRUE(lines[0].startsWith(form->ResultModel()->headerData(0, Qt::Horizontal).toByteArray()));
    // Line number rows is the last row; chopped(1) drops its CR before comparing with the fields
    // joined by commas.
    EXPECT_EQ(QString::fromUtf8(lines[expected.size()]).chopped(1), expected.last().join(QLatin1Char(',')));
    EXPECT_TRUE(lines.last().isEmpty());
}

// An export runs in the background with a progress dialog; its Cancel
// stops the statement and leaves no file behind.
TEST_F(MainFormTest, CancellingAnExportLeavesNoFile)
{
    MakeSlowQuery(*form);
    Child<QAction>("sbBuildQuery")->trigger();
    // The build is stopped at once; the export runs the slow statement on its own.
    form->StopRun();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("result.csv"));

    form->ExportResult(fileName);
    ASSERT_TRUE(form->Exporting());
    auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("ExportProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    // Gives the export time to be well into its statement.
    QTest::qWait(300);
    // The window answers meanwhile.
    EXPECT_TRUE(form->Exporting());
    // The window still answers a command while the export runs.
    Child<QAction>("sbSQL")->trigger();
    // Cancel is the one push button in the progress dialog.
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(form->WaitForExport(std::chrono::seconds(10)));
    EXPECT_FALSE(QFileInfo::exists(fileName));
    // The folder is empty: no partial or temporary file was left.
    EXPECT_TRUE(dir.isValid() && QDir(dir.path()).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Adds the fields to the open result fields editor as a user does: picks
// each in the field list and chooses "as is" from the create menu.
void AddAsIs(QDialog *editor, const QStringList &displayNames)
{
    auto *fields = editor->findChild<QListWidget *>(QStringLiteral("lbFields"));
    auto *asIs = editor->findChild<QAction *>(QStringLiteral("miAsIs"));
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(asIs, nullptr);
    for (const QString &name : displayNames) {
        // Exactly one item must match so the right field is picked.
        const QList<QListWidgetItem *> found = fields->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        fields->setCurrentItem(found.first());
        asIs->trigger();
    }
}

TEST_F(MainFormTest, ResultFieldsMadeInTheEditorOpenedFromTheLabelAreShownAndSelected)
{
    QString opened;
    // Answers whatever QDialog opens; its object name shows it was the result fields editor.
    AnswerModal<QDialog>([&](QDialog *editor) {
        opened = editor->objectName();
        AddAsIs(editor, { "Company", "SaleDate" });
        editor->close();
    });
    // A click on the label opens the editor.
    QTest::mouseClick(Child<TDropDownLabel>("ddlRFields"), Qt::LeftButton);

    EXPECT_EQ(opened, QStringLiteral("dlgFldedit"));
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("Company , SaleDate"));
    EXPECT_TRUE(form->isWindowModified());
    Trigger("sbBuildQuery");
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Sql().startsWith(QStringLiteral("Select C.Company, O.SaleDate\nFrom CUSTOMER C\n")))
        << Sql().toStdString();
    EXPECT_EQ(ColumnTitles(), (QStringList { "Company", "SaleDate" }));
}

TEST_F(MainFormTest, DeletingEveryResultFieldFromTheMenuLeavesTheLabelShowingTheStar)
{
    form->OpenQuery(DataFile("sample.qry"));
    ASSERT_EQ(RFieldsLabel(), QStringLiteral("Company , SaleDate"));
    AnswerModal<QDialog>([](QDialog *editor) {
        auto *del = editor->findChild<QAbstractButton *>(QStringLiteral("sbDel"));
        ASSERT_NE(del, nullptr);
        // Deletes until the button turns disabled, which leaves no result field.
        while (del->isEnabled())
            del->click();
        editor->close();
    });
    Trigger("miEditRFields");

    EXPECT_EQ(Panel().QResult().RFields().Count(), 0);
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("*"));
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormTest, RecentQueriesAreOfferedInTheQueryMenu)
{
    // Opened last comes first; each entry carries its place as mnemonic, &1 and &2.
    form->OpenQuery(DataFile("rejected.qry"));
    form->OpenQuery(DataFile("sample.qry"));
    auto *menu = Child<QMenu>("mnRecentQueries");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&1 sample.qry"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("&2 rejected.qry"));

    // Opening from the menu moves that query to the front.
    menu->actions()[1]->trigger();
    EXPECT_EQ(QFileInfo(form->QueryFileName()).fileName(), QStringLiteral("rejected.qry"));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&1 rejected.qry"));
}


// Runs "Edit structure" with the editor answered by the given steps, then closed.
void EditStructureWith(TMainForm &form, std::function<void(T_dlgDBStructEditor *)> steps)
{
    // Set up before the trigger, since the editor is modal and the trigger returns only once it
    // closes.
    AnswerModal<T_dlgDBStructEditor>([steps](T_dlgDBStructEditor *editor) {
        steps(editor);
        editor->findChild<QPushButton *>(QStringLiteral("bbClose"))->click();
    });
    form.findChild<QAction *>(QStringLiteral("miEditStructure"))->trigger();
}

void PickTable(T_dlgDBStructEditor *editor, const char *name)
{
    auto *tables = editor->findChild<QListWidget *>(QStringLiteral("lbTables"));
    // value(0) gives null when no table matches, which leaves no current item.
    tables->setCurrentItem(tables->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
}

TEST_F(MainFormTest, AQueryWithConditionsSurvivesEditStructure)
{
    form->OpenQuery(DataFile("sample.qry"));
    StringList before;
    Panel().SaveToStrings(before);
    EditStructureWith(*form, [](T_dlgDBStructEditor *editor) {
        PickTable(editor, "EMPLOYEE");
        auto *name = editor->findChild<QLineEdit *>(QStringLiteral("edTblDisplayName"));
        // Only the display name changes.
        name->setText(QStringLiteral("Staff"));
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->OxDBStructure1().FindTable("EMPLOYEE")->DisplayName, "Staff");
    StringList after;
    Panel().SaveToStrings(after);
    // The query's stored text is the same after the structure edit.
    EXPECT_EQ(after, before);
    ASSERT_NE(Panel().RootBracket(), nullptr);
    ASSERT_EQ(Panel().RootBracket()->Count(), 1);
    // A structure edit does not mark the query as modified.
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("Company , SaleDate"));
    Trigger("sbBuildQuery");
    EXPECT_EQ(Sql(), SampleStatement);
}

TEST_F(MainFormTest, AfterEditStructureTheMainTableIsTheStructuresDefault)
{
    form->OpenQuery(DataFile("sample.qry"));
    Panel().SetMainTableName(QStringLiteral("ORDERS"));
    EditStructureWith(*form, [](T_dlgDBStructEditor *editor) {
        PickTable(editor, "EMPLOYEE");
        editor->findChild<QCheckBox *>(QStringLiteral("cbDefaultMain"))->setChecked(true);
    });
    // The structure's default main table is EMPLOYEE now, and the panel follows it.
    EXPECT_EQ(form->OxDBStructure1().DefaultMainTable->TableName(), "EMPLOYEE");
    EXPECT_EQ(Panel().MainTableName(), QStringLiteral("EMPLOYEE"));
    ASSERT_NE(Panel().MainTable(), nullptr);
    EXPECT_EQ(Panel().MainTable()->TableName(), "EMPLOYEE");
}

// The editor frees the fields that a condition and a result field point at;
// nothing may reach them before the query is read back from its text, which
// keeps their names.
TEST_F(MainFormTest, DeletingTheTableOfAConditionAndAResultFieldKeepsTheirNames)
{
    form->OpenQuery(DataFile("sample.qry"));
    StringList text;
    Panel().SaveToStrings(text);
    // Points the condition at CUSTOMER too, so both a condition and a result field use the table
    // deleted next.
    for (std::string &line : text)
        if (line == "FldName=EMPLOYEE.LastName")
            line = "FldName=CUSTOMER.Company";
    Panel().LoadFromStrings(text);

    EditStructureWith(*form, [](T_dlgDBStructEditor *editor) {
        PickTable(editor, "CUSTOMER");
        // Answers the confirmation box that deleting the table opens inside the editor.
        AnswerModal<QMessageBox>([](QMessageBox *box) { box->done(QMessageBox::Yes); });
        editor->DelTable();
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->OxDBStructure1().FindTable("CUSTOMER"), nullptr);
    StringList after;
    Panel().SaveToStrings(after);
    // The stored text keeps the field names although their table is gone.
    EXPECT_EQ(after, text);

    // With the main table gone too, another one lets the build reach the field.
    Panel().SetMainTableName(QStringLiteral("ORDERS"));
    Trigger("sbBuildQuery");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.constFirst().contains(QStringLiteral("CUSTOMER.Company")))
        << errors.constFirst().toStdString();
}

// Result fields changed in the editor are a change of the query like any
// other: the statement is out of date, the window modified, and Ctrl+Z in the
// panel takes the edit back as one step.
TEST_F(MainFormTest, ResultFieldEditsPutTheStatementOutOfDateAndUndoAsOneStep)
{
    auto *pages = Child<QTabWidget>("pcSQL");
    const auto sqlTitle = [&] { return pages->tabText(pages->indexOf(Child<QWidget>("tshSQL"))); };
    form->OpenQuery(DataFile("sample.qry"));
    Trigger("sbBuildQuery");
    AnswerModal<QDialog>([](QDialog *editor) {
        AddAsIs(editor, { "Terms" });
        editor->close();
    });
    // Adding Terms in the editor adds it to the two result fields the query had.
    Trigger("miEditRFields");
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("Company , SaleDate , Terms"));
    EXPECT_EQ(sqlTitle(), QStringLiteral("SQL (out of date)"));
    EXPECT_TRUE(form->isWindowModified());

    // The window is activated again after the editor so focus can be set in it.
    Activate(form.get());
    // Tab focus on the panel moves on to its first control.
    Panel().setFocus(Qt::TabFocusReason); // onto its first control
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RFieldsLabel(), QStringLiteral("Company , SaleDate"));
    // One condition is still there, so the undo took back only the result field edit.
    EXPECT_EQ(Panel().RootBracket()->Count(), 1) << "the undo reached past the result fields";
}

// Structure edits live only in the window: closing asks, and Save writes
// them to a structure file.
TEST_F(MainFormTest, ClosingWithStructureEditsThatNoFileHoldsAsks)
{
    EditStructureWith(*form, [](T_dlgDBStructEditor *editor) {
        PickTable(editor, "EMPLOYEE");
        editor->findChild<QLineEdit *>(QStringLiteral("edTblDisplayName"))
            ->setText(QStringLiteral("Staff"));
    });
    // The structure is unsaved while the query itself is not modified.
    ASSERT_TRUE(form->StructureUnsaved());
    ASSERT_FALSE(form->isWindowModified());

    AnswerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    EXPECT_FALSE(form->close());

    QTemporaryDir dir;
    // Save in the box opens a file dialog; its answer is set up before the click, so its timer is
    // already polling when that dialog opens.
    AnswerModal<QMessageBox>([&](QMessageBox *box) {
        AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(dir.filePath(QStringLiteral("staff")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        box->button(QMessageBox::Save)->click();
    });
    EXPECT_TRUE(form->close());
    TOxDBStructure saved;
    // ".dbs" is added to the name chosen.
    saved.LoadFromFile(dir.filePath(QStringLiteral("staff.dbs")).toStdString());
    EXPECT_EQ(saved.FindTable("EMPLOYEE")->DisplayName, "Staff");
    EXPECT_FALSE(form->StructureUnsaved());
}

// Every menu and every command in it can be reached with Alt and a letter,
// and F10 opens the first menu.
TEST_F(MainFormTest, EveryMenuAndCommandHasAMnemonicAndF10OpensTheMenuBar)
{
    auto *bar = Child<QMenuBar>("MainMenu1");
    // Each menu title needs an &, and within a menu no two items may share a mnemonic letter.
    for (QAction *menuAction : bar->actions()) {
        EXPECT_TRUE(menuAction->text().contains(QLatin1Char('&')))
            << menuAction->text().toStdString();
        QSet<QChar> letters;
        for (QAction *item : menuAction->menu()->actions()) {
            if (item->isSeparator())
                continue;
            const QString text = item->text();
            // The first & marks the mnemonic; the letter after it is lower-cased so "D" and "d"
            // count as the same.
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            ASSERT_GE(at, 0) << text.toStdString();
            const QChar letter = text.at(at + 1).toLower();
            EXPECT_FALSE(letters.contains(letter))
                << "two items on " << QString(letter).toStdString();
            letters.insert(letter);
        }
    }
    // F10 makes the first menu, File, the menu bar's active action.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), Child<QMenu>("mnFile")->menuAction());
    // Escape goes to the popup if one opened, else to the bar.
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar,
                    Qt::Key_Escape);
}

// A long list of result fields is cut at the window's edge with an
// ellipsis, the whole list in the tool tip; the window comes back at the
// size and with the splitter the user left it.
TEST_F(MainFormTest, ALongCaptionListIsCutAndTheWindowComesBackAsItWasLeft)
{
    // Thirty result fields give a caption far wider than the window.
    QStringList text { "[RFields]", "Count=30", "" };
    for (int i = 1; i <= 30; ++i)
        text << QStringLiteral("[RField%1]").arg(i) << QStringLiteral("Formula=@1")
             << QStringLiteral("Fields=CUSTOMER.Company")
             << QStringLiteral("Caption=Company %1").arg(i) << QString();
    Panel().SetRFields(text);
    auto *label = Child<TDropDownLabel>("ddlRFields");
    // U+2026 is the ellipsis that ends the cut caption.
    EXPECT_TRUE(label->Caption().endsWith(QChar(0x2026))) << label->Caption().toStdString();
    EXPECT_EQ(label->toolTip(), form->RFieldsCaption());
    // The label's right edge stays within its panel.
    EXPECT_LE(label->geometry().right(), Child<QWidget>("pnlRFields")->width());

    form->resize(700, 520);
    auto *splitter = Child<QSplitter>("Splitter1");
    splitter->setSizes({ 150, 250 });
    // Read back, since the splitter may adjust the sizes asked for.
    const QList<int> sizes = splitter->sizes();
    // Setting the result fields modified the query, so closing asks; Discard lets it close.
    AnswerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
    ASSERT_TRUE(form->close());
    TMainForm again;
    again.show();
    // The new window reads back the size and splitter the closed one stored.
    EXPECT_EQ(again.size(), QSize(700, 520));
    EXPECT_EQ(again.findChild<QSplitter *>(QStringLiteral("Splitter1"))->sizes(), sizes);
}

} // namespace
} // namespace tessera::testing
