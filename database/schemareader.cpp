#include "databaseschema_p.h"

#include <tessera/columntypes.h>

#include <QHash>

#include <algorithm>
#include <map>

namespace tessera {

namespace {

// Each engine answers four questions about its tables with one statement
// each, for the whole database at once or, with the filter, for one table:
// reading a schema of a thousand tables table by table would take a round
// trip per table and question. Every statement yields the table's schema
// and name in its first two columns; "%1" stands for the filter, which takes
// the schema and the name (PostgreSQL) or the name alone.
struct SchemaStatements
{
    QString Filter;
    // schema, name, is a view
    QString Tables;
    // schema, name, column, declared type, numbered by the engine; column order
    QString Columns;
    // schema, name, column; key order
    QString PrimaryKeys;
    // schema, name, key, column, referenced schema, table, column; key order
    QString ForeignKeys;
};

const SchemaStatements &StatementsFor(DatabaseEngine engine)
{
    // SQLite has no schemas here (attached databases are not read); its
    // pragma functions join with the table list to answer for every table.
    static const SchemaStatements sqlite {
        QStringLiteral(" AND m.name = ?"),
        QStringLiteral("SELECT '', m.name, m.type = 'view' FROM sqlite_master m "
                       "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\'%1"),
        // AUTOINCREMENT is allowed only on the one INTEGER PRIMARY KEY.
        QStringLiteral("SELECT '', m.name, p.name, p.type, p.pk = 1 AND upper(p.type) = 'INTEGER' "
                       "AND m.sql LIKE '%AUTOINCREMENT%' "
                       "FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                       "WHERE m.type IN ('table', 'view')%1 ORDER BY m.name, p.cid"),
        QStringLiteral("SELECT '', m.name, p.name FROM sqlite_master m "
                       "JOIN pragma_table_info(m.name) p "
                       "WHERE m.type = 'table' AND p.pk > 0%1 ORDER BY m.name, p.pk"),
        QStringLiteral("SELECT '', m.name, f.id, f.\"from\", '', f.\"table\", f.\"to\" "
                       "FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
                       "WHERE m.type = 'table'%1 ORDER BY m.name, f.id, f.seq"),
    };
    // Tables, partitioned tables, views, materialized views and foreign
    // tables of every schema but the system's; partitions are read through
    // their parent. Domains count as their base type.
    static const SchemaStatements postgres {
        QStringLiteral(" AND n.nspname = ? AND c.relname = ?"),
        QStringLiteral("SELECT n.nspname, c.relname, c.relkind IN ('v', 'm') "
                       "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND NOT c.relispartition "
                       "AND n.nspname !~ '^pg_' AND n.nspname <> 'information_schema'%1"),
        QStringLiteral(
            "SELECT n.nspname, c.relname, a.attname, "
            "format_type(CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, "
            "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END), "
            "a.attidentity <> '' OR COALESCE(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', "
            "false) "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "JOIN pg_type t ON t.oid = a.atttypid "
            "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND NOT c.relispartition "
            "AND n.nspname !~ '^pg_' AND n.nspname <> 'information_schema'%1 "
            "ORDER BY n.nspname, c.relname, a.attnum"),
        QStringLiteral("SELECT n.nspname, c.relname, a.attname FROM pg_constraint k "
                       "JOIN pg_class c ON c.oid = k.conrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(col, pos) "
                       "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = u.col "
                       "WHERE k.contype = 'p'%1 ORDER BY n.nspname, c.relname, u.pos"),
        QStringLiteral(
            "SELECT n.nspname, c.relname, k.conname, a.attname, rn.nspname, rc.relname, "
            "ra.attname FROM pg_constraint k "
            "JOIN pg_class c ON c.oid = k.conrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_class rc ON rc.oid = k.confrelid "
            "JOIN pg_namespace rn ON rn.oid = rc.relnamespace "
            "CROSS JOIN LATERAL unnest(k.conkey, k.confkey) WITH ORDINALITY AS u(col, refcol, pos) "
            "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.col "
            "JOIN pg_attribute ra ON ra.attrelid = k.confrelid AND ra.attnum = u.refcol "
            "WHERE k.contype = 'f'%1 ORDER BY n.nspname, c.relname, k.conname, u.pos"),
    };
    // The connection's database only; a key into another database names its
    // schema.
    static const SchemaStatements mariadb {
        QStringLiteral(" AND TABLE_NAME = ?"),
        QStringLiteral("SELECT '', TABLE_NAME, TABLE_TYPE = 'VIEW' FROM information_schema.TABLES "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE <> 'SEQUENCE'%1"),
        QStringLiteral("SELECT '', TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, "
                       "EXTRA LIKE '%auto_increment%' FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = DATABASE()%1 ORDER BY TABLE_NAME, ORDINAL_POSITION"),
        QStringLiteral("SELECT '', TABLE_NAME, COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                       "WHERE TABLE_SCHEMA = DATABASE() AND CONSTRAINT_NAME = 'PRIMARY'%1 "
                       "ORDER BY TABLE_NAME, ORDINAL_POSITION"),
        QStringLiteral("SELECT '', TABLE_NAME, CONSTRAINT_NAME, COLUMN_NAME, "
                       "IF(REFERENCED_TABLE_SCHEMA = DATABASE(), '', REFERENCED_TABLE_SCHEMA), "
                       "REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME "
                       "FROM information_schema.KEY_COLUMN_USAGE "
                       "WHERE TABLE_SCHEMA = DATABASE() AND REFERENCED_TABLE_NAME IS NOT NULL%1 "
                       "ORDER BY TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION"),
    };
    switch (engine) {
    case DatabaseEngine::PostgreSQL:
        return postgres;
    case DatabaseEngine::MariaDB:
        return mariadb;
    case DatabaseEngine::SQLite:
        break;
    }
    return sqlite;
}

QString Text(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

// Names in the default schema (PostgreSQL's "public", or the connection's
// database on MariaDB) carry no schema, as statements name them.
QString SchemaOf(DatabaseEngine engine, const QString &schema)
{
    return engine == DatabaseEngine::PostgreSQL && schema == u"public" ? QString() : schema;
}

QString Qualified(const QString &schema, const QString &name)
{
    return schema.isEmpty() ? name : schema + QLatin1Char('.') + name;
}

QVariantList FilterValues(DatabaseEngine engine, const QString &table)
{
    if (engine != DatabaseEngine::PostgreSQL)
        return { table };
    // A table outside "public" is listed as schema.name.
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return { QStringLiteral("public"), table };
    return { table.left(dot), table.mid(dot + 1) };
}

// The table a row is about: its schema (SchemaOf) and name.
using TableKey = std::pair<QString, QString>;

// Runs one of the engine's statements, for every table or (table not null)
// for that one, and hands each row on with its table.
template<typename OnRow>
void ForEachRow(const QSqlDatabase &db, DatabaseEngine engine, const QString &statement,
                const QString *table, OnRow onRow)
{
    const SchemaStatements &statements = StatementsFor(engine);
    QSqlQuery query = ExecOrThrow(db, statement.arg(table ? statements.Filter : QString()),
                                  table ? FilterValues(engine, *table) : QVariantList());
    while (query.next())
        onRow(TableKey { SchemaOf(engine, Text(query, 0)), Text(query, 1) }, query);
}

std::vector<TableDescription> ReadTableList(const QSqlDatabase &db, DatabaseEngine engine)
{
    std::vector<TableDescription> tables;
    ForEachRow(db, engine, StatementsFor(engine).Tables, nullptr,
               [&](const TableKey &key, const QSqlQuery &query) {
                   TableDescription description;
                   description.Schema = key.first;
                   description.Name = key.second;
                   description.IsView = query.value(2).toBool();
                   tables.push_back(std::move(description));
               });
    std::sort(tables.begin(), tables.end(), [](const TableDescription &a, const TableDescription &b) {
        return ListedNameLess(a.ListedName(), b.ListedName());
    });
    return tables;
}

std::map<TableKey, std::vector<ColumnDescription>>
ReadColumnRows(const QSqlDatabase &db, DatabaseEngine engine, const QString *table)
{
    std::map<TableKey, std::vector<ColumnDescription>> columns;
    ForEachRow(db, engine, StatementsFor(engine).Columns, table,
               [&](const TableKey &key, const QSqlQuery &query) {
                   ColumnDescription column;
                   column.Name = Text(query, 2);
                   column.DeclaredType = Text(query, 3);
                   column.Type = ColumnTypeFromDeclared(column.DeclaredType, query.value(4).toBool());
                   columns[key].push_back(std::move(column));
               });
    return columns;
}

std::map<TableKey, QStringList> ReadPrimaryKeyRows(const QSqlDatabase &db, DatabaseEngine engine)
{
    std::map<TableKey, QStringList> keys;
    ForEachRow(db, engine, StatementsFor(engine).PrimaryKeys, nullptr,
               [&](const TableKey &key, const QSqlQuery &query) { keys[key] << Text(query, 2); });
    return keys;
}

// Rows ordered by key and position within the key, folded into keys.
std::map<TableKey, std::vector<ForeignKey>>
ReadForeignKeyRows(const QSqlDatabase &db, DatabaseEngine engine, const QString *table)
{
    std::map<TableKey, std::vector<ForeignKey>> keys;
    TableKey currentTable;
    QString currentKey;
    ForEachRow(db, engine, StatementsFor(engine).ForeignKeys, table,
               [&](const TableKey &tableKey, const QSqlQuery &query) {
                   std::vector<ForeignKey> &tableKeys = keys[tableKey];
                   const QString key = Text(query, 2);
                   if (tableKeys.empty() || tableKey != currentTable || key != currentKey) {
                       tableKeys.emplace_back();
                       tableKeys.back().ReferencedTable
                           = Qualified(SchemaOf(engine, Text(query, 4)), Text(query, 5));
                       currentTable = tableKey;
                       currentKey = key;
                   }
                   tableKeys.back().Columns << Text(query, 3);
                   tableKeys.back().ReferencedColumns << Text(query, 6);
               });
    return keys;
}

bool LacksColumns(const ForeignKey &key)
{
    return std::any_of(key.ReferencedColumns.begin(), key.ReferencedColumns.end(),
                       [](const QString &c) { return c.isEmpty(); });
}

QStringList SqlitePrimaryKey(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery primary = ExecOrThrow(
        db, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
        { table });
    QStringList columns;
    while (primary.next())
        columns << Text(primary, 0);
    return columns;
}

} // namespace

bool ListedNameLess(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QStringList ReadTables(const QSqlDatabase &db, DatabaseEngine engine)
{
    QStringList names;
    for (const TableDescription &table : ReadTableList(db, engine))
        names << table.ListedName();
    return names;
}

std::vector<ColumnDescription> ReadColumns(const QSqlDatabase &db, DatabaseEngine engine,
                                           const QString &table)
{
    auto rows = ReadColumnRows(db, engine, &table);
    return rows.empty() ? std::vector<ColumnDescription>() : std::move(rows.begin()->second);
}

std::vector<ForeignKey> ReadForeignKeys(const QSqlDatabase &db, DatabaseEngine engine,
                                        const QString &table)
{
    auto rows = ReadForeignKeyRows(db, engine, &table);
    if (rows.empty())
        return {};
    std::vector<ForeignKey> keys = std::move(rows.begin()->second);
    // SQLite: a key written REFERENCES T without columns refers to T's primary key.
    for (ForeignKey &key : keys)
        if (engine == DatabaseEngine::SQLite && LacksColumns(key))
            key.ReferencedColumns = SqlitePrimaryKey(db, key.ReferencedTable);
    return keys;
}

std::vector<TableDescription> ReadDescriptions(const QSqlDatabase &db, DatabaseEngine engine)
{
    std::vector<TableDescription> tables = ReadTableList(db, engine);
    auto columns = ReadColumnRows(db, engine, nullptr);
    auto primaryKeys = ReadPrimaryKeyRows(db, engine);
    auto foreignKeys = ReadForeignKeyRows(db, engine, nullptr);
    // By name, and (SQLite takes the table a key names in any letter case)
    // by name in lower case; the first of equals, as tables are sorted.
    QHash<QString, const TableDescription *> byName;
    QHash<QString, const TableDescription *> byFoldedName;
    for (const TableDescription &table : tables) {
        byName.insert(table.ListedName(), &table);
        const QString folded = table.ListedName().toLower();
        if (!byFoldedName.contains(folded))
            byFoldedName.insert(folded, &table);
    }
    const auto spelled = [&](const QString &name) -> const TableDescription * {
        if (const auto found = byName.constFind(name); found != byName.cend())
            return *found;
        if (engine != DatabaseEngine::SQLite)
            return nullptr;
        return byFoldedName.value(name.toLower());
    };
    for (TableDescription &table : tables) {
        const TableKey key { table.Schema, table.Name };
        if (auto found = columns.find(key); found != columns.end())
            table.Columns = std::move(found->second);
        if (auto found = primaryKeys.find(key); found != primaryKeys.end())
            table.PrimaryKey = found->second;
        if (auto found = foreignKeys.find(key); found != foreignKeys.end())
            table.ForeignKeys = std::move(found->second);
    }
    for (TableDescription &table : tables) {
        for (ForeignKey &key : table.ForeignKeys) {
            const TableDescription *referenced = spelled(key.ReferencedTable);
            if (!referenced)
                continue;
            key.ReferencedTable = referenced->ListedName();
            if (LacksColumns(key))
                key.ReferencedColumns = referenced->PrimaryKey;
        }
    }
    return tables;
}

QString TableDescription::ListedName() const
{
    return Qualified(Schema, Name);
}

} // namespace tessera
