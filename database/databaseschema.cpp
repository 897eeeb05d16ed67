#include "databaseschema_p.h"

#include <tessera/exceptions.h>

#include <QSqlError>

namespace tessera {

QSqlQuery ExecOrThrow(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(statement);
    } else {
        ok = query.prepare(statement);
        if (ok) {
            for (const QVariant &value : values)
                query.addBindValue(value);
            ok = query.exec();
        }
    }
    if (!ok)
        throw Exception(query.lastError().text().trimmed().toStdString());
    return query;
}

void ApplySessionSettings(const QSqlDatabase &db, DatabaseEngine engine, AccessMode mode)
{
    switch (engine) {
    case DatabaseEngine::SQLite:
        // Read-only is part of how the file was opened.
        break;
    case DatabaseEngine::PostgreSQL:
        ExecOrThrow(db, QStringLiteral("SET standard_conforming_strings = on"));
        if (mode == AccessMode::ReadOnly)
            ExecOrThrow(db, QStringLiteral("SET default_transaction_read_only = on"));
        break;
    case DatabaseEngine::MariaDB:
        // The whole mode is Tessera's, never derived from the server's: a
        // combination name such as ORACLE or MSSQL kept from the server's
        // mode would switch ANSI_QUOTES back on, and the statement check and
        // the server would then read a quoted text differently.
        ExecOrThrow(db, QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(MariaDbSqlMode)));
        if (mode == AccessMode::ReadOnly)
            ExecOrThrow(db, QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
        break;
    }
}

} // namespace tessera
