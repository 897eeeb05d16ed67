#pragma once

#include <tessera/databaseconnections.h>

#include <QVariantList>

namespace tessera {

// Runs a statement with bound values on a connection; throws
// tessera::Exception with the engine's message when it fails.
QSqlQuery ExecOrThrow(const QSqlDatabase &db, const QString &statement,
                      const QVariantList &values = {});

// Brings a session to the settings the statement check, the dialects and
// read-only access rely on; run after opening and again before each
// statement, since a statement may have changed them.
void ApplySessionSettings(const QSqlDatabase &db, DatabaseEngine engine, AccessMode mode);

QStringList ReadTables(const QSqlDatabase &db, DatabaseEngine engine);
// The table must be spelled as the database spells it.
std::vector<ColumnDescription> ReadColumns(const QSqlDatabase &db, DatabaseEngine engine,
                                           const QString &table);
std::vector<ForeignKey> ReadForeignKeys(const QSqlDatabase &db, DatabaseEngine engine,
                                        const QString &table);

} // namespace tessera
