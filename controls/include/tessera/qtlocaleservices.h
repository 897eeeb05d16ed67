#pragma once

#include <tessera/localeservices.h>

#include <QLocale>
#include <QStringList>

namespace tessera {

/// The user's date and time forms, taken from a QLocale (by default the
/// system's): its short date and long time, as the query panel shows and reads
/// condition values.
///
/// A short date form with a two-digit year is written with four digits, so a
/// value written by the panel reads back as the same day. Two-digit years that
/// the user types are read in the fixed window 1950 to 2049. The time zone
/// part of Qt's long time form is left out: stored values carry none. Times
/// are read in the long form and in the short one (without seconds); runs of
/// blanks in a typed text count as one.
///
/// Not supported: calendars other than the Gregorian one.
class QtLocaleServices : public LocaleServices
{
public:
    /// The forms of that locale, fixed at construction: a later change of the
    /// default locale does not reach an existing object.
    explicit QtLocaleServices(const QLocale &locale = QLocale());

    /// The locale the forms come from.
    const QLocale &Locale() const { return m_locale; }

    std::optional<DateTimeValue> ParseDateTime(std::string_view text) const override;
    std::optional<DateTimeValue> ParseDate(std::string_view text) const override;
    std::optional<DateTimeValue> ParseTime(std::string_view text) const override;
    std::string FormatDateTime(const DateTimeValue &value, bool withTime) const override;
    std::string FormatTime(const DateTimeValue &value) const override;
    std::string LongDate(const DateTimeValue &value) const override;
    std::string LongMonthName(int month) const override;

    /// The short date form in use, as written (four-digit year), in
    /// QLocale::toString notation.
    QString DateFormat() const { return m_dateFormat; }
    /// The long time form in use, without the time zone.
    QString TimeFormat() const { return m_longTimeFormat; }

private:
    std::optional<DateTimeValue> ParseDateOnly(const QString &text) const;
    std::optional<DateTimeValue> ParseTimeOnly(const QString &text) const;

    QLocale m_locale;
    QString m_dateFormat;        // four-digit year
    QString m_twoDigitYearFormat; // empty when the locale's form has four digits already
    QString m_longTimeFormat;
    QString m_shortTimeFormat;
};

} // namespace tessera
