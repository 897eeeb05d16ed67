/*
 * Writes the sample tables to an open Qt SQL connection. Write first finds the engine from the
 * driver name, builds each table's DDL from the sample definitions with CreateStatement, then lets
 * SampleRows produce the rows table by table into a RowSink. That sink is either a
 * SqliteTableWriter on SQLite's native handle or a TableWriter that batches multi-row prepared
 * INSERTs through Qt. The order is fixed: check for existing tables, drop them in reverse, create
 * in definition order, fill, index, commit. On failure everything is rolled back, and on MariaDB
 * the created tables are also dropped.
 */
#include <tessera/sampledatabase.h>

#include "samplerows_p.h"

#include <tessera/exceptions.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace tessera {

namespace {

using sample::Column;
using sample::ColumnKind;
using sample::TableDef;

enum class Engine { SQLite, PostgreSQL, MySql };

// Maps Qt's driver names to the three supported engines; both the MySQL and the MariaDB driver
// count as MySql. Any other driver throws before anything is read or written.
Engine EngineOf(const QSqlDatabase &db)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return Engine::SQLite;
    if (driver == QLatin1String("QPSQL"))
        return Engine::PostgreSQL;
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
        return Engine::MySql;
    throw Exception("The sample database cannot be written through the driver "
                    + driver.toStdString());
}

// For String, Size is the VARCHAR length; for Money it is the NUMERIC precision with two decimals,
// so a Money column of size 10 becomes NUMERIC(10,2) and holds at most 99999999.99. Size is not
// used by the other kinds.
QString TypeName(Engine engine, const Column &column)
{
    switch (column.Kind) {
    case ColumnKind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnKind::String:
        return QStringLiteral("VARCHAR(%1)").arg(column.Size);
    case ColumnKind::Money:
        return QStringLiteral("NUMERIC(%1,2)").arg(column.Size);
    case ColumnKind::Date:
        return QStringLiteral("DATE");
    case ColumnKind::Time:
        return QStringLiteral("TIME");
    case ColumnKind::DateTime:
        // MariaDB's TIMESTAMP is a different thing (time zone conversion,
        // automatic updates, nothing before 1970).
        return engine == Engine::PostgreSQL ? QStringLiteral("TIMESTAMP")
                                            : QStringLiteral("DATETIME");
    case ColumnKind::Boolean:
        return QStringLiteral("BOOLEAN");
    }
    // Reached only for a kind outside the cases above; it yields an empty type name.
    return {};
}

QString NameList(const std::vector<const char *> &names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QLatin1String(name));
    return list.join(QLatin1String(", "));
}

// Builds one CREATE TABLE from the definition: the columns in order, then the primary key, then
// one FOREIGN KEY clause per link. For PARTS this gives, among others, "PRIMARY KEY (PartNo)" and
// "FOREIGN KEY (VendorNo) REFERENCES VENDORS (VendorNo)".
QString CreateStatement(Engine engine, const TableDef &table)
{
    QStringList parts;
    for (const Column &column : table.Columns)
        parts.append(QLatin1String(column.Name) + u' ' + TypeName(engine, column)
                     + (column.NotNull ? QStringLiteral(" NOT NULL") : QString()));
    parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(NameList(table.PrimaryKey)));
    for (const sample::ForeignKey &key : table.ForeignKeys)
        parts.append(QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                         .arg(QLatin1String(key.Column), QLatin1String(key.Table),
                              QLatin1String(key.RefColumn)));
    QString sql = QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
                      .arg(QLatin1String(table.Name), parts.join(QLatin1String(",\n  ")));
    // A binary collation without padding compares text as the other engines
    // do: case, accents and trailing blanks count.
    if (engine == Engine::MySql)
        sql += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin");
    return sql;
}

// The message becomes what, a colon and the driver's error text, for example "Cannot write table
// ORDERS: " followed by the engine's message.
[[noreturn]] void Fail(const QString &what, const QSqlError &error)
{
    throw Exception((what + QLatin1String(": ") + error.text()).toStdString());
}

// Inserts a table's rows through one prepared statement of many rows, which
// saves the per-statement work of every engine and the round trips to a
// server; the last, shorter batch gets its own statement.
class TableWriter : public sample::RowSink
{
public:
    // The batch size keeps each statement near 1000 placeholders: ITEMS with 5 columns gets 200
    // rows per statement, and ORDERS with 17 columns gets 58 rows, that is 986 placeholders. The
    // full-size statement is prepared once, here.
    TableWriter(QSqlDatabase &db, const TableDef &table)
        : m_db(db)
        , m_table(table)
        , m_columns(int(table.Columns.size()))
        , m_rowsPerStatement(std::max(1, 1000 / m_columns))
        , m_full(Prepare(m_rowsPerStatement))
    {
        m_values.reserve(m_rowsPerStatement * m_columns);
    }

    // Values must arrive in the table's column order, exactly m_columns of them per row before
    // EndRow; otherwise the bound positions shift into the wrong columns.
    void Add(QVariant value) override { m_values.append(std::move(value)); }

    void EndRow() override
    {
        if (++m_rows == m_rowsPerStatement)
            Flush(m_full);
    }

    // Must be called after the last row, or the rows of an unfinished batch are never written. For
    // example, 4003 ITEMS rows give 20 full statements of 200 rows and then one 3-row statement
    // prepared here.
    qint64 Finish()
    {
        if (m_rows > 0) {
            QSqlQuery last = Prepare(m_rows);
            Flush(last);
        }
        return m_written;
    }

private:
    // Produces, for two rows of two columns, "INSERT INTO T (a,b) VALUES (?,?),(?,?)"; rows sets
    // how many row groups the statement carries.
    QSqlQuery Prepare(int rows)
    {
        QStringList names;
        for (const Column &column : m_table.Columns)
            names.append(QLatin1String(column.Name));
        const QString row = u'(' + QStringList(m_columns, QStringLiteral("?")).join(u',') + u')';
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                .arg(QLatin1String(m_table.Name), names.join(u','),
                                     QStringList(rows, row).join(u','));
        QSqlQuery query(m_db);
        if (!query.prepare(sql))
            Fail(QStringLiteral("Cannot write table %1").arg(QLatin1String(m_table.Name)),
                 query.lastError());
        return query;
    }

    void Flush(QSqlQuery &query)
    {
        // Placeholders are positional across the whole statement, so value i lands at row i /
        // columns, column i % columns.
        for (qsizetype i = 0; i < m_values.size(); ++i)
            query.bindValue(int(i), m_values.at(i));
        if (!query.exec())
            Fail(QStringLiteral("Cannot write table %1").arg(QLatin1String(m_table.Name)),
                 query.lastError());
        m_written += m_rows;
        m_rows = 0;
        m_values.clear();
    }

    QSqlDatabase &m_db;
    const TableDef &m_table;
    // m_columns and m_rowsPerStatement are declared before m_full because members are initialised
    // in declaration order, and Prepare for m_full reads both.
    const int m_columns;
    const int m_rowsPerStatement;
    QSqlQuery m_full;
    QVariantList m_values;
    int m_rows = 0;
    qint64 m_written = 0;
};

// SQLite through its own interface, on the connection's handle: binding
// through Qt costs more than SQLite's own work on every value, and the
// sample must load fast. One prepared single-row statement suffices, as
// there are no round trips.
class SqliteTableWriter : public sample::RowSink
{
public:
    // One single-row INSERT is prepared for the table, as UTF-8 text; it is finalised by the
    // unique_ptr when the writer goes away, also when an exception leaves the scope.
    SqliteTableWriter(sqlite3 *db, const TableDef &table)
        : m_db(db)
        , m_table(table)
    {
        QStringList names;
        for (const Column &column : table.Columns)
            names.append(QLatin1String(column.Name));
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QLatin1String(table.Name), names.join(u','),
                                        QStringList(names.size(), QStringLiteral("?")).join(u','))
                                   .toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr)
            != SQLITE_OK)
            Fail();
        m_statement.reset(statement);
    }

    void Add(QVariant value) override
    {
        // SQLite numbers its parameters from 1, so the pre-increment binds the first value of a
        // row to parameter 1.
        const int index = ++m_column;
        int rc = SQLITE_OK;
        // A null QVariant, such as one from NullText, is bound as SQL NULL whatever its type.
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_statement.get(), index);
        } else {
            switch (value.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            // Int, LongLong and Bool are bound as 64-bit integers, so a Bool becomes 0 or 1.
            // Everything else, including money and date texts, goes in as text.
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_statement.get(), index, value.toLongLong());
                break;
            default: {
                const QString text = value.toString();
                // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy
                // the text, which is needed because text is destroyed at the end of this block.
                rc = sqlite3_bind_text16(m_statement.get(), index, text.utf16(),
                                         int(text.size() * 2), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            Fail();
    }

    void EndRow() override
    {
        // Each row is executed as soon as it is complete. Resetting lets the same statement run
        // again; every parameter is bound afresh by the next row's Add calls, starting again at
        // parameter 1.
        if (sqlite3_step(m_statement.get()) != SQLITE_DONE)
            Fail();
        sqlite3_reset(m_statement.get());
        m_column = 0;
        ++m_written;
    }

    qint64 Finish() const { return m_written; }

private:
    [[noreturn]] void Fail() const
    {
        // The message comes from the connection's last SQLite error, prefixed with the table name.
        throw Exception("Cannot write table " + std::string(m_table.Name) + ": "
                        + sqlite3_errmsg(m_db));
    }

    struct Finalize
    {
        void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
    };

    sqlite3 *m_db; // Not owned.
    const TableDef &m_table;
    std::unique_ptr<sqlite3_stmt, Finalize> m_statement;
    int m_column = 0;
    qint64 m_written = 0;
};

// The SQLite handle of a connection of Qt's SQLite driver, or null.
sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

SampleDatabase::SampleDatabase(int scale)
    : m_scale(scale)
{
    if (scale < 1)
        throw Exception("Scale must be at least 1");
}

const QStringList &SampleDatabase::TableNames()
{
    // Built once from the definitions, so the names keep the creation order: referenced tables
    // first.
    static const QStringList names = [] {
        QStringList list;
        for (const TableDef &table : sample::Tables())
            list.append(QLatin1String(table.Name));
        return list;
    }();
    return names;
}

const QStringList &SampleDatabase::AwkwardTexts()
{
    return sample::AwkwardTexts();
}

qint64 SampleDatabase::Write(QSqlDatabase &db, bool replace) const
{
    const Engine engine = EngineOf(db);
    // Names are matched without case, since engines may report table names in another case than
    // the definitions use.
    const QStringList existing = db.tables(QSql::Tables);
    QStringList present;
    for (const QString &name : TableNames())
        if (existing.contains(name, Qt::CaseInsensitive))
            present.append(name);
    if (!replace && !present.isEmpty())
        throw Exception("Table " + present.first().toStdString() + " exists already");

    QSqlQuery query(db);
    // Any failing statement throws with the engine's message, which sends control to the catch
    // block below.
    auto run = [&](const QString &sql) {
        if (!query.exec(sql))
            Fail(QStringLiteral("Cannot write the sample database"), query.lastError());
    };
    // MariaDB commits before every CREATE and DROP, so there the tables are
    // made before the transaction and dropped again when filling fails.
    const bool transactionalDdl = engine != Engine::MySql;
    // The names are prepended, so the list ends up in reverse creation order and the drops in the
    // catch block remove referencing tables before the tables they refer to.
    QStringList created;
    if (transactionalDdl && !db.transaction())
        Fail(QStringLiteral("Cannot start a transaction"), db.lastError());
    try {
        // Walks the definitions backwards so that, for example, ITEMS is dropped before ORDERS and
        // PARTS, which it references.
        for (auto table = sample::Tables().rbegin(); table != sample::Tables().rend(); ++table)
            if (present.contains(QLatin1String(table->Name)))
                run(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table->Name)));
        for (const TableDef &table : sample::Tables()) {
            run(CreateStatement(engine, table));
            created.prepend(QLatin1String(table.Name));
        }
        // On MariaDB the transaction covers only the rows and starts after the creates, because a
        // DDL statement would commit it.
        if (!transactionalDdl && !db.transaction())
            Fail(QStringLiteral("Cannot start a transaction"), db.lastError());

        sample::SampleRows rows(m_scale);
        // Filler i writes the table at position i of sample::Tables(), so these two orders must
        // change together.
        const std::vector<std::function<void(sample::RowSink &)>> fillers = {
            [&](sample::RowSink &sink) { rows.Customers(sink); },
            [&](sample::RowSink &sink) { rows.Employees(sink); },
            [&](sample::RowSink &sink) { rows.Vendors(sink); },
            [&](sample::RowSink &sink) { rows.Parts(sink); },
            [&](sample::RowSink &sink) { rows.Orders(sink); },
            [&](sample::RowSink &sink) { rows.Items(sink); },
        };
        qint64 written = 0;
        // The handle stays null on other engines, or when the driver does not expose a sqlite3
        // handle; in both cases TableWriter is used.
        sqlite3 *handle = engine == Engine::SQLite ? SqliteHandle(db) : nullptr;
        for (std::size_t i = 0; i < fillers.size(); ++i) {
            if (handle) {
                // Each writer lives only for its own table, so its statement is finalised or its
                // last batch flushed before the next table starts.
                SqliteTableWriter writer(handle, sample::Tables()[i]);
                fillers[i](writer);
                written += writer.Finish();
            } else {
                TableWriter writer(db, sample::Tables()[i]);
                fillers[i](writer);
                written += writer.Finish();
            }
        }
        // Indexes for the joins, made once the rows are in; MariaDB has made
        // them with the foreign keys.
        if (engine != Engine::MySql)
            for (const TableDef &table : sample::Tables())
                for (const char *column : table.Indexed)
                    run(QStringLiteral("CREATE INDEX %1_%2 ON %1 (%2)")
                            .arg(QLatin1String(table.Name), QLatin1String(column)));
        // Nothing is visible to other connections until this commit; a failed commit is rolled
        // back like any other error.
        if (!db.commit())
            Fail(QStringLiteral("Cannot write the sample database"), db.lastError());
        return written;
    } catch (...) {
        // The rollback undoes drops, creates and rows where DDL is transactional. On MariaDB the
        // created tables are dropped one by one and any error of those drops is ignored, so the
        // original exception is what gets rethrown.
        db.rollback();
        if (!transactionalDdl)
            for (const QString &name : created)
                query.exec(QStringLiteral("DROP TABLE %1").arg(name));
        throw;
    }
}

} // namespace tessera
