/*
 * Parses and formats dates and times with one QLocale, using its short date form and its long and
 * short time forms. The constructor works out every format once: a two-digit-year date form is
 * widened to four digits and kept as a fallback, and the time zone is stripped from the time
 * forms. Each parser first collapses blanks. ParseDateTime tries the whole text as a date, then
 * splits it at each blank into a date and a time. Formatting always writes the four-digit date
 * form and the long time form, joined by one blank.
 */
#include <tessera/qtlocaleservices.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace tessera {

namespace {

// Qt's long time forms end in the time zone ("t"), which values never carry.
QString WithoutTimeZone(QString format)
{
    // Removes a whole-word run of "t" with the blanks around it, leaving one blank that trimmed()
    // then drops at either end, e.g. "HH:mm:ss t" becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

// "yy" standing alone (not part of "yyyy").
bool HasTwoDigitYear(const QString &format)
{
    // Any "yyyy" also contains "yy", so the second test is what rules out four-digit forms:
    // "dd/MM/yy" gives true, "dd/MM/yyyy" gives false.
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

// Blank runs become one blank, so "1/2/95   10:00" reads like "1/2/95 10:00".
QString Normalised(std::string_view text)
{
    // simplified() also trims both ends and turns tabs and newlines into single blanks.
    return QString::fromUtf8(text.data(), qsizetype(text.size())).simplified();
}

std::string ToStd(const QString &text)
{
    return text.toStdString();
}

// Fields of an invalid part are not written, so ParseTimeOnly's empty QDate() sets only the time
// fields, and the date parser's empty QTime() sets only the date fields.
DateTimeValue FromQt(const QDate &date, const QTime &time)
{
    DateTimeValue value;
    if (date.isValid()) {
        value.Year = date.year();
        value.Month = date.month();
        value.Day = date.day();
    }
    if (time.isValid()) {
        value.Hour = time.hour();
        value.Minute = time.minute();
        value.Second = time.second();
    }
    return value;
}

} // namespace

QtLocaleServices::QtLocaleServices(const QLocale &locale)
    : m_locale(locale)
{
    const QString shortDate = m_locale.dateFormat(QLocale::ShortFormat);
    if (HasTwoDigitYear(shortDate)) {
        m_twoDigitYearFormat = shortDate;
        // Every "yy" is replaced, so "M/d/yy" becomes "M/d/yyyy", the form used both for parsing
        // first and for all formatting.
        m_dateFormat = QString(shortDate).replace(QLatin1String("yy"), QLatin1String("yyyy"));
    } else {
        m_dateFormat = shortDate;
    }
    // Both time forms lose the zone so that parsing and formatting agree on text without it.
    m_longTimeFormat = WithoutTimeZone(m_locale.timeFormat(QLocale::LongFormat));
    m_shortTimeFormat = WithoutTimeZone(m_locale.timeFormat(QLocale::ShortFormat));
}

std::optional<DateTimeValue> QtLocaleServices::ParseDateOnly(const QString &text) const
{
    // The four-digit form is tried first; the two-digit form is tried only when the locale's short
    // form had one.
    QDate date = m_locale.toDate(text, m_dateFormat);
    if (!date.isValid() && !m_twoDigitYearFormat.isEmpty()) {
        date = m_locale.toDate(text, m_twoDigitYearFormat);
        // Qt reads "yy" as 19yy; the window keeps recent dates in this century.
        if (date.isValid() && date.year() < 1950)
            date = date.addYears(100);
    }
    if (!date.isValid())
        return std::nullopt;
    return FromQt(date, QTime());
}

std::optional<DateTimeValue> QtLocaleServices::ParseTimeOnly(const QString &text) const
{
    // Long form first, so seconds are read when present; e.g. with "HH:mm:ss" and "HH:mm", "10:00"
    // fails the first and is read by the second.
    for (const QString &format : {m_longTimeFormat, m_shortTimeFormat}) {
        const QTime time = m_locale.toTime(text, format);
        if (time.isValid())
            return FromQt(QDate(), time);
    }
    return std::nullopt;
}

std::optional<DateTimeValue> QtLocaleServices::ParseDate(std::string_view text) const
{
    return ParseDateOnly(Normalised(text));
}

std::optional<DateTimeValue> QtLocaleServices::ParseTime(std::string_view text) const
{
    return ParseTimeOnly(Normalised(text));
}

std::optional<DateTimeValue> QtLocaleServices::ParseDateTime(std::string_view text) const
{
    const QString normalised = Normalised(text);
    // A text that is only a date returns here, with its time fields left unset.
    if (auto date = ParseDateOnly(normalised))
        return date;
    // The date form may hold blanks itself ("yy. M. d."), so every blank is a
    // possible border between date and time.
    for (qsizetype at = normalised.indexOf(QLatin1Char(' ')); at >= 0;
         at = normalised.indexOf(QLatin1Char(' '), at + 1)) {
        // The first blank at which the left part is a date and the rest is a time wins; e.g.
        // "1/2/1995 10:00" splits at index 8 into "1/2/1995" and "10:00".
        const auto date = ParseDateOnly(normalised.left(at));
        if (!date)
            continue;
        const auto time = ParseTimeOnly(normalised.mid(at + 1));
        if (!time)
            continue;
        // The date's fields are kept and only hour, minute and second come from the time.
        DateTimeValue value = *date;
        value.Hour = time->Hour;
        value.Minute = time->Minute;
        value.Second = time->Second;
        return value;
    }
    return std::nullopt;
}

std::string QtLocaleServices::FormatDateTime(const DateTimeValue &value, bool withTime) const
{
    QString text = m_locale.toString(QDate(value.Year, value.Month, value.Day), m_dateFormat);
    // One blank between the parts, the same border ParseDateTime looks for.
    if (withTime)
        text += QLatin1Char(' ')
            + m_locale.toString(QTime(value.Hour, value.Minute, value.Second), m_longTimeFormat);
    return ToStd(text);
}

std::string QtLocaleServices::FormatTime(const DateTimeValue &value) const
{
    return ToStd(m_locale.toString(QTime(value.Hour, value.Minute, value.Second), m_longTimeFormat));
}

std::string QtLocaleServices::LongDate(const DateTimeValue &value) const
{
    // The locale's long date form, not the stored short one.
    return ToStd(m_locale.toString(QDate(value.Year, value.Month, value.Day), QLocale::LongFormat));
}

std::string QtLocaleServices::LongMonthName(int month) const
{
    // QLocale numbers months from 1 to 12.
    return ToStd(m_locale.monthName(month, QLocale::LongFormat));
}

} // namespace tessera
