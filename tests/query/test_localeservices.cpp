/*
 * Checks the ISO locale and the date helpers that the query code relies on. IsoLocale reads dates
 * as year-month-day, with an optional hours:minutes[:seconds] part, and writes them back
 * zero-padded. SerialToDateTime and DateTimeToSerial convert between a DateTimeValue and a day
 * count held in a double. SqlDialect writes date and string literals for SQL. Each test builds its
 * own objects, and nothing is shared between tests.
 */
#include <gtest/gtest.h>
#include <limits>
#include <tessera/fieldtypes.h>
#include <tessera/localeservices.h>
#include <tessera/sqldialect.h>

namespace tessera {
namespace {

TEST(IsoLocale, ReadsShortDateAndLongTime)
{
    const IsoLocale locale;
    // Each pair is a text and the value expected, or nullopt where the text must be refused.
    // Surrounding spaces are dropped, and month, day and hour may take one digit, but minutes take
    // two. Leap days follow the century rule, so 1996 and 2000 have a 29 February and 1900 does
    // not. A 'T' separator, a two-digit year, an hour without minutes and trailing text all fail.
    const std::vector<std::pair<const char *, std::optional<DateTimeValue>>> cases {
        { "1995-12-31", DateTimeValue { 1995, 12, 31, 0, 0, 0 } },
        { " 1995-1-5 ", DateTimeValue { 1995, 1, 5, 0, 0, 0 } },
        { "1996-02-29 23:59:59", DateTimeValue { 1996, 2, 29, 23, 59, 59 } },
        { "1996-02-29  7:05", DateTimeValue { 1996, 2, 29, 7, 5, 0 } },
        { "1995-02-29", std::nullopt },
        { "1900-02-29", std::nullopt },
        { "2000-02-29", DateTimeValue { 2000, 2, 29, 0, 0, 0 } },
        { "1996-02-30", std::nullopt },
        { "2000-02-30", std::nullopt },
        { "1995-04-31", std::nullopt },
        { "1995-13-01", std::nullopt },
        { "1995-12-31 24:00:00", std::nullopt },
        { "1995-12-31 12:60", std::nullopt },
        { "1995-12-31T12:00:00", std::nullopt },
        { "12/31/95", std::nullopt },
        { "95-12-31", std::nullopt },
        { "1995-12-31 12", std::nullopt },
        { "1995-12-31x", std::nullopt },
        { "", std::nullopt }
    };
    // The text is streamed after a failed check so that the report names the case that broke.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(locale.ParseDateTime(text), expected) << text;

    // ParseDate accepts only a date and ParseTime only a time; each refuses text that holds the
    // other part.
    EXPECT_EQ(locale.ParseDate("1995-12-31"), (DateTimeValue { 1995, 12, 31, 0, 0, 0 }));
    EXPECT_EQ(locale.ParseDate("1995-12-31 10:00"), std::nullopt);
    // A time read alone carries zero for year, month and day.
    EXPECT_EQ(locale.ParseTime("12:00"), (DateTimeValue { 0, 0, 0, 12, 0, 0 }));
    EXPECT_EQ(locale.ParseTime("23:59:59"), (DateTimeValue { 0, 0, 0, 23, 59, 59 }));
    EXPECT_EQ(locale.ParseTime("1995-12-31"), std::nullopt);
    EXPECT_EQ(locale.ParseTime("12:5"), std::nullopt);
}

TEST(IsoLocale, WritesShortDateLongTimeAndLongDate)
{
    const IsoLocale locale;
    const DateTimeValue v { 1995, 1, 5, 7, 8, 9 };
    EXPECT_EQ(locale.FormatDate(v), "1995-01-05");
    EXPECT_EQ(locale.FormatDateTime(v, true), "1995-01-05 07:08:09");
    EXPECT_EQ(locale.FormatTime(v), "07:08:09");
    // LongDate writes the day without padding and the month's full name, and LongMonthName gives
    // an empty string for month 13.
    EXPECT_EQ(locale.LongDate(v), "5 January 1995");
    EXPECT_EQ(locale.LongMonthName(12), "December");
    EXPECT_EQ(locale.LongMonthName(13), "");
}

TEST(IsoLocale, WritesPartsOutsideTheirWidthAsPrintfDoes)
{
    // A date from a locale or a query file can fall outside four-digit years;
    // the display and the SQL literal both keep every digit and the sign.
    const IsoLocale locale;
    const SqlDialect dialect;
    // The year is padded to at least four characters, sign included, as printf's %04d does. So 5
    // becomes 0005 and -5 becomes -005, while 12345 and both int limits keep all their digits.
    const std::vector<std::pair<DateTimeValue, const char *>> cases {
        { { 5, 1, 2, 3, 4, 5 }, "0005-01-02 03:04:05" },
        { { 12345, 10, 11, 23, 59, 59 }, "12345-10-11 23:59:59" },
        { { -5, 1, 1, 0, 0, 0 }, "-005-01-01 00:00:00" },
        { { 2147483647, 1, 1, 0, 0, 0 }, "2147483647-01-01 00:00:00" },
        { { std::numeric_limits<int>::min(), 1, 1, 0, 0, 0 }, "-2147483648-01-01 00:00:00" },
    };
    for (const auto &[value, expected] : cases) {
        EXPECT_EQ(locale.FormatDateTime(value, true), expected);
        // The SQL literal for a date-and-time field matches the locale's text in every case here.
        EXPECT_EQ(dialect.DateTimeText(value, ftDateTime), expected);
    }
}

TEST(DateTimeSerial, CountsDaysFromTheEndOf1899)
{
    // Day 0 is 1899-12-30, so day 2 is 1900-01-01 and 35065 is 1996-01-01. The fraction is the
    // time of day: 0.5 gives 12:00 and 59/86400 gives 59 seconds. For a negative serial the day
    // comes from the whole part and the time from the fraction's size: -1.25 is day -1,
    // 1899-12-29, plus a quarter day, 06:00.
    const std::vector<std::pair<double, DateTimeValue>> cases {
        { 0.0, { 1899, 12, 30, 0, 0, 0 } },   { 2.0, { 1900, 1, 1, 0, 0, 0 } },
        { 35065.0, { 1996, 1, 1, 0, 0, 0 } }, { 35064.5, { 1995, 12, 31, 12, 0, 0 } },
        { -1.25, { 1899, 12, 29, 6, 0, 0 } }, { 35065.0 + 59.0 / 86400.0, { 1996, 1, 1, 0, 0, 59 } }
    };
    for (const auto &[serial, value] : cases) {
        EXPECT_EQ(SerialToDateTime(serial), value) << serial;
        // The reverse conversion is checked within 1e-9 days, since seconds as fractions of a day
        // are not exact in binary.
        EXPECT_NEAR(DateTimeToSerial(value), serial, 1e-9) << serial;
    }
    // A fraction a hair below midnight rounds to the next day, not to 24:00:00.
    EXPECT_EQ(SerialToDateTime(35064.99999999), (DateTimeValue { 1996, 1, 1, 0, 0, 0 }));
    // 1e12 days is about 2.7 billion years, more than an int year holds, so the result is nullopt.
    EXPECT_EQ(SerialToDateTime(1e12), std::nullopt);
    // Beyond what a long long holds: refused before any conversion.
    EXPECT_EQ(SerialToDateTime(8.88889e33), std::nullopt);
    // Far negative serials and NaN likewise give nullopt.
    EXPECT_EQ(SerialToDateTime(-1e300), std::nullopt);
    EXPECT_EQ(SerialToDateTime(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(SqlDialectDates, WritesIsoTextByFieldType)
{
    const DateTimeValue v { 1995, 12, 31, 8, 5, 0 };
    const SqlDialect dialect;
    // The field type picks the part written: 9 gives the date, 10 the time and 11 both, each in
    // ISO form.
    EXPECT_EQ(dialect.DateTimeText(v, 9), "1995-12-31");
    EXPECT_EQ(dialect.DateTimeText(v, 10), "08:05:00");
    EXPECT_EQ(dialect.DateTimeText(v, 11), "1995-12-31 08:05:00");
    // A quote inside the text is doubled, and the whole is wrapped in single quotes.
    EXPECT_EQ(dialect.StringLiteral("it's"), "'it''s'");
}

} // namespace
} // namespace tessera
