#pragma once

#include "runsession_p.h"

#include <tessera/boundvalue.h>

#include <QSqlDatabase>
#include <QSqlResult>

#include <memory>
#include <vector>

namespace tessera {

class RunCanceller;

// Results that read a statement's rows from the server as they are read,
// below Qt SQL, whose drivers hold a whole result (MariaDB) or cannot run
// a cursor with bound values (PostgreSQL). Both hand out the values in the
// types Qt's drivers give them, and keep the run's time limit themselves,
// counting only the time spent waiting for the engine, not the caller's
// pauses between rows.
//
// Made on a session whose run has begun (RunSession::Begin, watched for
// MariaDB) and owned by the QSqlQuery they are given to. A start that fails
// leaves the result inactive with the engine's error as its lastError().
// The run ends when the last row was read, or the query is finished or
// destroyed; a run ended by the session first (another statement) reads
// nothing more.

// PostgreSQL: a NO SCROLL cursor of the run's read-only transaction, the
// values bound to it, read FETCH by FETCH: the first of firstRows rows,
// each next one twice as many up to maxRows. The time limit
// (statement_timeout) is set before each FETCH to what is left of it.
QSqlResult *StartPostgresCursor(const QSqlDatabase &db, std::shared_ptr<RunSession> session,
                                const QString &statement, const std::vector<BoundValue> &values,
                                int firstRows, int maxRows);

// MariaDB: a prepared statement whose rows the server sends as they are
// read (no cursor, no result stored on the client). The server waits for
// the reader between rows; a result let go before its end is stopped on the
// server (KILL QUERY through the canceller) rather than read to its end.
// The time limit is kept by a watch that stops the statement the same way.
QSqlResult *StartMariaDbStream(const QSqlDatabase &db, std::shared_ptr<RunSession> session,
                               std::shared_ptr<RunCanceller> canceller, const QString &statement,
                               const std::vector<BoundValue> &values);

// The statement with its "?" placeholders numbered $1, $2, ... as
// PostgreSQL's protocol wants them; a "?" in a literal, a quoted name or a
// comment stays.
QString NumberedPlaceholders(const QString &statement);

} // namespace tessera
