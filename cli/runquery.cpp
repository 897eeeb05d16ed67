#include "runquery.h"

#include "interruptwatch.h"

#include <tessera/databaseconnections.h>
#include <tessera/exceptions.h>
#include <tessera/structurefromdatabase.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTime>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace tessera {

namespace {

// The core holds every text as UTF-8: files in an 8-bit code page are
// decoded when they are read, and the command line is UTF-8.
QString FromCoreText(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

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
    AppendUtf8(out, time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz")
                                              : QStringLiteral("HH:mm:ss")));
}

void AppendDouble(std::string &out, double value)
{
    char buffer[64];
    // Plain decimals for the usual range, the shortest text that reads back
    // as the same number; exponents only for the very large and small.
    const double magnitude = std::fabs(value);
    const auto form = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e16)
        ? std::chars_format::fixed
        : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, form);
    out.append(buffer, result.ptr);
}

// The plain text of a value: as stored, numbers without grouping, dates and
// times in ISO form, NULL empty.
void AppendValue(std::string &out, const QVariant &value)
{
    if (value.isNull())
        return;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        AppendUtf8(out, value.toString());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: {
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.toLongLong()).ptr);
        break;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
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
        // Qt's MariaDB driver hands over text columns of a binary collation
        // as bytes: text prints as it is stored; other bytes as hexadecimal
        // digits, as PostgreSQL shows them.
        const QByteArray bytes = value.toByteArray();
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

bool IsNumber(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

int ArgumentCount = 1;
char ProgramName[] = "tessera-sql";
char *Arguments[] = { ProgramName, nullptr };

} // namespace

QueryRun::QueryRun(const std::string &database)
    : m_app(QCoreApplication::instance() ? nullptr
                                         : std::make_unique<QCoreApplication>(ArgumentCount,
                                                                              Arguments))
    , m_connections(std::make_unique<DatabaseConnections>())
    , m_database(database)
{
    m_connections->Database(FromCoreText(m_database));
}

QueryRun::~QueryRun() = default;

std::shared_ptr<const SqlDialect> QueryRun::Dialect() const
{
    return m_connections->Dialect(FromCoreText(m_database));
}

void QueryRun::SetTimeLimit(std::chrono::milliseconds limit)
{
    m_connections->SetStatementTimeLimit(limit);
}

StringList QueryRun::StructureText(std::vector<std::string> &notes)
{
    const GeneratedStructure generated
        = StructureFromDatabase(*m_connections, FromCoreText(m_database));
    for (const QString &note : generated.Notes)
        notes.push_back(note.toStdString());
    StringList lines;
    generated.Structure->WriteStruct(lines);
    return lines;
}

int QueryRun::Print(const StringList &statement, const std::vector<BoundValue> &values,
                    const std::vector<std::string> &captions, RunFormat format)
{
    std::string text;
    for (const std::string &line : statement) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    const QString database = FromCoreText(m_database);
    // Ctrl+C stops the statement on the server too, not only this program.
    const std::shared_ptr<RunCanceller> canceller = m_connections->Canceller(database);
    InterruptWatch interrupt([canceller] { canceller->Cancel(); });
    QSqlQuery query;
    try {
        query = m_connections->Run(database, FromCoreText(text), values);
    } catch (const Exception &) {
        if (interrupt.Interrupted())
            return InterruptWatch::ExitCode;
        throw;
    }

    const QSqlRecord record = query.record();
    const int columns = record.count();
    std::vector<std::string> names;
    std::vector<bool> numbers;
    for (int i = 0; i < columns; ++i) {
        std::string name;
        if (std::size_t(i) < captions.size() && !captions[std::size_t(i)].empty())
            AppendUtf8(name, FromCoreText(captions[std::size_t(i)]));
        else
            AppendUtf8(name, record.fieldName(i));
        names.push_back(std::move(name));
        numbers.push_back(IsNumber(record.field(i).metaType()));
    }

    RowPrinter printer(format, stdout);
    printer.Header(names, numbers);
    std::string value;
    // Rows the client holds already (a buffered result) are not printed
    // after Ctrl+C either.
    while (!interrupt.Interrupted() && query.next()) {
        for (int i = 0; i < columns; ++i) {
            value.clear();
            AppendValue(value, query.value(i));
            printer.Value(value);
        }
    }
    const bool written = printer.Finish();
    if (interrupt.Interrupted())
        return InterruptWatch::ExitCode;
    if (query.lastError().isValid()) {
        std::cerr << m_connections->RunErrorText(database, query.lastError()).toStdString() << "\n";
        return 1;
    }
    return written ? 0 : 1;
}

} // namespace tessera
