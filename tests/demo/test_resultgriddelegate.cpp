/*
 * Checks how the result grid's delegate turns numbers into display text. DecimalsOf counts the
 * decimals a double is written with. A delegate measured over an in-memory SQLite query gives a
 * NUMERIC column its scale, so every cell in that column shows that many decimals and is
 * right-aligned. ShownDelegate exposes initStyleOption, so the test can read the text and
 * alignment a view would get.
 */
#include "resultgriddelegate.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace tessera::testing {
namespace {

TEST(ResultGridDelegate, DecimalsAreCountedAsWritten)
{
    const struct
    {
        double value;
        int decimals;
    } cases[] = { { 15, 0 }, { 12.5, 1 }, { 7.25, 2 }, { -0.125, 3 }, { 1e15, 0 },
                  { 0.1 + 0.2, 1 } };
    for (const auto &c : cases)
        EXPECT_EQ(DecimalsOf(c.value), c.decimals) << c.value;
}

// Opens the style option as the view asks for it.
class ShownDelegate : public ResultGridDelegate
{
public:
    QStyleOptionViewItem Option(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        // The C locale fixes the decimal point as '.', so expected texts such as 12.50 do not
        // depend on the machine's locale.
        option.locale = QLocale::c();
        initStyleOption(&option, index);
        return option;
    }
};

// A money column whose values came back as whole and as decimal numbers
// shows them all with its two decimals, right-aligned; text stays as it is.
TEST(ResultGridDelegate, NumbersAlignRightWithTheScaleOfTheirColumn)
{
    {
        // The named connection is removed only after this block ends. Removing it while db or the
        // model still uses it draws a warning from Qt, so the inner scope destroys both first.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery setup(db);
        ASSERT_TRUE(setup.exec(QStringLiteral(
            "CREATE TABLE parts (name VARCHAR(20), price NUMERIC(10,2), stock INTEGER)")));
        ASSERT_TRUE(setup.exec(QStringLiteral(
            "INSERT INTO parts VALUES ('bolt', 15, 3), ('nut', 12.5, 40), ('washer', 7.25, 7)")));
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT name, price, stock FROM parts"), db);
        ShownDelegate delegate;
        delegate.MeasureColumns(model, model.record());
        // -1 marks a column without a decimal scale (text and INTEGER), while NUMERIC(10,2)
        // measures 2.
        EXPECT_EQ(delegate.Scale(0), -1);
        EXPECT_EQ(delegate.Scale(1), 2);
        EXPECT_EQ(delegate.Scale(2), -1);

        // 15 and 12.5 are padded to the column's two decimals, and 7.25 already has them.
        const QStringList prices { "15.00", "12.50", "7.25" };
        for (int row = 0; row < 3; ++row) {
            const QStyleOptionViewItem price = delegate.Option(model.index(row, 1));
            EXPECT_EQ(price.text, prices[row]);
            EXPECT_EQ(price.displayAlignment, Qt::AlignRight | Qt::AlignVCenter);
        }
        EXPECT_EQ(delegate.Option(model.index(1, 2)).text, QStringLiteral("40"));
        EXPECT_TRUE(delegate.Option(model.index(1, 2)).displayAlignment & Qt::AlignRight);
        const QStyleOptionViewItem name = delegate.Option(model.index(0, 0));
        EXPECT_EQ(name.text, QStringLiteral("bolt"));
        EXPECT_FALSE(name.displayAlignment & Qt::AlignRight);
        // Releases the model's query before the connection is removed below.
        model.clear();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grid"));
}

} // namespace
} // namespace tessera::testing
