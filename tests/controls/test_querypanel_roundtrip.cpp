/*
 * Builds a query entirely through the panel's widgets, saves it to a file and loads it into a
 * fresh panel. It then compares the shown lines, the saved text and the generated SQL of both
 * panels. ShownQuery flattens the tree into one '|'-joined line of captions per row, and Statement
 * builds the query and returns its SQL lines. The fixture fixes an en_US locale and answers each
 * custom date edit with the next prepared date.
 */
#include "querypanel_support.h"

#include <tessera/qtlocaleservices.h>
#include <tessera/queryresult.h>

#include <QTemporaryDir>

namespace tessera::testing {
namespace {

// Every row below the root with the words it shows, in tree order.
QStringList ShownQuery(const TOxQueryPanel &panel)
{
    QStringList lines;
    // std::function lets the lambda call itself. A bracket's line is added before its children, so
    // the order is depth-first and follows the row numbers.
    std::function<void(const TFilterBracket &)> walk = [&](const TFilterBracket &bracket) {
        lines.append(LineCaptions(panel, bracket).join('|'));
        for (int i = 0; i < bracket.Count(); ++i) {
            const TFilterRow &row = *bracket.Rows(i);
            if (row.IsBracket())
                walk(*static_cast<const TFilterBracket *>(&row));
            else
                lines.append(LineCaptions(panel, row).join('|'));
        }
    };
    walk(*panel.RootBracket());
    return lines;
}

StringList Statement(TOxQueryPanel &panel)
{
    // BuildQuery fills QResult, which GetSQL then reads; a failing value makes BuildQuery throw
    // here.
    panel.BuildQuery();
    return panel.QResult().GetSQL();
}

class QueryPanelRoundTrip : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // A fixed locale keeps the date texts and the SQL date form the same on any machine.
        Panel->QResult().SetLocale(std::make_shared<QtLocaleServices>(QLocale("en_US")));
        // The application's date editor: hands out the next prepared date.
        QObject::connect(Panel.get(), &TOxQueryPanel::OnCustomEdit,
                         [this](TDSField *, QString *value) { *value = Dates.takeFirst(); });
        Panel->SetActive(true);
    }

    // Controls of the i-th row of a bracket, taken as a condition.
    ConditionControls &At(TFilterBracket &bracket, int i) { return CondControls(*bracket.Rows(i)); }

    QStringList Dates{"1/1/1995", "12/31/1995"};
};

TEST_F(QueryPanelRoundTrip, QueryBuiltByPointingSurvivesSaveAndLoad)
{
    // 1. Company is starting with O
    RunMenuCommand(*Panel, Root(), QueryModel::AddCondition);
    PickFromLabel(At(Root(), 0).FieldLabel(), "Company");
    PickFromLabel(At(Root(), 0).Elem2(), "is starting with");
    TypeIntoLabel(At(Root(), 0).Value1Label(), "O");
    // 2. any of the following apply: 2.1. SaleDate between two dates,
    //    2.2. PaymentMethod is equal to American Express, 2.3. none of: 2.3.1. EmplLastName contains 'son'
    RunMenuCommand(*Panel, Root(), QueryModel::AddBracket);
    TFilterBracket &any = *Root().Rows(1)->AsBracket();
    PickFromLabel(Controls(any).Elem2(), "any");
    PickFromLabel(At(any, 0).FieldLabel(), "SaleDate");
    PickFromLabel(At(any, 0).Elem2(), "is between");
    At(any, 0).Value1Label()->Click();
    At(any, 0).Value2Label()->Click();
    RunMenuCommand(*Panel, any, QueryModel::AddCondition);
    PickFromLabel(At(any, 1).FieldLabel(), "PaymentMethod");
    // The list caption is picked, but what gets stored is the list's value, which the SQL check
    // below finds as 'AmEx'.
    PickFromLabel(At(any, 1).Value1Label(), "American Express");
    RunMenuCommand(*Panel, any, QueryModel::AddBracket);
    TFilterBracket &none = *any.Rows(2)->AsBracket();
    PickFromLabel(Controls(none).Elem2(), "none");
    // No field is picked for 2.3.1, and the expected line shows it keeps EmplLastName.
    PickFromLabel(At(none, 0).Elem2(), "contains");
    TypeIntoLabel(At(none, 0).Value1Label(), "son");

    // The first line is the header's, which has no row number.
    const QStringList shown{
        "|Choose records where |all| of the following apply",
        "1.|Company|is starting with|O",
        "2.||any| of the following apply",
        "2.1.|SaleDate|is between|1/1/1995|and|12/31/1995",
        "2.2.|PaymentMethod|is equal to|American Express",
        "2.3.||none| of the following apply",
        "2.3.1.|EmplLastName|contains|son",
    };
    ASSERT_EQ(ShownQuery(*Panel), shown);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("pointed.qry");
    Panel->SaveToFile(file);

    // The loaded panel gets the same locale and structure before reading, so it shows and builds
    // the same way.
    TOxQueryPanel loaded;
    loaded.QResult().SetLocale(std::make_shared<QtLocaleServices>(QLocale("en_US")));
    loaded.SetDbStruct(&Structure);
    loaded.LoadFromFile(file);

    EXPECT_TRUE(loaded.Active());
    EXPECT_EQ(ShownQuery(loaded), shown);
    StringList saved;
    StringList again;
    Panel->SaveToStrings(saved);
    loaded.SaveToStrings(again);
    // Saving again from the loaded panel gives the very same text.
    EXPECT_EQ(again, saved);
    const StringList statement = Statement(*Panel);
    EXPECT_EQ(Statement(loaded), statement);
    // Joins the SQL lines so each expected fragment can be searched anywhere in the statement.
    const std::string where = [&] {
        std::string text;
        for (const std::string &line : statement)
            text += line + "\n";
        return text;
    }();
    EXPECT_NE(where.find("like 'O%'"), std::string::npos) << where;
    EXPECT_NE(where.find("'AmEx'"), std::string::npos) << where;
    // "is starting with O" becomes like 'O%', and the first date appears in year-month-day form.
    EXPECT_NE(where.find("between '1995-01-01"), std::string::npos) << where;
}

} // namespace
} // namespace tessera::testing
