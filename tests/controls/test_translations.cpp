/*
 * Checks how installing a locale's translations changes what users read: error texts built by
 * ErrorText, the joined list of missing names, a new panel's default titles, and Qt's own button
 * labels. Installing German reports true, while English and a language with no catalogue report
 * false and leave every text as the core wrote it. Each test installs the language it needs, and
 * the fixture installs English again afterwards. Names embedded in messages, such as tables,
 * fields and row labels, must come through untranslated.
 */
#include <tessera/errordisplay.h>
#include <tessera/exceptions.h>
#include <tessera/missingnamestext.h>
#include <tessera/querymodel.h>
#include <tessera/oxquerypanel.h>
#include <tessera/qtstrings.h>
#include <tessera/translations.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tessera::testing {
namespace {

// Installs a language for one test and goes back to none (English) after it.
class TranslationsTest : public ::testing::Test
{
protected:
    // TearDown also runs after a failed ASSERT, so a test that stops early cannot leave German
    // installed for the tests after it.
    void TearDown() override { InstallTranslations(QLocale(QLocale::English)); }
};

QString ShownError(const Exception &error)
{
    // Wrapping the exception in an exception_ptr sends it down the same path ErrorText takes for
    // any thrown value, including the int 42 used below.
    return ErrorText(std::make_exception_ptr(error));
}

TEST_F(TranslationsTest, GermanIsFoundAndEnglishNeedsNone)
{
    // Two regions of German both find the German catalogue, so the region does not have to match.
    EXPECT_TRUE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_TRUE(InstallTranslations(QLocale(QLocale::German, QLocale::Austria)));
    // English needs no catalogue and reports false, as does Swahili, for which none is found.
    EXPECT_FALSE(InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_FALSE(InstallTranslations(QLocale(QLocale::Swahili)));
}

TEST_F(TranslationsTest, MessagesOfTheCoreAreShownInTheLanguageInstalledWithTheirNamesKept)
{
    ASSERT_TRUE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
    // Each case pairs a core message with its German text; the names inside it (ORDERS,
    // CUSTOMER.Fax, 2.3.) must pass through unchanged.
    const struct
    {
        const char *name;
        std::string message;
        QString shown;
    } cases[] = {
        { "fixed", "Main table must be set", QStringLiteral("Die Haupttabelle muss gesetzt sein") },
        { "name_appended", "No such table ORDERS", QStringLiteral("Keine Tabelle ORDERS") },
        { "row_label_inside", "Row 2.3. refers to a missing field CUSTOMER.Fax",
          QStringLiteral("Zeile 2.3. verweist auf ein fehlendes Feld CUSTOMER.Fax") },
        { "fault_inside", "Invalid formula of result field \"Sum\": the function \"SLEEP\" is not allowed",
          QStringLiteral("Ungültige Formel des Ergebnisfelds „Sum“: die Funktion „SLEEP“ ist nicht "
                         "erlaubt") },
        { "placeholder_in_a_name", "No such table %2%1", QStringLiteral("Keine Tabelle %2%1") },
        { "not_in_the_catalogue", "The engine says no", QStringLiteral("The engine says no") },
        { "more_than_one_line", "Cannot open database sqlite:x.db: unable to open\nfile",
          QStringLiteral("Datenbank sqlite:x.db kann nicht geöffnet werden: unable to open\nfile") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShownError(Exception(c.message)), c.shown) << c.name;
    // A thrown value that is not an exception class gets the translated fallback text.
    EXPECT_EQ(ErrorText(std::make_exception_ptr(42)), QStringLiteral("Unbekannter Fehler"));
}

// The list of missing names is joined in the language installed, and reads
// in English exactly as the core's own sentence does.
TEST_F(TranslationsTest, MissingNamesAreListedWithTheLanguagesOwnWords)
{
    // The German expectations are only checked after German is installed; before that, each case
    // must equal the core's own English sentence.
    const struct
    {
        const char *name;
        MissingNames missing;
        // With maxNames 2 and five operations, two are named and the rest are counted: 5 - 2 gives
        // "3 weitere".
        int maxNames;
        QString german;
    } cases[] = {
        { "one of each", { "CUSTOMER", { "ORDERS.SaleDate" }, { "IsOnDay" } }, 8,
          QStringLiteral("Die Abfrage nennt, was der Struktur fehlt: die Haupttabelle CUSTOMER; "
                         "das Feld ORDERS.SaleDate; die Operation IsOnDay. Sie wurde für eine "
                         "andere Struktur erstellt.") },
        { "three fields", { "", { "A.x", "B.y", "C.z" }, {} }, 8,
          QStringLiteral("Die Abfrage nennt, was der Struktur fehlt: die Felder A.x, B.y und C.z. "
                         "Sie wurde für eine andere Struktur erstellt.") },
        { "some left out", { "", {}, { "o1", "o2", "o3", "o4", "o5" } }, 2,
          QStringLiteral("Die Abfrage nennt, was der Struktur fehlt: die Operationen o1, o2 und "
                         "3 weitere. Sie wurde für eine andere Struktur erstellt.") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TranslatedMissingNames(c.missing, c.maxNames).toStdString(),
                  MissingNamesMessage(c.missing, c.maxNames))
            << c.name;
    // An empty MissingNames yields an empty text, with no sentence frame around it.
    EXPECT_TRUE(TranslatedMissingNames(MissingNames()).isEmpty());
    ASSERT_TRUE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
    for (const auto &c : cases)
        EXPECT_EQ(TranslatedMissingNames(c.missing, c.maxNames), c.german) << c.name;
}

TEST_F(TranslationsTest, WithoutATranslationMessagesStayAsTheCoreWroteThem)
{
    EXPECT_EQ(ShownError(EDBSError("No such table ORDERS")), QStringLiteral("No such table ORDERS"));
    // An int thrown with no translation installed yields the core's UnknownErrorMessage constant
    // unchanged.
    EXPECT_EQ(ErrorText(std::make_exception_ptr(42)), UnknownErrorMessage);
}

TEST_F(TranslationsTest, APanelStartsWithTheModelsTitlesInTheLanguageInstalled)
{
    // The list that the translation tools read is the model's own.
    EXPECT_EQ(TOxQueryPanel::TranslatedDefaultTitles(), ToQStringList(QueryModel::DefaultTitles()));

    ASSERT_TRUE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
    TOxQueryPanel panel;
    EXPECT_EQ(panel.Titles().value(TitleLinkAll), QStringLiteral("alle"));
    // The "@" marker stays in the translated title, so the link word can still be put in its
    // place.
    EXPECT_EQ(panel.Titles().value(TitleFilterTitle),
              QStringLiteral("Datensätze wählen, auf die @ der folgenden Bedingungen zutreffen"));
    // Titles given to a panel are the author's and stay as they are.
    QStringList own = ToQStringList(QueryModel::DefaultTitles());
    // The English defaults given explicitly stay English under German, because SetTitles does not
    // pass titles through the catalogue.
    panel.SetTitles(own);
    EXPECT_EQ(panel.Titles(), own);
}

TEST_F(TranslationsTest, QtsOwnButtonsFollow)
{
    ASSERT_TRUE(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // Qt's German comes with qt6-translations-l10n, which scripts/setup.sh installs.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

} // namespace
} // namespace tessera::testing
