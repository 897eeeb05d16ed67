// How long a structure takes to make from a database of 1,000 tables of 10
// columns each (a foreign key from each table to the one before it), opening
// the connection included: an SQLite file, and a PostgreSQL database made on
// the server that TESSERA_TEST_PGSQL_URL names (scripts/dbservers.sh starts
// one). The target is under 2 s.
#include <tessera/databaseconnections.h>
#include <tessera/structurefromdatabase.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace tessera {
namespace {

constexpr int TableCount = 1000;

QStringList CreateStatements()
{
    QStringList statements;
    for (int i = 0; i < TableCount; ++i) {
        const QString name = QStringLiteral("table_%1").arg(i, 4, 10, QLatin1Char('0'));
        QString columns = QStringLiteral(
            "id INTEGER PRIMARY KEY, name VARCHAR(40), note TEXT, amount NUMERIC(10,2), "
            "ratio REAL, created TIMESTAMP, due DATE, done BOOLEAN, code CHAR(4)");
        if (i > 0)
            columns += QStringLiteral(", previous INTEGER REFERENCES table_%1 (id)")
                           .arg(i - 1, 4, 10, QLatin1Char('0'));
        else
            columns += QStringLiteral(", previous INTEGER");
        statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns);
    }
    return statements;
}

// Runs the statements on a writable connection, in one transaction when
// asked (PostgreSQL makes and drops databases only outside one).
bool Write(const QString &database, const QStringList &statements, benchmark::State &state,
           bool inTransaction = true)
{
    const QString connection = QStringLiteral("bench-writer");
    bool ok = true;
    {
        QSqlDatabase db
            = OpenDatabase(ResolveDatabaseName(database), connection, AccessMode::ReadWrite);
        if (inTransaction)
            db.transaction();
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                state.SkipWithError(query.lastError().text().toStdString().c_str());
                ok = false;
                break;
            }
        }
        ok = ok && (!inTransaction || db.commit());
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

void Measure(benchmark::State &state, const QString &database)
{
    int fields = 0;
    for (auto _ : state) {
        DatabaseConnections connections;
        const GeneratedStructure generated = StructureFromDatabase(connections, database);
        fields = generated.Structure->FieldCount();
    }
    state.counters["tables"] = TableCount;
    state.counters["fields"] = fields;
}

void BM_StructureFromSqlite(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString database = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("wide.sqlite"));
    if (!Write(database, CreateStatements(), state))
        return;
    Measure(state, database);
}
BENCHMARK(BM_StructureFromSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StructureFromPostgreSql(benchmark::State &state)
{
    const QString server = qEnvironmentVariable("TESSERA_TEST_PGSQL_URL");
    if (server.isEmpty()) {
        state.SkipWithError("TESSERA_TEST_PGSQL_URL is not set (scripts/dbservers.sh)");
        return;
    }
    if (!Write(server,
               { QStringLiteral("DROP DATABASE IF EXISTS tessera_bench_wide WITH (FORCE)"),
                 QStringLiteral("CREATE DATABASE tessera_bench_wide") },
               state, false))
        return;
    const QString database = server.left(server.lastIndexOf(QLatin1Char('/')) + 1)
        + QStringLiteral("tessera_bench_wide");
    if (!Write(database, CreateStatements(), state))
        return;
    Measure(state, database);
}
BENCHMARK(BM_StructureFromPostgreSql)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tessera
