#include <tessera/databaseconnections.h>

#include "databaseschema_p.h"
#include "enginehandles_p.h"
#include "runsession_p.h"
#include "serverreaders_p.h"

#include <tessera/exceptions.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <tessera/sqlidentifier.h>
#include <tessera/statementcheck.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace tessera {

namespace {

// The rows a PostgreSQL cursor hands over at first for Run, and at most
// later: few for the first rows of a long result, more for its speed.
constexpr int FirstBlock = 256;
constexpr int LargestBlock = 8192;

struct DriverName
{
    const char *Driver;
    const char *Package;
};

DriverName DriverFor(DatabaseEngine engine)
{
    switch (engine) {
    case DatabaseEngine::SQLite:
        return { "QSQLITE", "libqt6sql6-sqlite" };
    case DatabaseEngine::PostgreSQL:
        return { "QPSQL", "libqt6sql6-psql" };
    case DatabaseEngine::MariaDB:
        return { "QMYSQL", "libqt6sql6-mysql" };
    }
    return { "", "" };
}

[[noreturn]] void Fail(const QString &message)
{
    throw Exception(message.toStdString());
}

// Sets the connection up; returns an empty text or the reason it failed.
QString Configure(QSqlDatabase &db, const DatabaseLocation &location, AccessMode mode,
                  const QString &password)
{
    switch (location.Engine) {
    case DatabaseEngine::SQLite:
        if (mode == AccessMode::ReadOnly && !QFileInfo(location.Path).isFile())
            return QStringLiteral("the file does not exist");
        db.setDatabaseName(location.Path);
        if (mode == AccessMode::ReadOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        break;
    case DatabaseEngine::PostgreSQL:
    case DatabaseEngine::MariaDB:
        if (location.Engine == DatabaseEngine::MariaDB && location.Host.startsWith(QLatin1Char('/'))) {
            // The MariaDB client wants the socket file; a folder means the
            // server's usual socket name in it.
            QString socket = location.Host;
            if (QFileInfo(socket).isDir())
                socket += QLatin1String("/mysqld.sock");
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        } else if (!location.Host.isEmpty()) {
            db.setHostName(location.Host);
        }
        if (location.Port > 0)
            db.setPort(location.Port);
        db.setUserName(location.User);
        db.setDatabaseName(location.DatabaseName);
        if (!password.isEmpty())
            db.setPassword(password);
        else if (location.Engine == DatabaseEngine::MariaDB)
            db.setPassword(MariaDbOptionFilePassword(QDir::homePath() + QLatin1String("/.my.cnf")));
        break;
    }
    const bool opened = db.open();
    // The password is not kept once the connection exists, nor after a failure.
    db.setPassword(QString());
    if (!opened)
        return db.lastError().text().trimmed();
    try {
        ApplySessionSettings(db, location.Engine, mode);
    } catch (const Exception &error) {
        return QString::fromStdString(error.Message());
    }
    return {};
}

// libpq: "fe_sendauth: no password supplied", "password authentication
// failed"; MariaDB: "Access denied for user".
bool IsLoginRefused(const QString &message)
{
    return message.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("Access denied"), Qt::CaseInsensitive);
}

// The value of an option file line as the MariaDB client programs read it:
// up to a "#" outside quotes, blanks around it and the quotes around it
// taken off, escapes read.
QString OptionFileValue(QString value)
{
    // A backslash keeps the quote after it inside the quotes.
    QChar quote;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (!quote.isNull() && c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            if (quote.isNull())
                quote = c;
            else if (quote == c)
                quote = QChar();
        } else if (quote.isNull() && c == QLatin1Char('#')) {
            value.truncate(i);
            break;
        }
    }
    value = value.trimmed();
    if (value.size() >= 2
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        // \n \t \r \b \s (a blank), and a quote or backslash as itself;
        // any other backslash stays.
        const QChar escaped = value[++i];
        const qsizetype known = QStringView(u"ntrbs\"'\\").indexOf(escaped);
        if (known < 0)
            text += QLatin1Char('\\');
        text += known < 0 ? escaped : QStringView(u"\n\t\r\b \"'\\")[known];
    }
    return text;
}

} // namespace

QString MariaDbOptionFilePassword(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString password;
    bool clientSection = false;
    for (const QString &raw : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))
            || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const QString section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
            clientSection = section == QLatin1String("client")
                || section == QLatin1String("client-server")
                || section == QLatin1String("client-mariadb")
                || section == QLatin1String("mariadb-client");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!clientSection || equals < 0
            || line.left(equals).trimmed() != QLatin1String("password"))
            continue;
        password = OptionFileValue(line.mid(equals + 1));
    }
    return password;
}

QVariant BoundValueVariant(const BoundValue &value, DatabaseEngine engine)
{
    switch (value.Type) {
    case BoundValueType::Integer:
        return QVariant(qlonglong(value.Integer));
    case BoundValueType::Real:
        // A double would round what was typed; the other engines' dialects
        // cast the text to an exact type.
        if (engine == DatabaseEngine::SQLite)
            return QVariant(value.Real);
        break;
    case BoundValueType::Text:
    case BoundValueType::Date:
    case BoundValueType::Time:
    case BoundValueType::DateTime:
        break;
    }
    QString text = QString::fromUtf8(value.Text.data(), qsizetype(value.Text.size()));
    if (value.Text.starts_with("\xEF\xBB\xBF")) {
        // Qt's UTF-8 decoder may drop a byte order mark at the start, and
        // SQLite drops one from a UTF-16 text bound to a statement, which
        // is how Qt binds a text: a U+FEFF that is part of the value must
        // survive both.
        if (!text.startsWith(QChar(0xFEFF)))
            text.prepend(QChar(0xFEFF));
        if (engine == DatabaseEngine::SQLite)
            text.prepend(QChar(0xFEFF));
    }
    return QVariant(text);
}

std::shared_ptr<const SqlDialect> DialectForEngine(DatabaseEngine engine)
{
    switch (engine) {
    case DatabaseEngine::MariaDB:
        return SqlDialect::MySql();
    case DatabaseEngine::PostgreSQL:
        return SqlDialect::PostgreSql();
    case DatabaseEngine::SQLite:
        break;
    }
    return SqlDialect::Standard();
}

QSqlDatabase OpenDatabase(const DatabaseLocation &location, const QString &connectionName,
                          AccessMode mode, const QString &password)
{
    const DriverName driver = DriverFor(location.Engine);
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(driver.Driver)))
        Fail(QStringLiteral("Cannot open database %1: the Qt SQL driver %2 is not installed "
                            "(Debian package %3)")
                 .arg(DescribeLocation(location), QLatin1String(driver.Driver),
                      QLatin1String(driver.Package)));
    if (QSqlDatabase::contains(connectionName))
        Fail(QStringLiteral("The database connection name %1 is already in use")
                 .arg(connectionName));
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driver.Driver), connectionName);
        failure = Configure(db, location, mode, password);
        if (failure.isEmpty())
            return db;
        db.close();
    }
    // Only once no handle to it is left.
    QSqlDatabase::removeDatabase(connectionName);
    Fail(QStringLiteral("Cannot open database %1: %2").arg(DescribeLocation(location), failure));
}

DatabaseConnections::DatabaseConnections()
{
    // Qt's connection names are process-wide; each object keeps its own.
    static std::atomic<int> counter = 0;
    m_prefix = QStringLiteral("tessera-%1:").arg(++counter);
}

DatabaseConnections::~DatabaseConnections()
{
    while (!m_names.empty())
        Close(m_names.begin()->first);
}

void DatabaseConnections::SetPasswordProvider(PasswordProvider provider)
{
    m_passwordProvider = std::move(provider);
}

void DatabaseConnections::SetStatementTimeLimit(std::chrono::milliseconds limit)
{
    m_timeLimit = std::max(limit, std::chrono::milliseconds(0));
}

std::chrono::milliseconds DatabaseConnections::StatementTimeLimit() const
{
    return m_timeLimit;
}

QString DatabaseConnections::TimeLimitMessage(std::chrono::milliseconds limit)
{
    return TimeLimitText(limit);
}

QString DatabaseConnections::StoppedMessage()
{
    return StoppedText();
}

QString DatabaseConnections::RunErrorText(const QString &name, const QSqlError &error)
{
    const auto named = m_names.find(name);
    if (named == m_names.end()) {
        const QString text = error.text().trimmed();
        return text.isEmpty() ? LostText() : text;
    }
    Connection &connection = m_connections.at(named->second);
    // Found while reading a result: mended before the next statement.
    if (error.isValid())
        NoteFailure(connection);
    return connection.Session->ErrorText(error);
}

std::shared_ptr<RunCanceller> DatabaseConnections::Canceller(const QString &name)
{
    return Open(name).Canceller;
}

bool DatabaseConnections::IsBroken(const QString &name) const
{
    const auto named = m_names.find(name);
    return named != m_names.end() && m_connections.at(named->second).Broken;
}

void DatabaseConnections::NoteFailure(Connection &connection)
{
    if (!connection.Broken)
        connection.Broken
            = IsConnectionBroken(QSqlDatabase::database(connection.QtName, false), connection.Engine);
}

void DatabaseConnections::Close(const QString &name)
{
    const auto found = m_names.find(name);
    if (found == m_names.end())
        return;
    const QString qtName = found->second;
    std::erase_if(m_names, [&qtName](const auto &entry) { return entry.second == qtName; });
    if (const auto found = m_connections.find(qtName); found != m_connections.end()) {
        // The session goes first: a result still being read is stopped on
        // the server through the canceller, not read to its end.
        const std::shared_ptr<RunCanceller> canceller = found->second.Canceller;
        m_connections.erase(found);
        canceller->Detach();
    }
    QSqlDatabase::database(qtName, false).close();
    QSqlDatabase::removeDatabase(qtName);
}

void DatabaseConnections::OpenAs(const QString &name, const DatabaseLocation &location,
                                 const QString &qtName)
{
    try {
        OpenDatabase(location, qtName, AccessMode::ReadOnly);
    } catch (const Exception &error) {
        if (!m_passwordProvider || location.Engine == DatabaseEngine::SQLite
            || !IsLoginRefused(QString::fromStdString(error.Message())))
            throw;
        const QString password
            = m_passwordProvider(name, location, QString::fromStdString(error.Message()));
        if (password.isEmpty())
            throw;
        OpenDatabase(location, qtName, AccessMode::ReadOnly, password);
    }
}

void DatabaseConnections::Reopen(const QString &name, Connection &connection)
{
    // The old session's handles go first: the Qt name is used again.
    connection.Canceller->Detach();
    connection.Session.reset();
    QSqlDatabase::database(connection.QtName, false).close();
    QSqlDatabase::removeDatabase(connection.QtName);
    connection.Broken = false;
    // A failure leaves the connection closed and forgotten, so that the
    // next use tries again; the canceller stays with whoever holds it.
    try {
        OpenAs(name, connection.Location, connection.QtName);
    } catch (const Exception &) {
        const QString qtName = connection.QtName;
        std::erase_if(m_names, [&qtName](const auto &entry) { return entry.second == qtName; });
        m_connections.erase(qtName);
        throw;
    }
    connection.Session = std::make_shared<RunSession>(connection.QtName, connection.Engine);
    connection.Canceller->Attach(QSqlDatabase::database(connection.QtName, false),
                                 connection.Engine);
}

DatabaseConnections::Connection &DatabaseConnections::Ready(const QString &name,
                                                           Connection &connection)
{
    if (connection.Broken) {
        Reopen(name, connection);
        return connection;
    }
    try {
        connection.Session->End();
    } catch (const Exception &) {
        NoteFailure(connection);
        if (!connection.Broken)
            throw;
        Reopen(name, connection);
    }
    return connection;
}

DatabaseConnections::Connection &DatabaseConnections::Open(const QString &name)
{
    if (const auto named = m_names.find(name); named != m_names.end())
        return Ready(name, m_connections.at(named->second));
    const DatabaseLocation location = ResolveDatabaseName(name);
    // Another spelling of a database already open shares its connection.
    for (auto &[qtName, connection] : m_connections) {
        if (connection.Location == location) {
            m_names.emplace(name, qtName);
            return Ready(name, connection);
        }
    }
    const QString qtName = m_prefix + QString::number(m_opened + 1);
    OpenAs(name, location, qtName);
    ++m_opened;
    m_names.emplace(name, qtName);
    auto canceller = std::shared_ptr<RunCanceller>(new RunCanceller());
    canceller->Attach(QSqlDatabase::database(qtName, false), location.Engine);
    return m_connections
        .emplace(qtName,
                 Connection { qtName, location.Engine, location,
                              std::make_shared<RunSession>(qtName, location.Engine),
                              std::move(canceller) })
        .first->second;
}

QSqlDatabase DatabaseConnections::Database(const QString &name)
{
    return QSqlDatabase::database(Open(name).QtName, false);
}

DatabaseEngine DatabaseConnections::Engine(const QString &name)
{
    return Open(name).Engine;
}

std::shared_ptr<const SqlDialect> DatabaseConnections::Dialect(const QString &name)
{
    return DialectForEngine(Engine(name));
}

QStringList DatabaseConnections::Tables(const QString &name)
{
    Connection &connection = Open(name);
    return Guarded(connection, [&] { return ReadTables(QSqlDatabase::database(connection.QtName, false), connection.Engine); });
}

QString DatabaseConnections::FindTable(const QString &name, const QString &table)
{
    const QStringList tables = Tables(name);
    if (tables.contains(table))
        return table;
    // A structure made from the database names a table as statements write it.
    const QString unquoted = NameFromSqlIdentifier(table);
    if (unquoted != table && tables.contains(unquoted))
        return unquoted;
    QStringList matches;
    for (const QString &candidate : tables) {
        if (candidate.compare(table, Qt::CaseInsensitive) == 0)
            matches << candidate;
    }
    if (matches.size() == 1)
        return matches.first();
    if (matches.isEmpty())
        Fail(QStringLiteral("Table %1 not found in database %2").arg(table, name));
    Fail(QStringLiteral("Table %1 is ambiguous in database %2: %3")
             .arg(table, name, matches.join(QLatin1String(", "))));
}

std::vector<ColumnDescription> DatabaseConnections::Columns(const QString &name,
                                                           const QString &table)
{
    const QString spelled = FindTable(name, table);
    Connection &connection = Open(name);
    return Guarded(connection, [&] { return ReadColumns(QSqlDatabase::database(connection.QtName, false), connection.Engine,
                       spelled); });
}

std::vector<ForeignKey> DatabaseConnections::ForeignKeys(const QString &name, const QString &table)
{
    const QString spelled = FindTable(name, table);
    Connection &connection = Open(name);
    return Guarded(connection, [&] { return ReadForeignKeys(QSqlDatabase::database(connection.QtName, false), connection.Engine,
                           spelled); });
}

std::vector<TableDescription> DatabaseConnections::Describe(const QString &name)
{
    Connection &connection = Open(name);
    return Guarded(connection, [&] { return ReadDescriptions(QSqlDatabase::database(connection.QtName, false), connection.Engine); });
}

QSqlQuery DatabaseConnections::Execute(const QString &name, const QString &statement,
                                       const std::vector<BoundValue> &values, int blockRows)
{
    Connection *connection = &Open(name);
    const QString checked = CheckSingleSelect(statement, connection->Engine);
    // Forward-only results on the servers are read from the server as they
    // are read, below Qt's drivers (which hold a MariaDB result whole and
    // cannot bind values to a PostgreSQL cursor); the readers keep the time
    // limit themselves, so that the pauses between rows do not count.
    const bool forwardOnly = blockRows != 0;
    const bool reader = forwardOnly && connection->Engine != DatabaseEngine::SQLite;
    // A break found while the run is set up, before the statement was sent,
    // is mended at once: the statement itself has not failed.
    for (bool retried = false;; retried = true) {
        try {
            // Also whatever was done on the handle outside a run is set right.
            ApplySessionSettings(QSqlDatabase::database(connection->QtName, false),
                                 connection->Engine, AccessMode::ReadOnly);
            connection->Session->Begin(m_timeLimit, reader);
            break;
        } catch (const Exception &error) {
            NoteFailure(*connection);
            if (!connection->Broken || retried) {
                if (error.Message().empty())
                    Fail(LostText());
                throw;
            }
            Reopen(name, *connection);
        }
    }
    RunSession &session = *connection->Session;
    const QSqlDatabase db = QSqlDatabase::database(connection->QtName, false);
    QSqlQuery query;
    const auto fail = [&] {
        const QString message = session.ErrorText(query.lastError());
        NoteFailure(*connection);
        // Freed after the rollback: a failed transaction frees nothing.
        query.finish();
        try {
            if (!connection->Broken)
                session.End();
        } catch (const Exception &) {
            // The statement's own message says more than a failed rollback
            // on a connection that is likely broken.
        }
        query = QSqlQuery();
        Fail(message);
    };
    if (reader) {
        if (connection->Engine == DatabaseEngine::PostgreSQL)
            query = QSqlQuery(StartPostgresCursor(db, connection->Session, checked, values,
                                                  std::abs(blockRows),
                                                  blockRows < 0 ? LargestBlock : std::abs(blockRows)));
        else
            query = QSqlQuery(StartMariaDbStream(db, connection->Session, connection->Canceller,
                                                 checked, values));
        if (!query.isActive())
            fail();
        return query;
    }
    query = QSqlQuery(db);
    query.setForwardOnly(forwardOnly);
    // Prepared even without values, so that every statement takes one path.
    if (!query.prepare(checked))
        fail();
    for (const BoundValue &value : values)
        query.addBindValue(BoundValueVariant(value, connection->Engine));
    if (!query.exec())
        fail();
    // A buffered result holds its rows already: the run ends now. (SQLite
    // has no run to end.)
    session.End();
    return query;
}

QSqlQuery DatabaseConnections::Run(const QString &name, const QString &statement,
                                   const std::vector<BoundValue> &values)
{
    return Execute(name, statement, values, -FirstBlock);
}

QSqlQuery DatabaseConnections::RunInBlocks(const QString &name, const QString &statement,
                                           const std::vector<BoundValue> &values, int blockRows)
{
    return Execute(name, statement, values, std::max(blockRows, 1));
}

QString DatabaseConnections::BuildStatement(const QString &name, QueryModel &query)
{
    query.QResult().SetDialect(Dialect(name));
    query.BuildQuery(ValueForm::Placeholders);
    QStringList lines;
    for (const std::string &line : query.QResult().GetSQL())
        lines.append(QString::fromStdString(line));
    return lines.join(QLatin1Char('\n'));
}

QSqlQuery DatabaseConnections::Run(const QString &name, QueryModel &query)
{
    const QString statement = BuildStatement(name, query);
    return Run(name, statement, query.QResult().Parameters);
}

QSqlQuery DatabaseConnections::RunScrollable(const QString &name, const QString &statement,
                                             const std::vector<BoundValue> &values)
{
    return Execute(name, statement, values, 0);
}

} // namespace tessera
