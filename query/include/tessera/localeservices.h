#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessera {

/// A calendar date with a time of day, as the user reads and writes it.
struct DateTimeValue
{
    int Year = 0; ///< 1 to 9999
    int Month = 0; ///< 1 to 12
    int Day = 0; ///< 1 to the month's length
    int Hour = 0; ///< 0 to 23
    int Minute = 0; ///< 0 to 59
    int Second = 0; ///< 0 to 59

    /// Whether the time of day is not midnight.
    bool HasTime() const { return Hour != 0 || Minute != 0 || Second != 0; }
    /// Equal in every part.
    friend bool operator==(const DateTimeValue &, const DateTimeValue &) = default;
};

/// True for a real calendar day (leap years counted) and a time of day within 00:00:00-23:59:59.
bool IsValidDateTime(const DateTimeValue &value);

/// Stored query texts keep dates as a number of days since 1899-12-30, the
/// time of day as the fraction. Conversions to and from that number; the
/// fraction is rounded to whole seconds.
double DateTimeToSerial(const DateTimeValue &value);
/// The date and time of such a number; std::nullopt for a number outside the
/// years 1 to 9999 (or not finite).
std::optional<DateTimeValue> SerialToDateTime(double serial);

/// The user's date and time forms. The core never reads a global locale: the
/// query result carries one of these and hands it to whatever converts values.
/// Parsers trim blanks and return std::nullopt for anything that is not a
/// valid date or time in the form they read.
class LocaleServices
{
public:
    virtual ~LocaleServices() = default;

    /// The short date, optionally followed by blanks and the long time.
    virtual std::optional<DateTimeValue> ParseDateTime(std::string_view text) const = 0;
    /// The short date alone.
    virtual std::optional<DateTimeValue> ParseDate(std::string_view text) const = 0;
    /// The long time alone (the date part of the result is 0).
    virtual std::optional<DateTimeValue> ParseTime(std::string_view text) const = 0;

    /// The short date, and with withTime a blank and the long time.
    virtual std::string FormatDateTime(const DateTimeValue &value, bool withTime) const = 0;
    /// The short date alone.
    std::string FormatDate(const DateTimeValue &value) const
    {
        return FormatDateTime(value, false);
    }
    /// The long time alone.
    virtual std::string FormatTime(const DateTimeValue &value) const = 0;
    /// The long date form shown in captions ("31 December 1995").
    virtual std::string LongDate(const DateTimeValue &value) const = 0;
    /// The name of the month 1 to 12, "December".
    virtual std::string LongMonthName(int month) const = 0;
};

/// The core's default: short date yyyy-MM-dd, long time HH:mm:ss (HH:mm is
/// read too), English month names.
class IsoLocale : public LocaleServices
{
public:
    std::optional<DateTimeValue> ParseDateTime(std::string_view text) const override;
    std::optional<DateTimeValue> ParseDate(std::string_view text) const override;
    std::optional<DateTimeValue> ParseTime(std::string_view text) const override;
    std::string FormatDateTime(const DateTimeValue &value, bool withTime) const override;
    std::string FormatTime(const DateTimeValue &value) const override;
    std::string LongDate(const DateTimeValue &value) const override;
    std::string LongMonthName(int month) const override;
};

} // namespace tessera
