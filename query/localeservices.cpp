/*
 * Reads and writes dates and times as ISO text ("YYYY-MM-DD", "H:MM[:SS]") and converts them to
 * and from a serial day number whose whole part counts days from 1899-12-30 and whose fraction is
 * the time of day. Day numbers come from a civil-calendar conversion in both directions, so the
 * serial conversion is a subtraction of SerialEpoch plus a fraction. Parsing goes through small
 * readers that advance a shared position, then Checked requires the whole text to be read and the
 * fields to be in range; formatting writes zero-padded digits into a stack buffer.
 */
#include <tessera/localeservices.h>

#include <array>
#include <cmath>
#include <tessera/textroutines.h>

#include "paddeddigits_p.h"

namespace tessera {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, int m, int d)
{
    // January and February count as months of the previous year, so each computed year starts in
    // March and the leap day falls at its end.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateTimeValue CivilFromDays(long long z)
{
    // Inverse of DaysFromCivil: the same March-based years in 400-year eras. The year is moved
    // forward again for January and February.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    DateTimeValue v;
    v.Day = int(doy - (153 * mp + 2) / 5 + 1);
    v.Month = int(mp < 10 ? mp + 3 : mp - 9);
    v.Year = int(yoe + era * 400 + (v.Month <= 2));
    return v;
}

// Serial 0 is this day, so serial 1.5 is 1899-12-31 12:00:00.
const long long SerialEpoch = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static constexpr std::array<int, 12> days { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads minDigits to maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, size_t &pos, int minDigits, int maxDigits, int &value)
{
    // Reads at most maxDigits, so a fifth year digit is left in place and fails the next read or
    // Checked. The position is not restored on failure; callers give up the whole parse.
    int count = 0;
    value = 0;
    while (pos < text.size() && count < maxDigits && IsDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= minDigits;
}

bool ReadChar(std::string_view text, size_t &pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool ReadIsoDate(std::string_view text, size_t &pos, DateTimeValue &v)
{
    return ReadNumber(text, pos, 4, 4, v.Year) && ReadChar(text, pos, '-')
        && ReadNumber(text, pos, 1, 2, v.Month) && ReadChar(text, pos, '-')
        && ReadNumber(text, pos, 1, 2, v.Day);
}

bool ReadIsoTime(std::string_view text, size_t &pos, DateTimeValue &v)
{
    // The hour takes one or two digits, the minute and the optional second exactly two each.
    if (!ReadNumber(text, pos, 1, 2, v.Hour) || !ReadChar(text, pos, ':')
        || !ReadNumber(text, pos, 2, 2, v.Minute))
        return false;
    if (ReadChar(text, pos, ':'))
        return ReadNumber(text, pos, 2, 2, v.Second);
    return true;
}

std::optional<DateTimeValue> Checked(const DateTimeValue &v, std::string_view text, size_t pos,
                                     bool dateless)
{
    // Trailing text makes the parse fail, so a partly read string never yields a value.
    if (pos != text.size())
        return std::nullopt;
    // A time alone checks only the time fields; the date fields are not validated.
    if (dateless) {
        if (v.Hour > 23 || v.Minute > 59 || v.Second > 59)
            return std::nullopt;
        return v;
    }
    if (!IsValidDateTime(v))
        return std::nullopt;
    return v;
}

} // namespace

bool IsValidDateTime(const DateTimeValue &v)
{
    return v.Year >= 1 && v.Year <= 9999 && v.Month >= 1 && v.Month <= 12 && v.Day >= 1
        && v.Day <= DaysInMonth(v.Year, v.Month) && v.Hour >= 0 && v.Hour <= 23 && v.Minute >= 0
        && v.Minute <= 59 && v.Second >= 0 && v.Second <= 59;
}

double DateTimeToSerial(const DateTimeValue &v)
{
    const double days = double(DaysFromCivil(v.Year, v.Month, v.Day) - SerialEpoch);
    const double fraction = (v.Hour * 3600 + v.Minute * 60 + v.Second) / 86400.0;
    // Before the epoch the fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
    return days < 0 ? days - fraction : days + fraction;
}

std::optional<DateTimeValue> SerialToDateTime(double serial)
{
    if (!std::isfinite(serial))
        return std::nullopt;
    // The fraction is taken from the absolute value, so before the epoch it counts forward from
    // midnight, matching DateTimeToSerial.
    const double whole = std::trunc(serial);
    // Checked before the conversion: a huge serial does not fit a long long.
    if (whole < -3000000.0 || whole > 3000000.0)
        return std::nullopt;
    long long seconds = std::llround(std::fabs(serial - whole) * 86400.0);
    long long days = (long long)whole;
    // Rounding can reach a whole day: 0.99999999 gives 86400 seconds, which becomes 00:00:00 of
    // the next day, or of the previous day for a negative serial.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    DateTimeValue v = CivilFromDays(days + SerialEpoch);
    v.Hour = int(seconds / 3600);
    v.Minute = int(seconds / 60 % 60);
    v.Second = int(seconds % 60);
    // Out-of-range years (outside 1 to 9999) are refused here even within the serial limits above.
    if (!IsValidDateTime(v))
        return std::nullopt;
    return v;
}

std::optional<DateTimeValue> IsoLocale::ParseDateTime(std::string_view text) const
{
    text = TrimmedView(text);
    DateTimeValue v;
    size_t pos = 0;
    if (!ReadIsoDate(text, pos, v))
        return std::nullopt;
    // A time must be separated from the date by at least one space or tab; a "T" separator is
    // refused.
    if (pos < text.size()) {
        if (!IsBlank(text[pos]))
            return std::nullopt;
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (!ReadIsoTime(text, pos, v))
            return std::nullopt;
    }
    return Checked(v, text, pos, false);
}

std::optional<DateTimeValue> IsoLocale::ParseDate(std::string_view text) const
{
    text = TrimmedView(text);
    DateTimeValue v;
    size_t pos = 0;
    if (!ReadIsoDate(text, pos, v))
        return std::nullopt;
    return Checked(v, text, pos, false);
}

std::optional<DateTimeValue> IsoLocale::ParseTime(std::string_view text) const
{
    text = TrimmedView(text);
    DateTimeValue v;
    size_t pos = 0;
    if (!ReadIsoTime(text, pos, v))
        return std::nullopt;
    return Checked(v, text, pos, true);
}

namespace {

char *WriteTime(char *out, const DateTimeValue &v)
{
    out = WritePadded<2>(out, v.Hour);
    *out++ = ':';
    out = WritePadded<2>(out, v.Minute);
    *out++ = ':';
    return WritePadded<2>(out, v.Second);
}

} // namespace

std::string IsoLocale::FormatDateTime(const DateTimeValue &v, bool withTime) const
{
    // Made in a buffer, so the string is built once: a date alone then fits
    // its own small buffer and allocates nothing.
    char buffer[112];
    char *out = WritePadded<4>(buffer, v.Year);
    *out++ = '-';
    out = WritePadded<2>(out, v.Month);
    *out++ = '-';
    out = WritePadded<2>(out, v.Day);
    if (withTime) {
        *out++ = ' ';
        out = WriteTime(out, v);
    }
    return std::string(buffer, out);
}

std::string IsoLocale::FormatTime(const DateTimeValue &v) const
{
    char buffer[64];
    return std::string(buffer, WriteTime(buffer, v));
}

std::string IsoLocale::LongDate(const DateTimeValue &v) const
{
    // The day is written without padding; a month outside 1 to 12 gives an empty name between the
    // two blanks.
    return std::to_string(v.Day) + " " + LongMonthName(v.Month) + " " + std::to_string(v.Year);
}

std::string IsoLocale::LongMonthName(int month) const
{
    static constexpr std::array<const char *, 12> names { "January", "February", "March",
                                                          "April",   "May",      "June",
                                                          "July",    "August",   "September",
                                                          "October", "November", "December" };
    return month >= 1 && month <= 12 ? names[month - 1] : std::string();
}

} // namespace tessera
