/*
 * Reaches the client-library handles behind Qt's SQL drivers and uses them to tell whether a
 * server connection has dropped.
 */
#include "enginehandles_p.h"

#include <QSqlDriver>
#include <QVariant>

#include <mariadb/mysql.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace tessera {

namespace {

// The driver's handle is a QVariant holding a library pointer; comparing its type name rejects
// another driver's handle before the stored pointer is read out.
template<typename Handle>
Handle *DriverHandle(const QSqlDatabase &db, const char *typeName)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<Handle *const *>(handle.constData());
}

} // namespace

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    return DriverHandle<sqlite3>(db, "sqlite3*");
}

pg_conn *PostgresHandle(const QSqlDatabase &db)
{
    // Qt names the types as its metatype system spells them.
    return DriverHandle<pg_conn>(db, "pg_conn*");
}

st_mysql *MariaDbHandle(const QSqlDatabase &db)
{
    return DriverHandle<st_mysql>(db, "st_mysql*");
}

bool IsConnectionBroken(const QSqlDatabase &db, DatabaseEngine engine)
{
    // A closed connection counts as broken; an open SQLite one never does, having no server link
    // to lose.
    if (!db.isOpen())
        return true;
    switch (engine) {
    case DatabaseEngine::SQLite:
        return false;
    case DatabaseEngine::PostgreSQL: {
        PGconn *connection = PostgresHandle(db);
        return !connection || PQstatus(connection) == CONNECTION_BAD;
    }
    case DatabaseEngine::MariaDB: {
        MYSQL *connection = MariaDbHandle(db);
        return !connection || mysql_ping(connection) != 0;
    }
    }
    return false;
}

} // namespace tessera
