/*
 * Writes the sample tables and their generated rows into an SQLite, PostgreSQL or MariaDB database
 * through Qt SQL. Write drops tables of the same names if asked, creates every table from its
 * definition, fills each one through a TableWriter that batches rows into multi-row prepared
 * INSERTs, then adds indexes and commits. One transaction covers the work; where the engine cannot
 * roll back table creation, the tables created are dropped again on failure.
 */
#include <tessera/sampledatabase.h>

#include "samplerows_p.h"

#include <tessera/exceptions.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace tessera {

namespace {

using sample::Column;
using sample::ColumnKind;
using sample::TableDef;

// MySql stands for both the QMYSQL and the QMARIADB driver.
enum class Engine { SQLite, PostgreSQL, MySql };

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

QString TypeName(Engine engine, const Column &column)
{
    switch (column.Kind) {
    case ColumnKind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnKind::String:
        // Size is the length for text and the total digits for money; Size 10 gives NUMERIC(10,2),
        // eight digits before the point and two after.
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
    return {};
}

QString NameList(const std::vector<const char *> &names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QLatin1String(name));
    return list.join(QLatin1String(", "));
}

// Columns come first, then the primary key, then one FOREIGN KEY clause per key, one per line;
// MariaDB tables also get the engine, character set and collation.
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
    // m_full is prepared in the initializer list, which relies on m_db, m_table, m_columns and
    // m_rowsPerStatement being declared before it. About 1000 values go into one statement: 7
    // columns give 142 rows, 994 placeholders.
    TableWriter(QSqlDatabase &db, const TableDef &table)
        : m_db(db)
        , m_table(table)
        , m_columns(int(table.Columns.size()))
        , m_rowsPerStatement(std::max(1, 1000 / m_columns))
        , m_full(Prepare(m_rowsPerStatement))
    {
        m_values.reserve(m_rowsPerStatement * m_columns);
    }

    // Values pile up row after row; they line up with the placeholders only when every row gives
    // one value per column.
    void Add(QVariant value) override { m_values.append(std::move(value)); }

    void EndRow() override
    {
        if (++m_rows == m_rowsPerStatement)
            Flush(m_full);
    }

    // Must be called after the last row, or a partial batch is never written. With 300 rows of
    // 142, two full statements run and a third of 16 rows is prepared here; with no leftover rows
    // nothing more runs.
    qint64 Finish()
    {
        if (m_rows > 0) {
            QSqlQuery last = Prepare(m_rows);
            Flush(last);
        }
        return m_written;
    }

private:
    // For 2 columns and 3 rows: INSERT INTO t (a,b) VALUES (?,?),(?,?),(?,?).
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

    // Binds by position, then resets the counters so the same prepared statement serves the next
    // batch.
    void Flush(QSqlQuery &query)
    {
        for (qsizetype i = 0; i < m_values.size(); ++i)
            query.bindValue(int(i), m_values.at(i));
        if (!query.exec())
            Fail(QStringLiteral("Cannot write table %1").arg(QLatin1String(m_table.Name)),
                 query.lastError());
        m_written += m_rows;
        m_rows = 0;
        m_values.clear();
    }

    // References: the database and table definition must outlive the writer.
    QSqlDatabase &m_db;
    const TableDef &m_table;
    const int m_columns;
    const int m_rowsPerStatement;
    QSqlQuery m_full;
    QVariantList m_values;
    int m_rows = 0;
    qint64 m_written = 0;
};

} // namespace

SampleDatabase::SampleDatabase(int scale)
    : m_scale(scale)
{
    if (scale < 1)
        throw Exception("Scale must be at least 1");
}

// Built once, in the order of sample::Tables().
const QStringList &SampleDatabase::TableNames()
{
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
    // Compared without case, as engines may report names in another case.
    const QStringList existing = db.tables(QSql::Tables);
    QStringList present;
    for (const QString &name : TableNames())
        if (existing.contains(name, Qt::CaseInsensitive))
            present.append(name);
    if (!replace && !present.isEmpty())
        throw Exception("Table " + present.first().toStdString() + " exists already");

    QSqlQuery query(db);
    auto run = [&](const QString &sql) {
        if (!query.exec(sql))
            Fail(QStringLiteral("Cannot write the sample database"), query.lastError());
    };
    // MariaDB commits before every CREATE and DROP, so there the tables are
    // made before the transaction and dropped again when filling fails.
    const bool transactionalDdl = engine != Engine::MySql;
    // Prepended, so it lists the tables in the reverse of the order they were created in.
    QStringList created;
    if (transactionalDdl && !db.transaction())
        Fail(QStringLiteral("Cannot start a transaction"), db.lastError());
    try {
        // Tables are dropped in the reverse of the order they are created in.
        for (auto table = sample::Tables().rbegin(); table != sample::Tables().rend(); ++table)
            if (present.contains(QLatin1String(table->Name)))
                run(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table->Name)));
        for (const TableDef &table : sample::Tables()) {
            run(CreateStatement(engine, table));
            created.prepend(QLatin1String(table.Name));
        }
        if (!transactionalDdl && !db.transaction())
            Fail(QStringLiteral("Cannot start a transaction"), db.lastError());

        sample::SampleRows rows(m_scale);
        // Each filler's position must match its table's position in sample::Tables(), as the loop
        // below pairs them by index.
        const std::vector<std::function<void(sample::RowSink &)>> fillers = {
            [&](sample::RowSink &sink) { rows.Customers(sink); },
            [&](sample::RowSink &sink) { rows.Employees(sink); },
            [&](sample::RowSink &sink) { rows.Vendors(sink); },
            [&](sample::RowSink &sink) { rows.Parts(sink); },
            [&](sample::RowSink &sink) { rows.Orders(sink); },
            [&](sample::RowSink &sink) { rows.Items(sink); },
        };
        qint64 written = 0;
        for (std::size_t i = 0; i < fillers.size(); ++i) {
            TableWriter writer(db, sample::Tables()[i]);
            fillers[i](writer);
            written += writer.Finish();
        }
        // Indexes for the joins, made once the rows are in; MariaDB has made
        // them with the foreign keys.
        if (engine != Engine::MySql)
            for (const TableDef &table : sample::Tables())
                for (const char *column : table.Indexed)
                    run(QStringLiteral("CREATE INDEX %1_%2 ON %1 (%2)")
                            .arg(QLatin1String(table.Name), QLatin1String(column)));
        if (!db.commit())
            Fail(QStringLiteral("Cannot write the sample database"), db.lastError());
        return written;
    } catch (...) {
        // On MariaDB, the tables made before the transaction are dropped again, in the reverse of
        // their creation order; errors of these drops are ignored and the first failure is
        // rethrown.
        db.rollback();
        if (!transactionalDdl)
            for (const QString &name : created)
                query.exec(QStringLiteral("DROP TABLE %1").arg(name));
        throw;
    }
}

} // namespace tessera
