/*
 * Tests TDateDialog through its child widgets found by object name: the year spin box, the month
 * combo box and the calendar's grid. A parameterized test sends dates through SetDate and GetDate,
 * the first and last dates of the range among them, and checks the controls show them. Others
 * check localized month names with weeks starting on Sunday, how a new month or year keeps the day
 * where it exists, that turning the calendar's page moves the other controls, and which actions
 * accept (Enter in the year, a double click) or reject (Cancel, closing).
 */
#include "datedialog.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace tessera::testing {
namespace {

QSpinBox *YearBox(TDateDialog &dialog)
{
    return dialog.findChild<QSpinBox *>(QStringLiteral("seYear"));
}

QComboBox *MonthList(TDateDialog &dialog)
{
    return dialog.findChild<QComboBox *>(QStringLiteral("cbMonth"));
}

QTableView *MonthGrid(TDateDialog &dialog)
{
    // The calendar's month grid is a QTableView inside QCalendarWidget; the first one found is
    // taken.
    return dialog.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))
        ->findChild<QTableView *>();
}

// The grid cell showing the given day of the month shown (day numbers of
// the neighbouring months appear too, but never the same one twice for a
// day from 7 to 22).
QModelIndex CellOfDay(QTableView *grid, int day)
{
    // Row 0 is skipped because it holds the day names, as the Sunday test reads from it.
    const QAbstractItemModel *model = grid->model();
    for (int row = 1; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // Compares the cell's text with the day as a decimal number; the first match in row
            // order wins, which is unique for days 7 to 22.
            if (index.data().toString() == QString::number(day))
                return index;
        }
    // An invalid index when no cell shows the day; callers assert it is valid.
    return {};
}

struct DateCase
{
    // Becomes the suffix of the test's name.
    const char *name;
    QDate date;
};

class DateDialogRoundTrip : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateDialogRoundTrip, GetDateGivesTheDateSetAndTheControlsShowIt)
{
    TDateDialog dialog;
    dialog.SetDate(GetParam().date);

    EXPECT_EQ(dialog.GetDate(), GetParam().date);
    EXPECT_EQ(YearBox(dialog)->value(), GetParam().date.year());
    // Month indexes start at 0, so December shows as 11.
    EXPECT_EQ(MonthList(dialog)->currentIndex(), GetParam().date.month() - 1);
}

// The name generator gives test names such as Dates/DateDialogRoundTrip.leap_day.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateDialogRoundTrip,
    ::testing::Values(DateCase { "ordinary_day", QDate(1995, 12, 31) },
                      DateCase { "leap_day", QDate(2024, 2, 29) },
                      DateCase { "first_day_of_the_range", QDate(1, 1, 1) },
                      DateCase { "last_day_of_the_range", QDate(9999, 12, 31) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DateDialog, ShowsTheUsersMonthNamesAndWeeksStartingOnSunday)
{
    // The German default holds only while the dialog is built, which is when it takes its names;
    // it is set back at once so later tests don't inherit it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TDateDialog dialog;
    QLocale::setDefault(QLocale::system());

    ASSERT_EQ(MonthList(dialog)->count(), 12);
    EXPECT_EQ(MonthList(dialog)->itemText(0), QStringLiteral("Januar"));
    EXPECT_EQ(MonthList(dialog)->itemText(11), QStringLiteral("Dezember"));
    // The first column of the grid's header row is Sunday.
    EXPECT_EQ(MonthGrid(dialog)->model()->index(0, 0).data().toString(),
              QLocale(QLocale::German, QLocale::Germany).dayName(7, QLocale::ShortFormat));
}

TEST(DateDialog, AnotherMonthOrYearMovesTheDateKeepingTheDayWhereItExists)
{
    TDateDialog dialog;
    dialog.SetDate(QDate(2023, 3, 31));

    // Index 5 is June: 31 March has no 31 June, so the day drops to 30. Index 1 then gives
    // February, where 2023 has 28 days.
    MonthList(dialog)->setCurrentIndex(5);
    EXPECT_EQ(dialog.GetDate(), QDate(2023, 6, 30));
    MonthList(dialog)->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetDate(), QDate(2023, 2, 28));

    // The day is 28 now, not the first 31, so 2024 gives 28 February although that year also has a
    // 29th; the month stays February.
    YearBox(dialog)->setValue(2024);
    EXPECT_EQ(dialog.GetDate(), QDate(2024, 2, 28));
    EXPECT_EQ(MonthList(dialog)->currentIndex(), 1);
}

TEST(DateDialog, TurningTheGridsPageMovesTheYearBoxAndMonthList)
{
    TDateDialog dialog;
    dialog.SetDate(QDate(2023, 12, 15));

    // Turning from December 2023 crosses the year; the day 15 is kept.
    dialog.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->showNextMonth();

    EXPECT_EQ(dialog.GetDate(), QDate(2024, 1, 15));
    EXPECT_EQ(YearBox(dialog)->value(), 2024);
    EXPECT_EQ(MonthList(dialog)->currentIndex(), 0);
}

TEST(DateDialog, EnterInTheYearBoxAcceptsWithTheTypedYear)
{
    TDateDialog dialog;
    dialog.SetDate(QDate(2020, 7, 14));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QSpinBox *year = YearBox(dialog);
    year->setFocus();
    // Selecting the text lets the typed digits replace the year instead of adding to it.
    year->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(year, QStringLiteral("1995"));
    // The year is applied only on Return; taken per keystroke, "1" would already have moved the
    // date.
    EXPECT_EQ(dialog.GetDate(), QDate(2020, 7, 14)) << "applied before the year was complete";
    QTest::keyClick(year, Qt::Key_Return);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetDate(), QDate(1995, 7, 14));
}

TEST(DateDialog, DoubleClickOnADayAcceptsWithThatDay)
{
    TDateDialog dialog;
    dialog.SetDate(QDate(2021, 5, 3));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QTableView *grid = MonthGrid(dialog);
    // 19 lies in the range where a day number appears only once in the grid.
    const QModelIndex cell = CellOfDay(grid, 19);
    ASSERT_TRUE(cell.isValid());
    const QPoint centre = grid->visualRect(cell).center();
    // The single click selects the cell, as a real double click starts with one; the double click
    // then accepts.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetDate(), QDate(2021, 5, 19));
}

TEST(DateDialog, CancelAndTheCloseBoxDoNotAccept)
{
    TDateDialog cancelled;
    cancelled.show();
    // Cancel rejects and hides the dialog.
    QTest::mouseClick(cancelled.findChild<QPushButton *>(QStringLiteral("bbCancel")),
                      Qt::LeftButton);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.isVisible());

    TDateDialog closed;
    closed.show();
    // Closing a shown dialog through its close box counts as a rejection.
    closed.close();
    EXPECT_EQ(closed.result(), QDialog::Rejected);
}

} // namespace
} // namespace tessera::testing
