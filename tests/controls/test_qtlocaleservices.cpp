/*
 * Parameterized cases check that QtLocaleServices reads a short date, optionally followed by a
 * time, for the en_US, de_DE and ko_KR locales, and rejects malformed or out-of-range text. Two
 * further tests check the formatting calls and that formatted text parses back to the same value.
 * Each case carries its own Name, which PrintTo and the name generator use, so failures and test
 * ids read as that name instead of a byte dump.
 */
#include <tessera/qtlocaleservices.h>

#include <gtest/gtest.h>

namespace tessera {
namespace {

// One parse case: Text is read in Locale, and an empty Expected means the text must be rejected.
struct ParseCase
{
    const char *Name;
    const char *Locale;
    const char *Text;
    std::optional<DateTimeValue> Expected;
};

// gtest finds this overload by argument-dependent lookup and prints only Name when a case fails.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.Name;
}

class QtLocaleParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(QtLocaleParse, ReadsTheShortDateAndTheLongTime)
{
    const QtLocaleServices locale{QLocale(GetParam().Locale)};
    EXPECT_EQ(locale.ParseDateTime(GetParam().Text), GetParam().Expected);
}

// The empty prefix makes the ids QtLocaleParse/<Name>, so every Name must be unique and contain
// only letters, digits and underscores. The 49 and 50 cases pin the two-digit year window:
// "1/2/49" reads as 2049 but "1/2/50" reads as 1950.
INSTANTIATE_TEST_SUITE_P(
    , QtLocaleParse,
    ::testing::Values(
        ParseCase{"us_four_digit_year", "en_US", "1/2/1995", DateTimeValue{1995, 1, 2}},
        ParseCase{"us_two_digit_year", "en_US", "1/2/95", DateTimeValue{1995, 1, 2}},
        ParseCase{"us_two_digit_year_below_window_pivot", "en_US", "1/2/49",
                  DateTimeValue{2049, 1, 2}},
        ParseCase{"us_two_digit_year_at_window_start", "en_US", "1/2/50",
                  DateTimeValue{1950, 1, 2}},
        ParseCase{"us_date_and_long_time", "en_US", "12/31/1995 1:02:03 PM",
                  DateTimeValue{1995, 12, 31, 13, 2, 3}},
        ParseCase{"us_date_and_short_time_extra_blanks", "en_US", "  12/31/1995   9:05 AM ",
                  DateTimeValue{1995, 12, 31, 9, 5, 0}},
        ParseCase{"german_date_and_time", "de_DE", "31.12.1995 23:59:58",
                  DateTimeValue{1995, 12, 31, 23, 59, 58}},
        ParseCase{"korean_date_with_blanks", "ko_KR", "95. 1. 2.", DateTimeValue{1995, 1, 2}},
        ParseCase{"no_such_day", "en_US", "2/30/1995", std::nullopt},
        ParseCase{"day_and_month_swapped", "en_US", "31/12/1995", std::nullopt},
        ParseCase{"iso_text_in_us_locale", "en_US", "1995-12-31", std::nullopt},
        ParseCase{"time_out_of_range", "de_DE", "31.12.1995 24:00:00", std::nullopt},
        ParseCase{"trailing_words", "en_US", "1/2/1995 soon", std::nullopt},
        ParseCase{"empty", "en_US", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(QtLocaleFormat, WritesFourDigitYearsSoValuesReadBack)
{
    const QtLocaleServices us{QLocale("en_US")};
    const DateTimeValue value{1995, 1, 2, 13, 2, 3};
    // The year is written with four digits, so reading it back never depends on the two-digit
    // window.
    EXPECT_EQ(us.FormatDate(value), "1/2/1995");
    EXPECT_EQ(us.FormatDateTime(value, true), "1/2/1995 1:02:03 PM");
    EXPECT_EQ(us.ParseDateTime(us.FormatDateTime(value, true)), value);
    EXPECT_EQ(us.LongDate(value), "Monday, January 2, 1995");
    EXPECT_EQ(us.LongMonthName(12), "December");

    const QtLocaleServices german{QLocale("de_DE")};
    EXPECT_EQ(german.FormatDateTime(value, true), "02.01.1995 13:02:03");
    EXPECT_EQ(german.FormatTime(value), "13:02:03");
    // Passing false to FormatDateTime must read back as the date alone, with the time fields left
    // at zero.
    EXPECT_EQ(german.ParseDateTime(german.FormatDateTime(value, false)),
              (DateTimeValue{1995, 1, 2}));
}

TEST(QtLocaleFormat, TimeAloneIsReadWithoutADate)
{
    const QtLocaleServices german{QLocale("de_DE")};
    // A time alone fills only the time fields and leaves year, month and day at 0, while ParseDate
    // refuses text that holds no date.
    EXPECT_EQ(german.ParseTime("07:08:09"), (DateTimeValue{0, 0, 0, 7, 8, 9}));
    EXPECT_EQ(german.ParseTime("07:08"), (DateTimeValue{0, 0, 0, 7, 8, 0}));
    EXPECT_EQ(german.ParseDate("07:08"), std::nullopt);
}

} // namespace
} // namespace tessera
