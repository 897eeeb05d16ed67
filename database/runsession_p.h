#pragma once

#include <tessera/databaselocation.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <chrono>
#include <memory>

namespace tessera {

struct SqliteWatch;

// What one kept connection knows about the statements run on it, so that
// each run leaves the session as it found it:
// - PostgreSQL and MariaDB run each statement in a read-only transaction of
//   its own that ends with a rollback (which also takes back settings a
//   statement changed with set_config), after which session locks are
//   released (advisory locks, GET_LOCK);
// - the time limit is armed per run: statement_timeout for the
//   transaction, MariaDB's max_statement_time, and for SQLite a progress
//   handler that counts only the time the engine itself works, so that a
//   grid fetching as the user scrolls is not stopped for the user's pauses.
//
// The rollback cannot come before the rows are read. Qt's PostgreSQL driver
// streams a forward-only result: such a run ends when its query has read
// the last row, is finished or destroyed (StreamedQuery), or at the latest
// when the owner calls End before anything else uses the connection.
// Buffered results end at once.
class RunSession : public std::enable_shared_from_this<RunSession>
{
public:
    RunSession(QString qtConnectionName, DatabaseEngine engine);
    ~RunSession();
    RunSession(const RunSession &) = delete;
    RunSession &operator=(const RunSession &) = delete;

    // Ends the previous run, then starts a new one with the time limit
    // (zero: none). Throws tessera::Exception with the engine's message.
    void Begin(std::chrono::milliseconds limit);
    // Whether a result read forward-only streams from the server, keeping
    // the run open while it is read.
    bool Streams(bool forwardOnly) const;
    // Rolls the run back and releases session locks; nothing when no run is
    // open. Throws tessera::Exception with the engine's message.
    void End();
    // The query of a streamed run, which ends the run once its rows are read
    // (or it is finished or gone), unless another run has begun meanwhile.
    QSqlQuery StreamedQuery(QSqlQuery query);

    // Whether the error is the engine stopping the last run at its time limit.
    bool StoppedByTimeLimit(const QSqlError &error) const;
    // Whether the error is the engine stopping the last run on a cancel
    // request (RunCanceller).
    bool StoppedByCancel(const QSqlError &error) const;
    // The text to show for an error of the last run: the time limit's
    // message, StoppedText, the engine's message, or LostText when the
    // engine gave none (a connection that is gone).
    QString ErrorText(const QSqlError &error) const;

private:
    QString m_qtName;
    DatabaseEngine m_engine;
    bool m_open = false;
    quint64 m_run = 0; // Counts the runs begun, so that a late end finds its own.
    std::chrono::milliseconds m_limit { 0 }; // Of the last run.
    // MariaDB's max_statement_time as last set; negative: never set.
    std::chrono::milliseconds m_sessionLimit { -1 };
    std::unique_ptr<SqliteWatch> m_watch; // SQLite only
};

// The message for a statement stopped at its time limit.
QString TimeLimitText(std::chrono::milliseconds limit);
// The message for a statement stopped on request.
QString StoppedText();
// The message for a failure the engine gave no text for.
QString LostText();

} // namespace tessera
