#pragma once

#include <tessera/databaselocation.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <chrono>
#include <memory>

namespace tessera {

struct SqliteWatch;

// A result that reads a run's rows from the connection while the run is
// open (a PostgreSQL cursor, a MariaDB result sent as it is read).
class RunReader
{
public:
    // The run ends before the reader is done (another statement comes):
    // the reader gives the connection back and reads nothing more.
    virtual void Abandon() = 0;

protected:
    ~RunReader() = default;
};

// What one kept connection knows about the statements run on it, so that
// each run leaves the session as it found it:
// - PostgreSQL and MariaDB run each statement in a read-only transaction of
//   its own that ends with a rollback (which also takes back settings a
//   statement changed with set_config), after which session locks are
//   released (advisory locks, GET_LOCK);
// - the time limit is armed per run: statement_timeout for the
//   transaction, MariaDB's max_statement_time, and for SQLite a progress
//   handler that counts only the time the engine itself works, so that a
//   grid fetching as the user scrolls is not stopped for the user's pauses;
//   the readers of results read from the server as they are read keep it
//   the same way (serverreaders_p.h).
//
// The rollback cannot come before the rows are read. A result read from
// the server as it is read (a RunReader) ends its run once it has read the
// last row, or is finished or destroyed (Release), or at the latest when
// the owner calls End before anything else uses the connection, which
// abandons the reader first. Buffered results end at once.
class RunSession : public std::enable_shared_from_this<RunSession>
{
public:
    RunSession(QString qtConnectionName, DatabaseEngine engine);
    ~RunSession();
    RunSession(const RunSession &) = delete;
    RunSession &operator=(const RunSession &) = delete;

    // Ends the previous run, then starts a new one with the time limit
    // (zero: none). Throws tessera::Exception with the engine's message.
    // watched: the run's reader keeps the limit itself, counting only the
    // time it waits for the engine, so the server's own limit stays off
    // (MariaDB), and the server may wait for the reader as long as it takes.
    void Begin(std::chrono::milliseconds limit, bool watched = false);
    // The time limit of the last run; zero for none.
    std::chrono::milliseconds Limit() const { return m_limit; }
    // Rolls the run back and releases session locks; nothing when no run is
    // open. Abandons the run's reader first. Throws tessera::Exception with
    // the engine's message.
    void End();
    // The reader of the current run: End abandons it.
    void SetReader(RunReader *reader) { m_reader = reader; }
    // The reader is done with its run, which ends unless another one has
    // begun meanwhile. Throws nothing: a failed rollback is the broken
    // connection's, which the next use finds.
    void Release(RunReader *reader);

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
    RunReader *m_reader = nullptr;
    std::chrono::milliseconds m_limit { 0 }; // Of the last run.
    // MariaDB's max_statement_time as last set; negative: never set.
    std::chrono::milliseconds m_sessionLimit { -1 };
    bool m_patientWrites = false; // MariaDB: net_write_timeout raised
    std::unique_ptr<SqliteWatch> m_watch; // SQLite only
};

// The message for a statement stopped at its time limit.
QString TimeLimitText(std::chrono::milliseconds limit);
// The message for a statement stopped on request.
QString StoppedText();
// The message for a failure the engine gave no text for.
QString LostText();

} // namespace tessera
