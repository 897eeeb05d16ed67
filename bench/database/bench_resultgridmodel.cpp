// The grid's model on results of 1,000 to 1,000,000 rows (ITEMS of the
// sample database at scale 250, in SQLite, and on the servers that
// TESSERA_BENCH_PGSQL_URL and TESSERA_BENCH_MARIADB_URL name): the time
// until its first 256 rows can be shown, and the peak resident size while
// it holds them, which should not grow with the result.
#include <tessera/databaseconnections.h>
#include <tessera/resultgridmodel.h>
#include <tessera/sampledatabase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace tessera {
namespace {

// The scale-250 sample database beside the build's scale-1 one, written on
// the first run (it takes a while).
QString LargeSample()
{
    const QString path = QStringLiteral(TESSERA_BUILD_DATA_DIR "/dbdemos-250.sqlite");
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).path());
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("writer"));
        db.setDatabaseName(partial);
        if (!db.open())
            return {};
        SampleDatabase(250).Write(db, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    QFile::rename(partial, path);
    return path;
}

// Resident sizes in kB from /proc: the peak since the last reset, and now.
long StatusKb(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Opens the model on the first rows of ITEMS and waits for 256 of them.
void GridFirstRows(benchmark::State &state, const QString &database)
{
    auto connections = std::make_shared<DatabaseConnections>();
    const QStringList statement
        = { QStringLiteral("Select I.OrderNo, I.ItemNo, I.PartNo, I.Qty, I.Discount"),
            QStringLiteral("From ITEMS I"),
            QStringLiteral("Limit %1").arg(state.range(0)) };

    const long before = StatusKb("VmRSS");
    ResetPeak();
    for (auto _ : state) {
        ResultGridModel model(connections);
        model.Open(database, statement);
        model.WaitForRows();
        while (model.rowCount() < 256 && model.canFetchMore()) {
            model.fetchMore();
            model.WaitForRows();
        }
        benchmark::DoNotOptimize(model.data(model.index(255, 4)));
        if (model.rowCount() < 256) {
            state.SkipWithError(("fewer than 256 rows: " + model.lastError().text().toStdString()).c_str());
            break;
        }
    }
    state.counters["peak_rss_kB"] = double(StatusKb("VmHWM"));
    state.counters["peak_growth_kB"] = double(StatusKb("VmHWM") - before);
}

void BM_GridFirstRows(benchmark::State &state)
{
    static const QString file = LargeSample();
    if (file.isEmpty()) {
        state.SkipWithError("cannot write the scale-250 sample database");
        return;
    }
    GridFirstRows(state, QStringLiteral("sqlite:") + file);
}
BENCHMARK(BM_GridFirstRows)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The same on a server: the variable names a database that holds the
// sample at scale 250 (tessera-sampledb --scale=250 URL).
void ServerFirstRows(benchmark::State &state, const char *variable)
{
    const QString database = qEnvironmentVariable(variable);
    if (database.isEmpty()) {
        state.SkipWithError((std::string(variable) + " is not set").c_str());
        return;
    }
    GridFirstRows(state, database);
}

void BM_GridFirstRowsPostgreSQL(benchmark::State &state)
{
    ServerFirstRows(state, "TESSERA_BENCH_PGSQL_URL");
}
void BM_GridFirstRowsMariaDB(benchmark::State &state)
{
    ServerFirstRows(state, "TESSERA_BENCH_MARIADB_URL");
}
BENCHMARK(BM_GridFirstRowsPostgreSQL)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFirstRowsMariaDB)->Arg(4000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessera
