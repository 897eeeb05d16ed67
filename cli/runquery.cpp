/*
 * Runs a built statement, or reads a database's structure, through Qt SQL and a
 * DatabaseConnections object tied to one database name. Print joins the statement lines, runs them
 * with their bound values while an InterruptWatch turns Ctrl+C into a server-side cancel, and
 * streams rows into a RowPrinter. The header takes captions where given and the driver's column
 * names otherwise; numeric columns are right-aligned. The exit code is 130 after an interrupt, 1
 * after a database or write error, and 0 otherwise.
 */
#include "runquery.h"

#include "interruptwatch.h"

#include <tessera/databaseconnections.h>
#include <tessera/exceptions.h>
#include <tessera/structurefromdatabase.h>
#include <tessera/valuetext.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstdio>
#include <iostream>

namespace tessera {

namespace {

// The core holds every text as UTF-8: files in an 8-bit code page are
// decoded when they are read, and the command line is UTF-8.
QString FromCoreText(const std::string &text)
{
    // The size is passed explicitly, so the text is not cut at an embedded NUL.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// These column types are treated as numbers and right-aligned in table output.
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

// argc and argv for the QCoreApplication live in static storage, because Qt keeps referring to
// them for the application's whole life.
int ArgumentCount = 1;
char ProgramName[] = "tessera-sql";
char *Arguments[] = { ProgramName, nullptr };

} // namespace

// A QCoreApplication is created only when none exists yet; m_app owns it, and otherwise stays
// null.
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
    // Statement lines are joined with LF into one text, with no trailing line end.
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
        // A caption replaces the driver's column name only when it exists for that position and is
        // not empty.
        if (std::size_t(i) < captions.size() && !captions[std::size_t(i)].empty())
            name = captions[std::size_t(i)];
        else
            name = record.fieldName(i).toStdString();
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
            AppendValueText(value, query.value(i));
            printer.Value(value);
        }
    }
    // Rows already handed to the printer are written out even after an interrupt, before the exit
    // code is chosen.
    const bool written = printer.Finish();
    if (interrupt.Interrupted())
        return InterruptWatch::ExitCode;
    // An error left on the query after the rows, such as one raised while fetching, is printed
    // through the connection's error text.
    if (query.lastError().isValid()) {
        std::cerr << m_connections->RunErrorText(database, query.lastError()).toStdString() << "\n";
        return 1;
    }
    return written ? 0 : 1;
}

} // namespace tessera
