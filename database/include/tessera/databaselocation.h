#pragma once

#include <QString>
#include <QStringList>

namespace tessera {

/// The database engines Tessera reaches through Qt SQL.
enum class DatabaseEngine {
    SQLite, ///< A database file, Qt driver QSQLITE.
    PostgreSQL, ///< A PostgreSQL server, Qt driver QPSQL.
    MariaDB ///< A MariaDB or MySQL server, Qt driver QMYSQL.
};

/// Where a database lives and how to reach it; what a database name resolves to.
/// It never holds a password: names and alias files end up in files people
/// share, so the engines' own credential
/// stores serve instead (PGPASSWORD and the libpq password file, the MariaDB
/// client option file).
struct DatabaseLocation
{
    DatabaseEngine Engine = DatabaseEngine::SQLite; ///< Which engine.
    QString Path; ///< SQLite: the database file.
    /// Servers: host name or address, or a socket path starting with '/';
    /// empty for the engine's default.
    QString Host;
    int Port = -1; ///< Servers: -1 for the engine's default.
    QString User; ///< Servers: empty for the engine's default.
    QString DatabaseName; ///< Servers: the database on the server.

    /// Equal when every member is.
    friend bool operator==(const DatabaseLocation &, const DatabaseLocation &) = default;
};

/// The name of the bundled sample database, in any letter case.
inline constexpr const char *SampleDatabaseName = "DBDEMOS";
/// The sample database's file name (where it is looked for: SampleDatabasePath).
inline constexpr const char *SampleDatabaseFile = "dbdemos.sqlite";

/// Resolves a database name, in this order:
/// 1. "DBDEMOS" (any case, blanks around it ignored): the bundled SQLite
///    sample database (SampleDatabasePath).
/// 2. A section of the aliases file (AliasesFilePath()) whose name equals the
///    name ignoring case; its url= key is read as below.
/// 3. The name itself as a URL: sqlite:PATH, a path ending in .db, .sqlite or
///    .sqlite3, postgresql://user\@host:port/dbname (also postgres://), or
///    mariadb:// / mysql://user\@host:port/dbname. Host, user and database name
///    may be percent-encoded; a host starting with '/' (written %2F...) is a
///    socket folder (PostgreSQL) or a socket file or its folder (MariaDB).
///
/// Throws tessera::Exception: "Database NAME not found: define it in FILE or
/// give a URL" for an unknown name; a message of its own for an alias without
/// a url= line, an aliases file that cannot be read, a URL that holds a
/// password, a malformed URL and a sample database that was not built.
DatabaseLocation ResolveDatabaseName(const QString &name);

/// Reads a URL as in step 3 of ResolveDatabaseName; a relative SQLite path is
/// made absolute against the current folder. Parameters after '?' are not
/// supported. Throws tessera::Exception for anything that is not such a URL,
/// and for a URL holding a password (the message never repeats the password).
DatabaseLocation ParseDatabaseUrl(const QString &url);

/// True when the text has the form of a database URL ("://" inside, a
/// "sqlite:" start) or an SQLite file path (it may still be malformed).
bool LooksLikeDatabaseUrl(const QString &text);

/// The aliases file: the file that the environment variable TESSERA_DATABASES
/// names, else databases.ini in the configuration folder of the application
/// "tessera" (~/.config/tessera/databases.ini on Linux), whatever name the
/// running program has. The file need not exist.
QString AliasesFilePath();

/// The names of the aliases file's sections, in file order, as written
/// there; empty when the file does not exist. Throws tessera::Exception
/// when the file exists but cannot be read.
QStringList DatabaseAliases();

/// The sample database file, looked for in this order: the folders given to
/// AddSampleDatabaseDirectory, beside the program, in ../share/tessera from
/// the program, in tessera/ under the system's data folders (/usr/local/share,
/// /usr/share, XDG_DATA_DIRS), and, for a program run from a build tree, the
/// tree's data folder. Throws tessera::Exception saying it was not built when
/// it is in none of them.
QString SampleDatabasePath();

/// Adds a folder where SampleDatabasePath looks first. A program built
/// against the installed package (find_package(Tessera)) calls it by itself
/// with the package's share/tessera folder, wherever the program lives;
/// others may call it with a folder of their own. Safe from any thread.
void AddSampleDatabaseDirectory(const QString &directory);

/// A short description for messages: the file of an SQLite database, or
/// engine://user\@host:port/dbname of a server (never a password).
QString DescribeLocation(const DatabaseLocation &location);

} // namespace tessera
