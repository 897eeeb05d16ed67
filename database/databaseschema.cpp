#include "databaseschema_p.h"

#include <tessera/columntypes.h>
#include <tessera/exceptions.h>

#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

namespace tessera {

namespace {

QString Text(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

// PostgreSQL lists tables outside the search path as schema.table.
std::pair<QString, QString> SchemaAndTable(const QString &table)
{
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return { QString(), table };
    return { table.left(dot), table.mid(dot + 1) };
}

std::vector<ColumnDescription> SqliteColumns(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery definition = ExecOrThrow(
        db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), { table });
    const bool autoIncrement = definition.next()
        && Text(definition, 0).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    QSqlQuery query = ExecOrThrow(
        db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"),
        { table });
    std::vector<ColumnDescription> columns;
    while (query.next()) {
        ColumnDescription column;
        column.Name = Text(query, 0);
        column.DeclaredType = Text(query, 1);
        // AUTOINCREMENT is allowed only on the one INTEGER PRIMARY KEY.
        const bool isAuto = autoIncrement && query.value(2).toInt() == 1
            && column.DeclaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        column.Type = ColumnTypeFromDeclared(column.DeclaredType, isAuto);
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<ColumnDescription> PostgresColumns(const QSqlDatabase &db, const QString &table)
{
    const auto [schema, name] = SchemaAndTable(table);
    QSqlQuery query = ExecOrThrow(
        db,
        QStringLiteral("SELECT column_name, data_type, character_maximum_length, "
                       "column_default, is_identity FROM information_schema.columns "
                       "WHERE table_schema = COALESCE(NULLIF(?, ''), current_schema()) "
                       "AND table_name = ? ORDER BY ordinal_position"),
        { schema, name });
    std::vector<ColumnDescription> columns;
    while (query.next()) {
        ColumnDescription column;
        column.Name = Text(query, 0);
        column.DeclaredType = Text(query, 1);
        if (!query.value(2).isNull())
            column.DeclaredType += QStringLiteral("(%1)").arg(query.value(2).toInt());
        const bool isAuto = Text(query, 3).startsWith(QLatin1String("nextval("))
            || Text(query, 4) == QLatin1String("YES");
        column.Type = ColumnTypeFromDeclared(column.DeclaredType, isAuto);
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<ColumnDescription> MariaDbColumns(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query = ExecOrThrow(
        db,
        QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, EXTRA FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                       "ORDER BY ORDINAL_POSITION"),
        { table });
    std::vector<ColumnDescription> columns;
    while (query.next()) {
        ColumnDescription column;
        column.Name = Text(query, 0);
        column.DeclaredType = Text(query, 1);
        const bool isAuto = Text(query, 2).contains(QLatin1String("auto_increment"),
                                                    Qt::CaseInsensitive);
        column.Type = ColumnTypeFromDeclared(column.DeclaredType, isAuto);
        columns.push_back(std::move(column));
    }
    return columns;
}

// Rows of (key id, column, referenced table, referenced column), ordered by
// key and position within the key, folded into keys.
std::vector<ForeignKey> FoldKeys(QSqlQuery &query)
{
    std::vector<ForeignKey> keys;
    QString currentKey;
    while (query.next()) {
        const QString key = Text(query, 0);
        if (keys.empty() || key != currentKey) {
            keys.emplace_back();
            keys.back().ReferencedTable = Text(query, 2);
            currentKey = key;
        }
        keys.back().Columns << Text(query, 1);
        keys.back().ReferencedColumns << Text(query, 3);
    }
    return keys;
}

std::vector<ForeignKey> SqliteForeignKeys(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query = ExecOrThrow(
        db,
        QStringLiteral("SELECT id, \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?) "
                       "ORDER BY id, seq"),
        { table });
    std::vector<ForeignKey> keys = FoldKeys(query);
    // A key written REFERENCES T without columns refers to T's primary key.
    for (ForeignKey &key : keys) {
        if (std::none_of(key.ReferencedColumns.begin(), key.ReferencedColumns.end(),
                         [](const QString &c) { return c.isEmpty(); }))
            continue;
        QSqlQuery primary = ExecOrThrow(
            db, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
            { key.ReferencedTable });
        key.ReferencedColumns.clear();
        while (primary.next())
            key.ReferencedColumns << Text(primary, 0);
    }
    return keys;
}

std::vector<ForeignKey> PostgresForeignKeys(const QSqlDatabase &db, const QString &table)
{
    const auto [schema, name] = SchemaAndTable(table);
    QSqlQuery query = ExecOrThrow(
        db,
        QStringLiteral(
            "SELECT c.conname, a.attname, rt.relname, ra.attname "
            "FROM pg_constraint c "
            "JOIN pg_class t ON t.oid = c.conrelid "
            "JOIN pg_namespace n ON n.oid = t.relnamespace "
            "JOIN pg_class rt ON rt.oid = c.confrelid "
            "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(col, refcol, pos) "
            "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.col "
            "JOIN pg_attribute ra ON ra.attrelid = c.confrelid AND ra.attnum = k.refcol "
            "WHERE c.contype = 'f' AND t.relname = ? "
            "AND n.nspname = COALESCE(NULLIF(?, ''), current_schema()) "
            "ORDER BY c.conname, k.pos"),
        { name, schema });
    return FoldKeys(query);
}

std::vector<ForeignKey> MariaDbForeignKeys(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query = ExecOrThrow(
        db,
        QStringLiteral("SELECT CONSTRAINT_NAME, COLUMN_NAME, REFERENCED_TABLE_NAME, "
                       "REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                       "AND REFERENCED_TABLE_NAME IS NOT NULL "
                       "ORDER BY CONSTRAINT_NAME, ORDINAL_POSITION"),
        { table });
    return FoldKeys(query);
}

} // namespace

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

QStringList ReadTables(const QSqlDatabase &db, DatabaseEngine engine)
{
    QStringList tables = db.tables(QSql::Tables) + db.tables(QSql::Views);
    if (db.lastError().isValid())
        throw Exception(db.lastError().text().trimmed().toStdString());
    if (engine == DatabaseEngine::SQLite) {
        tables.removeIf([](const QString &name) {
            return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
        });
    }
    tables.removeDuplicates();
    std::sort(tables.begin(), tables.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return tables;
}

std::vector<ColumnDescription> ReadColumns(const QSqlDatabase &db, DatabaseEngine engine,
                                           const QString &table)
{
    switch (engine) {
    case DatabaseEngine::SQLite:
        return SqliteColumns(db, table);
    case DatabaseEngine::PostgreSQL:
        return PostgresColumns(db, table);
    case DatabaseEngine::MariaDB:
        return MariaDbColumns(db, table);
    }
    return {};
}

std::vector<ForeignKey> ReadForeignKeys(const QSqlDatabase &db, DatabaseEngine engine,
                                        const QString &table)
{
    switch (engine) {
    case DatabaseEngine::SQLite:
        return SqliteForeignKeys(db, table);
    case DatabaseEngine::PostgreSQL:
        return PostgresForeignKeys(db, table);
    case DatabaseEngine::MariaDB:
        return MariaDbForeignKeys(db, table);
    }
    return {};
}

} // namespace tessera
