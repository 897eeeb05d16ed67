#pragma once

#include <tessera/databaselocation.h>

#include <QSqlDatabase>

struct sqlite3;
struct pg_conn;
struct st_mysql;

namespace tessera {

// The engines' own handles behind Qt's drivers (the same client libraries
// the drivers load), for what Qt SQL does not offer: cancelling, the
// connection's state. Null when the driver is not the expected one or the
// connection is closed.
sqlite3 *SqliteHandle(const QSqlDatabase &db);
pg_conn *PostgresHandle(const QSqlDatabase &db);
st_mysql *MariaDbHandle(const QSqlDatabase &db);

// Whether the connection is gone: the server closed it, restarted or cannot
// be reached. PostgreSQL knows from its last exchange; MariaDB asks the
// server (one round trip), so call it after a failure only.
bool IsConnectionBroken(const QSqlDatabase &db, DatabaseEngine engine);

} // namespace tessera
