#include "runsession_p.h"

#include "databaseschema_p.h"
#include "enginehandles_p.h"

#include <tessera/exceptions.h>

#include <QSqlDatabase>

#include <sqlite3.h>

#include <utility>

namespace tessera {

using Clock = std::chrono::steady_clock;

// The engine's own working time of the current SQLite run. The progress
// handler is called between virtual machine instructions while a step
// works; a row handed out, or the statement's end, means the engine waits
// for the caller, and that wait does not count.
struct SqliteWatch
{
    std::chrono::milliseconds Limit { 0 };
    Clock::duration Used {};
    Clock::time_point Last {};
    bool Working = false;
    bool Expired = false;

    void Pause()
    {
        if (Working)
            Used += Clock::now() - Last;
        Working = false;
    }
};

namespace {

// How many virtual machine instructions pass between two looks at the clock.
constexpr int ProgressInterval = 1000;

int SqliteProgress(void *data)
{
    SqliteWatch &watch = *static_cast<SqliteWatch *>(data);
    const Clock::time_point now = Clock::now();
    if (watch.Working)
        watch.Used += now - watch.Last;
    watch.Working = true;
    watch.Last = now;
    if (watch.Used < watch.Limit)
        return 0;
    watch.Expired = true;
    return 1;
}

int SqliteTrace(unsigned type, void *data, void *, void *)
{
    SqliteWatch &watch = *static_cast<SqliteWatch *>(data);
    if (type == SQLITE_TRACE_STMT) {
        watch.Working = true;
        watch.Last = Clock::now();
    } else {
        watch.Pause();
    }
    return 0;
}

void Exec(const QString &qtName, const QString &statement)
{
    ExecOrThrow(QSqlDatabase::database(qtName, false), statement);
}

QString Seconds(std::chrono::milliseconds limit)
{
    // "0.5", "2", never an exponent for the limits people set.
    return QString::number(double(limit.count()) / 1000.0, 'g', 12);
}

} // namespace

QString TimeLimitText(std::chrono::milliseconds limit)
{
    return QStringLiteral("The time limit of %1 %2 was reached: the statement was stopped")
        .arg(Seconds(limit),
             limit == std::chrono::seconds(1) ? QStringLiteral("second") : QStringLiteral("seconds"));
}

QString StoppedText()
{
    return QStringLiteral("The statement was stopped");
}

QString LostText()
{
    return QStringLiteral("The connection to the database was lost");
}

RunSession::RunSession(QString qtConnectionName, DatabaseEngine engine)
    : m_qtName(std::move(qtConnectionName))
    , m_engine(engine)
{
    if (engine == DatabaseEngine::SQLite)
        m_watch = std::make_unique<SqliteWatch>();
}

RunSession::~RunSession()
{
    // The connection goes (closed, or opened anew): the reader must not
    // touch it again.
    if (RunReader *reader = std::exchange(m_reader, nullptr))
        reader->Abandon();
    // The hooks point at the watch; the connection may outlive this object.
    if (m_watch && QSqlDatabase::contains(m_qtName)) {
        if (sqlite3 *handle = SqliteHandle(QSqlDatabase::database(m_qtName, false))) {
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        }
    }
}

void RunSession::Begin(std::chrono::milliseconds limit, bool watched)
{
    End();
    m_limit = limit;
    switch (m_engine) {
    case DatabaseEngine::SQLite: {
        // The file is open read-only: a statement has no session state to
        // leave behind, and needs no transaction of its own.
        *m_watch = SqliteWatch();
        m_watch->Limit = limit;
        sqlite3 *handle = SqliteHandle(QSqlDatabase::database(m_qtName, false));
        if (!handle)
            break;
        if (limit.count() > 0) {
            sqlite3_progress_handler(handle, ProgressInterval, SqliteProgress, m_watch.get());
            sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE,
                             SqliteTrace, m_watch.get());
        } else {
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        }
        break;
    }
    case DatabaseEngine::PostgreSQL:
        Exec(m_qtName, QStringLiteral("BEGIN READ ONLY"));
        m_open = true;
        if (limit.count() > 0)
            Exec(m_qtName, QStringLiteral("SET LOCAL statement_timeout = %1").arg(limit.count()));
        break;
    case DatabaseEngine::MariaDB: {
        // A statement cannot change these session variables, so they are
        // set only when they change. The server's limit counts the time it
        // waits for the reader of a result sent as it is read too.
        const std::chrono::milliseconds sessionLimit = watched ? std::chrono::milliseconds(0) : limit;
        if (sessionLimit != m_sessionLimit) {
            if (sessionLimit.count() > 0)
                Exec(m_qtName, QStringLiteral("SET SESSION max_statement_time = %1").arg(Seconds(sessionLimit)));
            else if (m_sessionLimit.count() > 0)
                Exec(m_qtName, QStringLiteral("SET SESSION max_statement_time = DEFAULT"));
            m_sessionLimit = sessionLimit;
        }
        // A grid's user may pause for as long as they like between two
        // blocks; by default the server drops the connection after a minute
        // of waiting to send (the longest it takes is a year).
        if (watched && !m_patientWrites) {
            Exec(m_qtName, QStringLiteral("SET SESSION net_write_timeout = 31536000"));
            m_patientWrites = true;
        }
        Exec(m_qtName, QStringLiteral("START TRANSACTION READ ONLY"));
        m_open = true;
        break;
    }
    }
}

void RunSession::Release(RunReader *reader)
{
    if (reader != m_reader)
        return;
    m_reader = nullptr;
    try {
        End();
    } catch (const Exception &) {
        // Reported by the next use of the connection, which is broken.
    }
}

void RunSession::End()
{
    if (RunReader *reader = std::exchange(m_reader, nullptr))
        reader->Abandon();
    if (!m_open)
        return;
    m_open = false;
    Exec(m_qtName, QStringLiteral("ROLLBACK"));
    if (m_engine == DatabaseEngine::PostgreSQL)
        Exec(m_qtName, QStringLiteral("SELECT pg_advisory_unlock_all()"));
    else
        Exec(m_qtName, QStringLiteral("DO RELEASE_ALL_LOCKS()"));
}

bool RunSession::StoppedByTimeLimit(const QSqlError &error) const
{
    if (!error.isValid())
        return false;
    switch (m_engine) {
    case DatabaseEngine::SQLite:
        return m_watch->Expired;
    case DatabaseEngine::PostgreSQL:
        // query_canceled is also a cancel request; only the timeout says so.
        return error.nativeErrorCode() == QLatin1String("57014")
            && error.databaseText().contains(QLatin1String("statement timeout"));
    case DatabaseEngine::MariaDB:
        return error.nativeErrorCode() == QLatin1String("1969");
    }
    return false;
}

bool RunSession::StoppedByCancel(const QSqlError &error) const
{
    if (!error.isValid() || StoppedByTimeLimit(error))
        return false;
    switch (m_engine) {
    case DatabaseEngine::SQLite:
        return error.nativeErrorCode() == QString::number(SQLITE_INTERRUPT);
    case DatabaseEngine::PostgreSQL:
        return error.nativeErrorCode() == QLatin1String("57014");
    case DatabaseEngine::MariaDB:
        // ER_QUERY_INTERRUPTED
        return error.nativeErrorCode() == QLatin1String("1317");
    }
    return false;
}

QString RunSession::ErrorText(const QSqlError &error) const
{
    if (StoppedByTimeLimit(error))
        return TimeLimitText(m_limit);
    if (StoppedByCancel(error))
        return StoppedText();
    const QString text = error.text().trimmed();
    return text.isEmpty() ? LostText() : text;
}

} // namespace tessera
