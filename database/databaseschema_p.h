#pragma once

#include <tessera/databaseconnections.h>

#include <QVariantList>

namespace tessera {

// Runs a statement with bound values on a connection; throws
// tessera::Exception with the engine's message when it fails.
QSqlQuery ExecOrThrow(const QSqlDatabase &db, const QString &statement,
                      const QVariantList &values = {});

// The sql_mode of every MariaDB session: the server's default without its
// combination names, and neither ANSI_QUOTES nor NO_BACKSLASH_ESCAPES.
inline constexpr char MariaDbSqlMode[]
    = "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION";

// Brings a session to the settings the statement check, the dialects and
// read-only access rely on; run after opening and again before each run.
void ApplySessionSettings(const QSqlDatabase &db, DatabaseEngine engine, AccessMode mode);

// Table and view names as Tables() lists them, in ListedNameLess order.
QStringList ReadTables(const QSqlDatabase &db, DatabaseEngine engine);
// Ignoring case first, then exactly: the order of table lists.
bool ListedNameLess(const QString &a, const QString &b);
// The table must be spelled as ReadTables lists it.
std::vector<ColumnDescription> ReadColumns(const QSqlDatabase &db, DatabaseEngine engine,
                                           const QString &table);
std::vector<ForeignKey> ReadForeignKeys(const QSqlDatabase &db, DatabaseEngine engine,
                                        const QString &table);
// Every table and view with its columns and keys, in ReadTables order; a
// handful of statements whatever the number of tables.
std::vector<TableDescription> ReadDescriptions(const QSqlDatabase &db, DatabaseEngine engine);

} // namespace tessera
