/*
 * Checks the main window and its query panel in other languages and locales. LanguagesTest gives
 * each test its own settings, collects the messages sent to the error handler, and in TearDown
 * restores English translations and the default locale it found. One test reads German menu
 * titles, panel titles and a core error message; the other types and picks the same date under
 * German and US locales and checks that the captions agree and that the stored query text and the
 * built statement are the same in both, with the date in ISO form.
 */
#include "datedialog.h"
#include "demotestsupport.h"
#include "mainform.h"

#include <tessera/dsfield.h>
#include <tessera/errordisplay.h>
#include <tessera/filterrow.h>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerypanel.h>
#include <tessera/qtstrings.h>
#include <tessera/translations.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include "../qstringprinting.h"

namespace tessera::testing {
namespace {


// A linear search of the structure's fields by display name; when none matches it records a
// non-fatal failure and returns null.
TDSField *FieldNamed(TMainForm &form, const char *displayName)
{
    TOxDBStructure &structure = form.OxDBStructure1();
    for (int i = 0; i < structure.FieldCount(); ++i)
        if (structure.Fields(i)->DisplayName == displayName)
            return structure.Fields(i);
    ADD_FAILURE() << "no field " << displayName;
    return nullptr;
}

// Each test sets the language and the locale a user's desktop would have,
// and puts both back after it.
class LanguagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings of this process only, so one test's stored options and recent files don't reach
        // another.
        UseSettingsOfThisProcess();
        // Remembered so TearDown can put the default locale back.
        m_locale = QLocale();
        // Messages land in errors, where the tests check their number and text.
        SetErrorHandler([this](const QString &message) { errors.append(message); });
    }
    void TearDown() override
    {
        // The handler captures this, so it is unhooked before the fixture and its list go away.
        SetErrorHandler({});
        // English texts are put back so later tests in the process compare against English.
        InstallTranslations(QLocale(QLocale::English));
        QLocale::setDefault(m_locale);
    }

    QStringList errors;

private:
    QLocale m_locale;
};

TEST_F(LanguagesTest, InGermanTheWindowItsMenusAndThePanelSpeakGerman)
{
    // Translations must be installed before the window is built, since it takes its texts then.
    ASSERT_TRUE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
    TMainForm form;
    const auto menuTitle = [&](const char *name) {
        return form.findChild<QMenu *>(QString::fromLatin1(name))->title();
    };
    EXPECT_EQ(menuTitle("mnFile"), QStringLiteral("&Datei"));
    EXPECT_EQ(menuTitle("mnQuery"), QStringLiteral("&Abfrage"));
    EXPECT_EQ(form.findChild<QAction *>(QStringLiteral("sbBuildQuery"))->text(),
              QStringLiteral("Abfrage &erstellen"));
    const QStringList titles = form.OxQueryPanel1()->Titles();
    // Titles is indexed by the Title constants; @ marks where the link word such as "eine" goes.
    EXPECT_EQ(titles.value(TitleFilterTitle),
              QStringLiteral("Datensätze wählen, auf die @ der folgenden Bedingungen zutreffen"));
    EXPECT_EQ(titles.value(TitleLinkAny), QStringLiteral("eine"));
    // A core message on its way to the user.
    QString value = QStringLiteral("bald");
    // "bald" is no date, so the custom edit of a date field sends one error, in German with German
    // quotes.
    emit form.OxQueryPanel1()->OnCustomEdit(FieldNamed(form, "SaleDate"), &value);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("„bald“ ist kein gültiges Datum"));
}

struct LocaleCase
{
    const char *name;
    QLocale locale;
    // Each locale writes the same day in its own short form.
    QString typed; // 31 December 1995 as a user of the locale types it
};

TEST_F(LanguagesTest, ADateTypedAndADatePickedShowAndStoreTheSameInEveryLocale)
{
    const LocaleCase cases[] = {
        { "german", QLocale(QLocale::German, QLocale::Germany), QStringLiteral("31.12.1995") },
        { "us", QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("12/31/1995") },
    };
    QStringList storedByLocale;
    QStringList statementByLocale;
    for (const LocaleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The locale is set before the window is built so the window formats and reads dates in
        // it.
        QLocale::setDefault(c.locale);
        TMainForm form;
        TOxQueryPanel &panel = *form.OxQueryPanel1();
        TDSField *saleDate = FieldNamed(form, "SaleDate");
        // Adds one empty condition to the root bracket, which becomes its row 0.
        panel.Model().AddConditionCommand(*panel.RootBracket());
        TFilterCond *cond = panel.RootBracket()->Rows(0)->AsCond();
        ASSERT_NE(cond, nullptr);
        cond->SetField(saleDate);

        // Typed.
        cond->SetValue(1, c.typed.toStdString());
        QString typedCaption;
        // The panel's caption for the value is the locale's long form of the date.
        emit panel.OnChangeValue(saleDate, c.typed, &typedCaption);
        EXPECT_EQ(typedCaption, c.locale.toString(QDate(1995, 12, 31), QLocale::LongFormat));
        StringList typedText;
        panel.SaveToStrings(typedText);
        const QStringList typedLines = ToQStringList(typedText);

        // Picked in the calendar, from an empty value.
        QString picked;
        // Set up before the emit: the timer fires inside the calendar's own event loop, sets the
        // date and accepts.
        AnswerModal<TDateDialog>([](TDateDialog *dialog) {
            dialog->SetDate(QDate(1995, 12, 31));
            dialog->accept();
        });
        // picked starts empty, so the calendar opens without a value to show.
        emit panel.OnCustomEdit(saleDate, &picked);
        // The calendar's date comes back in the same short form a user types.
        EXPECT_EQ(picked, c.typed);
        QString pickedCaption;
        emit panel.OnChangeValue(saleDate, picked, &pickedCaption);
        EXPECT_EQ(pickedCaption, typedCaption);
        cond->SetValue(1, picked.toStdString());
        StringList pickedText;
        panel.SaveToStrings(pickedText);
        const QStringList pickedLines = ToQStringList(pickedText);
        // Typed and picked values store the same query text.
        EXPECT_EQ(pickedLines, typedLines);

        // Active as it is in a window the user works in; unshown here.
        panel.SetActive(true);
        form.findChild<QAction *>(QStringLiteral("sbBuildQuery"))->trigger();
        // Only the value lines are kept, the part of the stored text that must not depend on the
        // locale.
        storedByLocale << pickedLines.filter(QStringLiteral("Value1=")).join(QLatin1Char('\n'));
        statementByLocale << form.findChild<QPlainTextEdit *>(QStringLiteral("memSQL"))->toPlainText();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // What goes into files and to the database knows no locale.
    ASSERT_EQ(storedByLocale.size(), 2);
    EXPECT_FALSE(storedByLocale[0].isEmpty());
    // Both locales stored the same value text.
    EXPECT_EQ(storedByLocale[0], storedByLocale[1]);
    EXPECT_EQ(statementByLocale[0], statementByLocale[1]);
    // The statement carries the date in ISO form whatever the locale.
    EXPECT_TRUE(statementByLocale[0].contains(QLatin1String("1995-12-31")))
        << statementByLocale[0].toStdString();
}

} // namespace
} // namespace tessera::testing
