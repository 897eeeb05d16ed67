#pragma once

#include <tessera/boundvalue.h>
#include <tessera/databaselocation.h>
#include <tessera/sqldialect.h>
#include <tessera/tableaccessor.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tessera {

class RunSession;
class QueryModel;

/// Stops the statement that runs on one connection of a DatabaseConnections,
/// from any thread: the engine itself is asked to stop it, so that nothing
/// goes on running on the server (PostgreSQL's cancel request, MariaDB's
/// KILL QUERY sent from a second connection of the same login, SQLite's
/// interrupt). The statement then fails with
/// DatabaseConnections::StoppedMessage's text. Asking when nothing runs
/// does nothing; a statement that starts after the request is not stopped.
///
/// Made by DatabaseConnections::Canceller. It follows its connection when
/// the connection is opened again, and does nothing once the connection is
/// closed, so it may outlive the connections object.
class RunCanceller
{
public:
    ~RunCanceller();
    RunCanceller(const RunCanceller &) = delete;
    RunCanceller &operator=(const RunCanceller &) = delete;

    /// Asks the engine to stop the statement running now. Thread-safe;
    /// returns once the engine has the request (MariaDB: once the second
    /// connection has sent it). Throws nothing: a request that cannot be
    /// sent is dropped.
    void Cancel();

private:
    friend class DatabaseConnections;
    struct Target;
    RunCanceller();
    // Called by the thread that owns the connection.
    void Attach(const QSqlDatabase &db, DatabaseEngine engine);
    void Detach();

    std::unique_ptr<Target> m_target;
};

/// One column of a table, in column order.
struct ColumnDescription
{
    QString Name; ///< The column's name as the database spells it.
    /// As the engine reports it, e.g. "VARCHAR(30)", "character varying".
    QString DeclaredType;
    ColumnInfo Type; ///< Type code and size through ColumnTypeFromDeclared.
};

/// A foreign key of a table: Columns[i] refers to ReferencedColumns[i].
struct ForeignKey
{
    QStringList Columns; ///< The referring columns of the table.
    /// The table referred to, named as DatabaseConnections::Tables lists it
    /// (with its schema on PostgreSQL outside "public"; MariaDB names the
    /// database of a key into another one).
    QString ReferencedTable;
    QStringList ReferencedColumns; ///< Its columns, one per entry of Columns.
};

/// A table or view of a database with its columns and keys.
struct TableDescription
{
    /// The schema on PostgreSQL when it is not "public", else empty.
    QString Schema;
    QString Name; ///< The name without the schema, as the database spells it.
    bool IsView = false; ///< A view or a materialized view.
    std::vector<ColumnDescription> Columns; ///< In column order.
    QStringList PrimaryKey; ///< Its columns in key order; empty for none.
    /// Ordered by constraint name; a referenced table that the database
    /// names in another letter case (SQLite) is spelled as it is listed.
    std::vector<ForeignKey> ForeignKeys;

    /// The name as DatabaseConnections::Tables lists it: Name, or
    /// Schema "." Name.
    QString ListedName() const;
};

/// How OpenDatabase opens a connection.
enum class AccessMode {
    ReadOnly, ///< No writes: SQLite files opened read-only, server sessions read-only.
    ReadWrite ///< For programs that load data.
};

/// The statement dialect for an engine: the standard one for SQLite, the
/// PostgreSQL one (standard literals, typed number placeholders) and the
/// MySQL one (backslash escapes, back-tick names, CONCAT) for MariaDB.
std::shared_ptr<const SqlDialect> DialectForEngine(DatabaseEngine engine);

/// The value a query binds for a placeholder on the engine: text and
/// integers as such; a real as a double on SQLite, which reads a literal the
/// same way, and as the text of its digits elsewhere, where the dialect casts
/// it to an exact type; dates and times as the text of their ISO form, which
/// every engine reads as the column's date type where it has one and SQLite
/// stores as text. Every character of a text is kept, a leading U+FEFF too.
QVariant BoundValueVariant(const BoundValue &value, DatabaseEngine engine);

/// The password of the MariaDB client option file, or an empty text, also
/// when the file cannot be read: the last password= of its [client],
/// [client-server], [client-mariadb] and [mariadb-client] sections, read as
/// the client programs read it (lines starting with "#" or ";" and a "#"
/// outside quotes start comments; quotes around the value go; the escapes
/// are a backslash before n, t, r, b, s (a blank), a quote or a backslash).
/// !include lines are not followed.
/// Qt's MariaDB driver does not have the client library read the file, so
/// OpenDatabase reads ~/.my.cnf itself when it is given no password.
QString MariaDbOptionFilePassword(const QString &file);

/// Opens a new connection to a resolved location under the given Qt
/// connection name and returns it; the caller removes it with
/// QSqlDatabase::removeDatabase when done. ReadOnly opens SQLite files
/// read-only (a missing file is an error, never created) and makes the
/// servers' sessions read-only; ReadWrite is for programs that load data.
/// Every connection gets the session settings the statement check and the
/// dialects rely on (standard_conforming_strings on for PostgreSQL; for
/// MariaDB an sql_mode that Tessera sets whole, without ANSI_QUOTES or
/// NO_BACKSLASH_ESCAPES).
/// The password, when given, is used for this open only and not kept.
/// Throws tessera::Exception "Cannot open database LOCATION: " + the engine's
/// message on failure (the connection name is then free again), and a
/// message of its own when the Qt SQL driver is not installed or the
/// connection name is in use already.
QSqlDatabase OpenDatabase(const DatabaseLocation &location, const QString &connectionName,
                          AccessMode mode, const QString &password = {});

/// The read-only connections of a program, one per database, opened on first
/// use and reused; a failed open is tried again on the next use. Names that
/// resolve to the same location ("dbdemos" and "DBDEMOS", an alias and its
/// URL) share one connection.
///
/// Every call that takes a database name reads it as ResolveDatabaseName does,
/// opens the connection when needed and throws tessera::Exception with a
/// message for people (the engine's own text for engine errors). Exceptions
/// are meant to be caught at the caller's edge (a command's main, a slot's
/// catch helper).
///
/// Queries and models made from a connection must be gone before the object
/// that made it: share it with std::shared_ptr, as DatabaseTableAccessor and
/// ResultGridModel do. Use from one thread only (Qt SQL's rule).
///
/// Every run leaves the session as it found it, so that a kept connection
/// behaves the same on its hundredth run as on its first: on PostgreSQL and
/// MariaDB each statement runs in a read-only transaction of its own that
/// ends with a rollback, after which session locks are released (SQLite
/// files are open read-only). A forward-only result (Run, RunInBlocks) is
/// read from the server as it is read, so that a program's memory does not
/// grow with the result: on PostgreSQL through a cursor of the run's
/// transaction, a block of rows at a time; on MariaDB as the server sends
/// the rows, which it does no faster than they are read; on SQLite as the
/// engine steps. It keeps its transaction while it is read: until its last
/// row was read, or the query is finished or destroyed, or the next call for
/// the same database, after which the query reads nothing more. A MariaDB
/// result let go before its end is stopped on the server.
///
/// A connection that a server restart or a dropped link broke is opened
/// again once, before the next statement (never in the middle of reading a
/// result): the statement that found it broken reports the engine's
/// message, and the next one runs on a fresh session. A break found while a
/// run's session is set up, before the statement was sent, is mended at
/// once and the statement runs.
class DatabaseConnections
{
public:
    /// Asked for a password when a server refuses the login without one (not
    /// when no server answers, and never for SQLite); gets the database name,
    /// its location and the engine's message and returns the password, or an
    /// empty text to give up. The password is used for that open only and
    /// never stored.
    using PasswordProvider = std::function<QString(
        const QString &databaseName, const DatabaseLocation &location, const QString &message)>;

    /// No connection is open yet; each object uses Qt connection names of its own.
    DatabaseConnections();
    /// Closes every connection it opened.
    ~DatabaseConnections();
    DatabaseConnections(const DatabaseConnections &) = delete;
    DatabaseConnections &operator=(const DatabaseConnections &) = delete;

    /// Sets the provider asked for passwords; an empty one asks nobody.
    void SetPasswordProvider(PasswordProvider provider);
    /// The provider asked for passwords (empty for none), for connections
    /// that other threads open on the same user's behalf.
    PasswordProvider CurrentPasswordProvider() const { return m_passwordProvider; }

    /// Sets the time limit of each statement Run, RunInBlocks and
    /// RunScrollable start from now on; zero (the default) sets none. The
    /// engine stops a statement at its limit: PostgreSQL's
    /// statement_timeout, MariaDB's max_statement_time (or, for a
    /// forward-only result, a watch that stops it as Cancel does), and on
    /// SQLite its progress handler. For a forward-only result the limit
    /// counts the time the caller waits for the engine, fetches included but
    /// not the caller's pauses between them. A stopped statement fails with
    /// TimeLimitMessage's text.
    void SetStatementTimeLimit(std::chrono::milliseconds limit);
    /// The time limit of each statement; zero for none.
    std::chrono::milliseconds StatementTimeLimit() const;
    /// The message for a statement stopped at the time limit:
    /// "The time limit of 5 seconds was reached: the statement was stopped".
    static QString TimeLimitMessage(std::chrono::milliseconds limit);
    /// The message for a statement stopped through RunCanceller::Cancel:
    /// "The statement was stopped".
    static QString StoppedMessage();
    /// The text to show for an error of a query that Run, RunInBlocks or
    /// RunScrollable returned (one found while fetching its rows): TimeLimitMessage's text
    /// when the engine stopped it at the time limit, StoppedMessage's when it
    /// was cancelled, else the engine's message (or, when the engine gives
    /// none, that the connection was lost).
    QString RunErrorText(const QString &name, const QSqlError &error);

    /// The canceller of the named database's connection, which opens when
    /// needed; the same object for every call while the connections object
    /// lives.
    std::shared_ptr<RunCanceller> Canceller(const QString &name);

    /// The open connection for a name (a handle; the object keeps it open).
    QSqlDatabase Database(const QString &name);
    /// The engine of the named database.
    DatabaseEngine Engine(const QString &name);
    /// The statement dialect of the named database (DialectForEngine).
    std::shared_ptr<const SqlDialect> Dialect(const QString &name);

    /// Table and view names, sorted ignoring case, without system tables;
    /// PostgreSQL's tables of every schema, those outside "public" as
    /// schema.table.
    QStringList Tables(const QString &name);
    /// The table's name as the database spells it: the exact name, else the
    /// name a quoted one stands for (NameFromSqlIdentifier: "Order Lines"
    /// and sales."Order Lines", as a structure made from the database names
    /// tables), else the one name that equals it ignoring case (PostgreSQL
    /// folds unquoted names to lower case). Throws "Table T not found in database D" otherwise, or
    /// "Table T is ambiguous in database D: " + the names when several match.
    QString FindTable(const QString &name, const QString &table);
    /// Columns of a table or view (found as FindTable does), in column order.
    std::vector<ColumnDescription> Columns(const QString &name, const QString &table);
    /// Foreign keys of a table (found as FindTable does), in a stable order
    /// (by constraint).
    std::vector<ForeignKey> ForeignKeys(const QString &name, const QString &table);
    /// Every table and view of the database with its columns, primary key
    /// and foreign keys, in the order of Tables. Reads the whole schema in a
    /// few statements, so that a database of thousands of tables takes no
    /// longer than a blink.
    std::vector<TableDescription> Describe(const QString &name);

    /// Runs one SELECT statement (CheckSingleSelect refuses anything else,
    /// with its messages) read-only, in a transaction of its own and with the
    /// time limit, prepared and with the values bound to its "?"
    /// placeholders in order, and returns the active forward-only query
    /// positioned before the first row. Throws the engine's message when the
    /// statement fails, TimeLimitMessage's when it was stopped at the limit.
    QSqlQuery Run(const QString &name, const QString &statement,
                  const std::vector<BoundValue> &values = {});
    /// Runs the statement as Run does, for a view that fetches its rows as
    /// the user scrolls: PostgreSQL's cursor hands over blockRows rows at a
    /// time (at least 1), never more, where Run's blocks grow to thousands
    /// for speed.
    QSqlQuery RunInBlocks(const QString &name, const QString &statement,
                          const std::vector<BoundValue> &values, int blockRows);
    /// The statement of a query for the named database, the one way to build
    /// what runs there: the query's result is set to the database's dialect
    /// (Dialect), the query is built with its condition values as
    /// placeholders (ValueForm::Placeholders, the values in
    /// QResult().Parameters), and its lines come back joined by line breaks.
    /// QResult().GetShownSQL() then gives the same statement with the values
    /// written in, for people to read.
    /// A query built by hand in another dialect can find other rows on this
    /// engine, or none, without an error. Throws the build's errors and the
    /// connection's.
    QString BuildStatement(const QString &name, QueryModel &query);
    /// Builds the query for the named database (BuildStatement) and runs it
    /// with its values (Run).
    QSqlQuery Run(const QString &name, QueryModel &query);
    /// The same with a scrollable query, for models.
    QSqlQuery RunScrollable(const QString &name, const QString &statement,
                            const std::vector<BoundValue> &values = {});

    /// Closes and forgets the connection of a name, if open, for every name
    /// that shares it. Queries made from it must be gone.
    void Close(const QString &name);

    /// Whether the named database's connection is open and was found broken
    /// (the server went away or restarted); the next statement on it opens
    /// it again first.
    bool IsBroken(const QString &name) const;

private:
    struct Connection
    {
        QString QtName;
        DatabaseEngine Engine;
        DatabaseLocation Location;
        std::shared_ptr<RunSession> Session; // What the runs on it left open.
        std::shared_ptr<RunCanceller> Canceller;
        bool Broken = false; // Found broken: opened again before the next use.
    };
    // The connection of a name, opened when needed (again when broken),
    // with the last run ended.
    Connection &Open(const QString &name);
    Connection &Ready(const QString &name, Connection &connection);
    // Opens the Qt connection, asking the password provider when the login
    // is refused.
    void OpenAs(const QString &name, const DatabaseLocation &location, const QString &qtName);
    // Opens a broken connection again under its Qt name; on failure it is
    // forgotten and the error thrown.
    void Reopen(const QString &name, Connection &connection);
    // After a failure: marks the connection broken when it is.
    void NoteFailure(Connection &connection);
    // Runs a read of the schema, noting a failure.
    template<typename Read>
    auto Guarded(Connection &connection, Read read) -> decltype(read())
    {
        try {
            return read();
        } catch (...) {
            NoteFailure(connection);
            throw;
        }
    }
    // blockRows: 0 for a scrollable query; n > 0 for a forward-only one
    // read n rows at a time (PostgreSQL's cursor); -n for one whose blocks
    // grow from n.
    QSqlQuery Execute(const QString &name, const QString &statement,
                      const std::vector<BoundValue> &values, int blockRows);

    QString m_prefix;
    std::chrono::milliseconds m_timeLimit { 0 };
    int m_opened = 0; // Numbers the Qt connection names.
    PasswordProvider m_passwordProvider;
    // One per location, by Qt connection name; a name is resolved on its
    // first use only and then leads to its connection's Qt name.
    std::map<QString, Connection> m_connections;
    std::map<QString, QString> m_names;
};

} // namespace tessera
