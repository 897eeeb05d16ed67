#include "querypanelwindow.h"

#include <tessera/dropdownlabel.h>
#include <tessera/oxquerypanel.h>
#include <tessera/queryresult.h>
#include <tessera/rfieldlist.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace tessera::testing {
namespace {

QString DataFile(const char *name)
{
    return QStringLiteral(TESSERA_TEST_DATA "/") + QString::fromLatin1(name);
}

// Runs the answer on the modal dialog of the given kind once the window
// opens it; the watch ends with the answer.
template<typename Dialog> void WhenModal(std::function<void(Dialog *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

class QueryPanelWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.OpenStructure(DataFile("dbdemos.dbs"));
        window.show();
    }

    TDropDownLabel *ResultFields() const
    {
        return window.findChild<TDropDownLabel *>(QStringLiteral("ddlRFields"));
    }

    QueryPanelWindow window;
};

// The example shows the whole component set: the result fields above the
// panel open their editor, and what is made there shows at once.
TEST_F(QueryPanelWindowTest, TheResultFieldsLabelOpensTheEditorAndShowsTheCaptions)
{
    ASSERT_NE(ResultFields(), nullptr);
    EXPECT_EQ(ResultFields()->Caption(), QStringLiteral("*"));
    WhenModal<QDialog>([](QDialog *editor) {
        auto *fields = editor->findChild<QListWidget *>(QStringLiteral("lbFields"));
        for (const char *name : { "Company", "Terms" }) {
            fields->setCurrentItem(
                fields->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0));
            editor->findChild<QAction *>(QStringLiteral("miAsIs"))->trigger();
        }
        editor->close();
    });
    QTest::mouseClick(ResultFields(), Qt::LeftButton);
    EXPECT_EQ(window.Panel()->QResult().RFields().Count(), 2);
    EXPECT_EQ(ResultFields()->Caption(), QStringLiteral("Company, Terms"));
    EXPECT_TRUE(window.isWindowModified());
    window.BuildQuery();
    const QString statement = window.findChild<QWidget *>(QStringLiteral("edStatement"))
                                  ->property("plainText")
                                  .toString();
    EXPECT_TRUE(statement.startsWith(QStringLiteral("Select C.Company, O.Terms")))
        << statement.toStdString();

    // Undone back to the state read, the query is saved again.
    window.Panel()->UndoStack()->undo();
    EXPECT_EQ(ResultFields()->Caption(), QStringLiteral("*"));
    EXPECT_FALSE(window.isWindowModified());
}

// Closing with unsaved changes asks; a query just read or saved closes at
// once; its title names the query, marked while unsaved, once.
TEST_F(QueryPanelWindowTest, ClosingAsksAboutUnsavedChangesAndTheTitleNamesTheQueryOnce)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("copy.qry"));
    ASSERT_TRUE(QFile::copy(DataFile("sample.qry"), fileName));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("New query[*] (dbdemos.dbs)"));
    window.LoadQuery(fileName);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("copy.qry[*] (dbdemos.dbs)"));
    EXPECT_FALSE(window.isWindowModified());
    window.Panel()->SetRFields({ "[RFields]", "Count=0", "" }); // the application's own change
    window.Panel()->UndoStack()->clear();
    window.Panel()->UndoStack()->setClean();

    WhenModal<QDialog>([](QDialog *editor) { editor->close(); });
    QTest::mouseClick(ResultFields(), Qt::LeftButton);
    // An editor closed at once changes nothing.
    EXPECT_FALSE(window.isWindowModified());

    WhenModal<QDialog>([](QDialog *editor) {
        auto *fields = editor->findChild<QListWidget *>(QStringLiteral("lbFields"));
        fields->setCurrentRow(0);
        editor->findChild<QAction *>(QStringLiteral("miAsIs"))->trigger();
        editor->close();
    });
    QTest::mouseClick(ResultFields(), Qt::LeftButton);
    ASSERT_TRUE(window.isWindowModified());

    WhenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    EXPECT_FALSE(window.close());
    WhenModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Save)->click(); });
    EXPECT_TRUE(window.close());
    QueryPanelWindow reopened;
    reopened.OpenStructure(DataFile("dbdemos.dbs"));
    reopened.LoadQuery(fileName);
    EXPECT_EQ(reopened.Panel()->QResult().RFields().Count(), 1);
}

} // namespace
} // namespace tessera::testing
