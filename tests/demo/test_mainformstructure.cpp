// Tessera Bench on a structure and database of the user's: the command
// line, opening, making and saving structures, the dialog that names a
// database, and queries made for another structure.
#include "../database/databasetestsupport.h"
#include "databasedialog.h"
#include "demotestsupport.h"
#include "mainform.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTest>
#include <gtest/gtest.h>
#include <tessera/dlgdbstructeditor.h>
#include <tessera/dlglistpnl.h>
#include <tessera/dsfield.h>
#include <tessera/dstable.h>
#include <tessera/errordisplay.h>
#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/resultgridmodel.h>
#include <tessera/structurefromdatabase.h>

namespace tessera::testing {
namespace {

const QStringList ShopTables = { QStringLiteral("sale"), QStringLiteral("shop") };

// Two linked tables of the user's, the same on every engine.
void WriteShop(TestDatabase &database)
{
    database.Drop(ShopTables);
    database.Write(
        { QStringLiteral("CREATE TABLE shop (shop_id INTEGER PRIMARY KEY, name VARCHAR(40))"),
          QStringLiteral("CREATE TABLE sale (sale_id INTEGER PRIMARY KEY, shop_id INTEGER "
                         "REFERENCES shop (shop_id), amount INTEGER)"),
          QStringLiteral("INSERT INTO shop VALUES (1, 'North'), (2, 'South')"),
          QStringLiteral("INSERT INTO sale VALUES (1, 1, 10), (2, 1, 20), (3, 2, 5)") });
}

class BenchStructureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseSettingsOfThisProcess();
        SetErrorHandler([this](const QString &message) { errors.append(message); });
        form = std::make_unique<TMainForm>();
        form->show();
    }
    void TearDown() override
    {
        // Nothing asks on the way out.
        form->setWindowModified(false);
        SetErrorHandler({});
    }

    template<typename T> T *Child(const char *name) const
    {
        T *child = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // A structure made from the database and saved, as tessera-sql
    // --generate-structure makes one.
    QString GenerateStructureFile(const QString &database)
    {
        DatabaseConnections connections;
        const GeneratedStructure generated = StructureFromDatabase(connections, database);
        const QString file = dir.filePath(QStringLiteral("shop.dbs"));
        generated.Structure->SaveToFile(file.toStdString());
        return file;
    }

    // A condition "amount greater than 8" on the structure shown.
    void AddAmountCondition()
    {
        TOxDBStructure &structure = form->OxDBStructure1();
        TFilterCond *cond = form->OxQueryPanel1()->Model().RootBracket()->AddCond();
        cond->SetField(structure.FindField(TDSNameKind::nkFullName, "sale.amount"));
        cond->SetOperat(structure.FindOperation("GreaterThan"));
        cond->SetValue(1, "8");
    }

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    QStringList errors;
};

// With no arguments Bench opens as it always did: the sample structure on
// the sample database, with no structure file.
TEST_F(BenchStructureTest, WithoutArgumentsTheSampleOpensOnDbdemos)
{
    form->Start({}, {}, {});
    EXPECT_EQ(form->DatabaseName(), QStringLiteral("DBDEMOS"));
    EXPECT_TRUE(form->StructureFileName().isEmpty());
    EXPECT_NE(form->OxDBStructure1().FindTable("CUSTOMER"), nullptr);
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("New query[*] \u2013 sample structure \u2013 DBDEMOS"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

class BenchOnEngineTest : public BenchStructureTest,
                          public ::testing::WithParamInterface<DatabaseEngine>
{
};

// tbench --database=NAME shop.dbs with a structure made from the database:
// the query built on it runs there and its rows reach the grid.
TEST_P(BenchOnEngineTest, StartsOnTheDatabaseWithAGeneratedStructureAndShowsRows)
{
    TestDatabase database(GetParam(), QStringLiteral("tessera_bench_open"));
    if (!database.Available())
        GTEST_SKIP() << database.SkipReason();
    WriteShop(database);
    const QString structureFile = GenerateStructureFile(database.Name());

    form->Start(database.Name(), structureFile, {});
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->DatabaseName(), database.Name());
    EXPECT_EQ(form->StructureFileName(), structureFile);
    EXPECT_EQ(form->OxQueryPanel1()->MainTableName(), QStringLiteral("shop"));
    EXPECT_TRUE(
        form->windowTitle().startsWith(QStringLiteral("New query[*] \u2013 shop.dbs \u2013 ")))
        << form->windowTitle().toStdString();

    AddAmountCondition();
    form->sbBuildQueryClick();
    ASSERT_TRUE(form->ResultModel()->WaitForRows());
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ResultGridModel *rows = form->ResultModel();
    while (rows->canFetchMore()) {
        rows->fetchMore();
        ASSERT_TRUE(form->ResultModel()->WaitForRows());
    }
    ASSERT_EQ(rows->rowCount(), 2);
    QStringList names;
    for (int row = 0; row < 2; ++row)
        names.append(rows->data(rows->index(row, 1)).toString());
    EXPECT_EQ(names, QStringList({ QStringLiteral("North"), QStringLiteral("North") }));

    // The next start opens the file on the database it was used with.
    EXPECT_EQ(form->RememberedDatabase(structureFile), database.Name());
}

INSTANTIATE_TEST_SUITE_P(Engines, BenchOnEngineTest, TESSERA_ALL_ENGINES, EngineParamName);

// File > New structure from database, an SQLite file picked with the file
// dialog: the structure offers its tables, names the file as its database,
// and the structure editor's "Add Table" reads that database.
TEST_F(BenchStructureTest, NewStructureFromAnSqliteFilePickedInTheDialog)
{
    TestDatabase database(DatabaseEngine::SQLite);
    WriteShop(database);
    // Any extension: the dialog names the file as sqlite:PATH.
    const QString file = database.Name().mid(7);

    bool okEnabledBeforePick = true;
    AnswerModal<DatabaseDialog>([&](DatabaseDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("rbFile"))->click();
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        okEnabledBeforePick = ok->isEnabled();
        AnswerModal<QFileDialog>([&](QFileDialog *files) {
            EXPECT_EQ(files->objectName(), QStringLiteral("SqliteFileDialog"));
            files->selectFile(file);
            QMetaObject::invokeMethod(files, "accept");
        });
        dialog->findChild<QPushButton *>(QStringLiteral("pbBrowse"))->click();
        EXPECT_EQ(dialog->DatabaseName(), QStringLiteral("sqlite:") + file);
        ok->click();
    });
    Child<QAction>("miNewStructureFromDatabase")->trigger();

    EXPECT_FALSE(okEnabledBeforePick);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->DatabaseName(), QStringLiteral("sqlite:") + file);
    EXPECT_NE(form->OxDBStructure1().FindTable("sale"), nullptr);
    EXPECT_FALSE(form->StructureUnsaved());
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("New query[*] \u2013 new structure \u2013 test.sqlite"));

    // A table added to the database later is what "Add Table" offers.
    database.Write({ QStringLiteral("CREATE TABLE branch (branch_id INTEGER PRIMARY KEY)") });
    QStringList offered;
    AnswerModal<T_dlgDBStructEditor>([&](T_dlgDBStructEditor *editor) {
        AnswerModal<TdlgListPnl>([&](TdlgListPnl *list) {
            auto *items = list->findChild<QListWidget *>(QStringLiteral("lbList"));
            for (int i = 0; i < items->count(); ++i)
                offered.append(items->item(i)->text());
            list->reject();
        });
        editor->AddTable();
        editor->accept();
    });
    form->sbEditStructureClick();
    EXPECT_EQ(offered, QStringList { QStringLiteral("branch") });
}

// The dialog offers the aliases of the aliases file and names a URL as typed.
TEST_F(BenchStructureTest, DatabaseDialogNamesAnAliasOrAUrl)
{
    const AliasesFile aliases("[Shop]\nurl=sqlite:/srv/shop.db\n[archive]\nurl=sqlite:/srv/a.db\n");
    DatabaseDialog dialog;
    auto *alias = dialog.findChild<QComboBox *>(QStringLiteral("cbAlias"));
    ASSERT_EQ(alias->count(), 2);
    EXPECT_EQ(dialog.DatabaseName(), QStringLiteral("Shop"));
    alias->setCurrentIndex(1);
    EXPECT_EQ(dialog.DatabaseName(), QStringLiteral("archive"));

    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("edUrl")),
                     QStringLiteral("postgresql://ann@db/shop"));
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("rbUrl"))->isChecked());
    EXPECT_EQ(dialog.DatabaseName(), QStringLiteral("postgresql://ann@db/shop"));

    dialog.SetDatabaseName(QStringLiteral("ARCHIVE"));
    EXPECT_EQ(dialog.DatabaseName(), QStringLiteral("archive"));
}

// A server that refuses the login gets a password question, whose answer is
// used for that try only and kept nowhere; a database that is merely out of
// reach asks nothing.
TEST_F(BenchStructureTest, APasswordIsAskedOnlyWhenTheServerRefusesTheLogin)
{
    const QString server = qEnvironmentVariable("TESSERA_TEST_MARIADB_URL");
    if (server.isEmpty())
        GTEST_SKIP() << "TESSERA_TEST_MARIADB_URL is not set: scripts/test.sh starts the servers";
    const QString stranger
        = QString(server).replace(QStringLiteral("tessera@"), QStringLiteral("nobody@"));
    QString question;
    AnswerModal<QInputDialog>([&](QInputDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("PasswordDialog"));
        EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
        question = dialog->labelText();
        dialog->setTextValue(QStringLiteral("s3cret-answer"));
        dialog->accept();
    });
    EXPECT_NE(MessageOf([&] { form->NewStructureFromDatabase(stranger); }), "no exception");
    EXPECT_TRUE(
        question.startsWith(stranger + QStringLiteral(" refused the login:\nAccess denied")))
        << question.toStdString();
    EXPECT_EQ(form->DatabaseName(), QStringLiteral("DBDEMOS"));

    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tessera"),
                       QStringLiteral("tbench"));
    QFile stored(settings.fileName());
    if (stored.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(stored.readAll().contains("s3cret-answer"));
    }

    question.clear();
    const QString missingFile = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("none.db"));
    EXPECT_NE(MessageOf([&] { form->NewStructureFromDatabase(missingFile); }), "no exception");
    QTest::qWait(50);
    EXPECT_TRUE(question.isEmpty());
}

// Saved under a name, the structure is offered among the recent ones with
// its database; edits ask before another structure replaces them, and
// Cancel keeps them.
TEST_F(BenchStructureTest, SavedStructureIsRecentAndEditsAskBeforeTheyAreLost)
{
    TestDatabase database(DatabaseEngine::SQLite);
    WriteShop(database);
    form->NewStructureFromDatabase(database.Name());
    const QString saved = dir.filePath(QStringLiteral("mine.dbs"));
    form->SaveStructureAs(saved);
    EXPECT_EQ(form->RecentStructures(), QStringList { saved });
    EXPECT_EQ(form->StructureFileName(), saved);
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("mine.dbs")))
        << form->windowTitle().toStdString();

    // An edit in the structure editor.
    AnswerModal<T_dlgDBStructEditor>([](T_dlgDBStructEditor *editor) {
        editor->Structure->Tables(0)->DisplayName = "Sales";
        editor->accept();
    });
    form->sbEditStructureClick();
    ASSERT_TRUE(form->StructureUnsaved());
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("mine.dbs*")))
        << form->windowTitle().toStdString();

    QString question;
    AnswerModal<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    Child<QAction>("miNewStructureFromDatabase")->trigger();
    EXPECT_EQ(question,
              QStringLiteral("mine.dbs has edits that no structure file holds; they are "
                             "lost unless saved. Save them?"));
    EXPECT_EQ(form->OxDBStructure1().Tables(0)->DisplayName, "Sales");

    // Save writes them to the structure's own file, without a dialog.
    AnswerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Save)->click(); });
    EXPECT_TRUE(form->close());
    TOxDBStructure reread;
    reread.LoadFromFile(saved.toStdString());
    EXPECT_EQ(reread.Tables(0)->DisplayName, "Sales");

    // The recent entry opens it on its database again.
    TMainForm again;
    QMenu *recent = again.findChild<QMenu *>(QStringLiteral("mnRecentStructures"));
    ASSERT_EQ(recent->actions().size(), 1);
    recent->actions().constFirst()->trigger();
    EXPECT_EQ(again.StructureFileName(), saved);
    EXPECT_EQ(again.DatabaseName(), database.Name());
}

// A query made for the sample opened on the user's structure says what the
// structure lacks, and so does its build, instead of an engine's "no such
// table".
TEST_F(BenchStructureTest, AQueryForAnotherStructureSaysWhatTheStructureLacks)
{
    TestDatabase database(DatabaseEngine::SQLite);
    WriteShop(database);
    form->Start(database.Name(), {}, QStringLiteral(TESSERA_TEST_DATA "/sample.qry"));
    const QString lacks = QStringLiteral(
        "The query names what the structure lacks: the main table CUSTOMER; the fields "
        "EMPLOYEE.LastName, CUSTOMER.Company and ORDERS.SaleDate. It was made for another "
        "structure.");
    EXPECT_EQ(errors, QStringList { QStringLiteral("sample.qry: ") + lacks });
    EXPECT_TRUE(form->QueryFileName().endsWith(QStringLiteral("sample.qry")));

    errors.clear();
    form->sbBuildQueryClick();
    EXPECT_TRUE(form->ResultModel()->WaitForRows());
    EXPECT_EQ(errors, QStringList { lacks });
}

} // namespace
} // namespace tessera::testing
