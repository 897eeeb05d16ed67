/*
 * Renders QVariant values as UTF-8 text appended to a std::string, and appends text as a CSV
 * field. AppendValueText picks a form by the variant's type: integers and floating-point values
 * through std::to_chars, dates and times in fixed formats, and anything else through
 * QVariant::toString. Byte arrays are written as text when they are valid UTF-8 without NUL bytes,
 * and as hex after \x otherwise. A null variant appends nothing, so it reads the same as an empty
 * string.
 */
#include <tessera/valuetext.h>

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>

#include <charconv>
#include <cmath>

namespace tessera {

namespace {

// Copies character by character while the text is ASCII. At the first character of 0x80 or above,
// it converts the rest in one go, so toUtf8 handles surrogate pairs.
void AppendUtf8(std::string &out, const QString &text)
{
    // Most values are ASCII: copy them without a temporary.
    const qsizetype size = text.size();
    const QChar *data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i].unicode() >= 0x80) {
            const QByteArray utf8 = QStringView(data + i, size - i).toUtf8();
            out.append(utf8.constData(), std::size_t(utf8.size()));
            return;
        }
        out += char(data[i].unicode());
    }
}

void AppendTime(std::string &out, const QTime &time)
{
    // Milliseconds appear only when non-zero, e.g. 09:05:07 or 09:05:07.250.
    AppendUtf8(out, time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz")
                                              : QStringLiteral("HH:mm:ss")));
}

void AppendDouble(std::string &out, double value)
{
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Fixed notation from 1e-6 up to 1e16, and for zero, keeps everyday numbers free of exponents;
    // outside that range general form keeps a value such as 1e20 short.
    const auto form = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e16)
        ? std::chars_format::fixed
        : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, form);
    out.append(buffer, result.ptr);
}

} // namespace

void AppendValueText(std::string &out, const QVariant &value)
{
    if (value.isNull())
        return;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        AppendUtf8(out, value.toString());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: {
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.toLongLong()).ptr);
        break;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.toULongLong()).ptr);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        AppendDouble(out, value.toDouble());
        break;
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QMetaType::QDate:
        AppendUtf8(out, value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        break;
    case QMetaType::QTime:
        AppendTime(out, value.toTime());
        break;
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        AppendUtf8(out, dateTime.date().toString(QStringLiteral("yyyy-MM-dd")));
        out += ' ';
        AppendTime(out, dateTime.time());
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A stateless decoder checks the whole array in one call; the decoded text is thrown away
        // and only the error flag is used.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)utf8.decode(bytes);
        if (!utf8.hasError() && !bytes.contains('\0')) {
            out.append(bytes.constData(), std::size_t(bytes.size()));
        } else {
            out += "\\x";
            const QByteArray hex = bytes.toHex();
            out.append(hex.constData(), std::size_t(hex.size()));
        }
        break;
    }
    default:
        AppendUtf8(out, value.toString());
    }
}

void AppendCsvField(std::string &out, std::string_view text)
{
    // A field is quoted only when it holds a comma, a quote, CR or LF. Inside the quotes each
    // quote is doubled, e.g. a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace tessera
