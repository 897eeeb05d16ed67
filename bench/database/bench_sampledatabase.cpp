// Rows per second that the sample database generator writes into a new
// SQLite file, at the demo's scale and at scale 250 (about 1.3 million rows,
// a million of them items).
#include <tessera/sampledatabase.h>

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace tessera {
namespace {

void BM_WriteSampleIntoSqlite(benchmark::State &state)
{
    const int scale = int(state.range(0));
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("bench"));
            db.setDatabaseName(dir.filePath(QStringLiteral("sample.sqlite")));
            if (!db.open()) {
                state.SkipWithError("cannot open SQLite");
                return;
            }
            state.ResumeTiming();
            rows += SampleDatabase(scale).Write(db, false);
            state.PauseTiming();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
        state.ResumeTiming();
    }
    state.counters["rows"] = benchmark::Counter(double(rows) / double(state.iterations()));
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteSampleIntoSqlite)->Arg(1)->Arg(250)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(1);

} // namespace
} // namespace tessera
