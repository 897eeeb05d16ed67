#pragma once

#include <tessera/databaselocation.h>
#include <tessera/sqldialect.h>
#include <tessera/tableaccessor.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tessera {

// One column of a table, in column order.
struct ColumnDescription
{
    QString Name;
    QString DeclaredType; // as the engine reports it, e.g. "VARCHAR(30)", "character varying"
    ColumnInfo Type; // type code and size through ColumnTypeFromDeclared
};

// A foreign key of a table: Columns[i] refers to ReferencedColumns[i].
struct ForeignKey
{
    QStringList Columns;
    QString ReferencedTable;
    QStringList ReferencedColumns;
};

enum class AccessMode { ReadOnly, ReadWrite };

// The statement dialect for an engine: the standard one for SQLite and
// PostgreSQL, the MySQL one (backslash escapes, back-tick names) for MariaDB.
std::shared_ptr<const SqlDialect> DialectForEngine(DatabaseEngine engine);

// The password of the MariaDB client option file (the last password= of its
// [client], [client-mariadb] and [mariadb-client] sections), or an empty
// text. Qt's MariaDB driver does not have the client library read the file,
// so OpenDatabase reads ~/.my.cnf itself when it is given no password.
QString MariaDbOptionFilePassword(const QString &file);

// Opens a new connection to a resolved location under the given Qt
// connection name and returns it; the caller removes it with
// QSqlDatabase::removeDatabase when done. ReadOnly opens SQLite files
// read-only (a missing file is an error, never created) and makes the
// servers' sessions read-only; ReadWrite is for programs that load data.
// Every connection gets the session settings the statement check and the
// dialects rely on (standard_conforming_strings on for PostgreSQL; no
// ANSI_QUOTES or NO_BACKSLASH_ESCAPES in MariaDB's sql_mode).
// The password, when given, is used for this open only and not kept.
// Throws tessera::Exception with the engine's message on failure (the
// connection name is then free again).
QSqlDatabase OpenDatabase(const DatabaseLocation &location, const QString &connectionName,
                          AccessMode mode, const QString &password = {});

// The read-only connections of a program, one per database name, opened on
// first use and reused; a failed open is tried again on the next use.
//
// Every call takes a database name as ResolveDatabaseName reads it and
// throws tessera::Exception with a message for people (the engine's own
// text for engine errors). Exceptions are meant to be caught at the
// caller's edge (a command's main, a slot's catch helper).
//
// Queries and models made from a connection must be gone before the object
// that made it: share it with std::shared_ptr, as DatabaseTableAccessor and
// ResultGridModel do. Use from one thread only (Qt SQL's rule).
class DatabaseConnections
{
public:
    // Asked for a password when a server refuses the login without one (not
    // when no server answers);
    // gets the database name, its location and the engine's message and
    // returns the password, or an empty text to give up. The password is
    // used for that open only and never stored.
    using PasswordProvider = std::function<QString(
        const QString &databaseName, const DatabaseLocation &location, const QString &message)>;

    DatabaseConnections();
    ~DatabaseConnections();
    DatabaseConnections(const DatabaseConnections &) = delete;
    DatabaseConnections &operator=(const DatabaseConnections &) = delete;

    void SetPasswordProvider(PasswordProvider provider);

    // The open connection for a name.
    QSqlDatabase Database(const QString &name);
    DatabaseEngine Engine(const QString &name);
    std::shared_ptr<const SqlDialect> Dialect(const QString &name);

    // Table and view names, sorted ignoring case, without system tables.
    QStringList Tables(const QString &name);
    // The table's name as the database spells it: the exact name, else the
    // one name that equals it ignoring case (PostgreSQL folds unquoted names
    // to lower case). Throws "Table T not found in database D" otherwise.
    QString FindTable(const QString &name, const QString &table);
    // Columns of a table or view, in column order.
    std::vector<ColumnDescription> Columns(const QString &name, const QString &table);
    // Foreign keys of a table, in a stable order (by constraint).
    std::vector<ForeignKey> ForeignKeys(const QString &name, const QString &table);

    // Runs one SELECT statement (see CheckSingleSelect) read-only and
    // returns the active forward-only query positioned before the first row.
    QSqlQuery Run(const QString &name, const QString &statement);
    // The same with a scrollable query, for models.
    QSqlQuery RunScrollable(const QString &name, const QString &statement);

    // Closes and forgets the connection of a name, if open.
    void Close(const QString &name);

private:
    struct Connection
    {
        QString QtName;
        DatabaseEngine Engine;
    };
    const Connection &Open(const QString &name);
    QSqlQuery Execute(const QString &name, const QString &statement, bool forwardOnly);

    QString m_prefix;
    PasswordProvider m_passwordProvider;
    std::map<QString, Connection> m_connections;
};

} // namespace tessera
