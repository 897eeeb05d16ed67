// FindPath on structures of 100 to 10,000 tables with about three links per
// table, from the first table to the table a search reaches last; and the
// plain level-by-level expansion on the same structures where it finishes.
#include <tessera/oxdbstructure.h>
#include "plainfindpath.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

using namespace tessera;

namespace {

struct Sample
{
    std::unique_ptr<TOxDBStructure> structure;
    std::string first;
    std::string farthest;
};

enum class Shape {
    // A random tree plus two random links per table: about three links per
    // table and few levels, as real schemas have.
    Random,
    // Every table linked to the next three: also about three links per table,
    // but chains as long as a third of the tables, where the number of
    // loop-free chains explodes.
    Lattice,
};

Sample &SampleOf(Shape shape, int tableCount)
{
    static std::map<std::pair<Shape, int>, Sample> samples;
    Sample &sample = samples[{ shape, tableCount }];
    if (sample.structure)
        return sample;
    sample.structure = std::make_unique<TOxDBStructure>();
    TOxDBStructure &structure = *sample.structure;
    std::mt19937 random { unsigned(tableCount) };
    const auto name = [](unsigned index) { return "T" + std::to_string(index); };
    for (int i = 0; i < tableCount; ++i)
        structure.AddTable(name(unsigned(i)), "");
    if (shape == Shape::Random) {
        for (int i = 1; i < tableCount; ++i)
            structure.AddLink(name(random() % unsigned(i)), name(unsigned(i)), "a", "b", 0);
        for (int i = 0; i < tableCount * 2; ++i)
            structure.AddLink(name(random() % unsigned(tableCount)),
                              name(random() % unsigned(tableCount)), "a", "b", 0);
    } else {
        for (int i = 0; i < tableCount; ++i) {
            for (int step = 1; step <= 3 && i + step < tableCount; ++step)
                structure.AddLink(name(unsigned(i)), name(unsigned(i + step)), "a", "b", 0);
        }
    }

    // The table a breadth-first walk from the first table reaches last.
    std::vector<char> seen(std::size_t(tableCount), 0);
    std::vector<TDSTable *> queue { structure.Tables(0) };
    seen[0] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (const TDSLink *link : queue[head]->LinkList()) {
            TDSTable *other = link->Table1 == queue[head] ? link->Table2 : link->Table1;
            if (!seen[std::size_t(other->Index)]) {
                seen[std::size_t(other->Index)] = 1;
                queue.push_back(other);
            }
        }
    }
    sample.first = structure.Tables(0)->TableName();
    sample.farthest = queue.back()->TableName();
    return sample;
}

template<Shape shape> void BM_FindPath(benchmark::State &state)
{
    Sample &sample = SampleOf(shape, int(state.range(0)));
    int length = 0;
    for (auto _ : state) {
        TDSPath &path = sample.structure->FindPath(sample.first, sample.farthest);
        length = path.Count();
        benchmark::DoNotOptimize(length);
    }
    state.counters["path_tables"] = length;
    // The work of one search: every table once and every entry of the
    // tables' link lists once (each link stands in two lists).
    const double entries
        = double(sample.structure->TableCount()) + 2.0 * double(sample.structure->LinkCount());
    state.counters["list_entries"] = entries;
    state.counters["time_per_entry"] = benchmark::Counter(
        entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}
// 3,000 and 30,000 show where the structure outgrows the processor's caches.
BENCHMARK(BM_FindPath<Shape::Random>)
    ->Name("BM_FindPath/random")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FindPath<Shape::Lattice>)
    ->Name("BM_FindPath/lattice")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN);

// The plain expansion keeps every chain of a level in memory; the budget
// stops it before it exhausts the machine.
constexpr std::size_t ChainBudget = 2'000'000;

template<Shape shape> void BM_PlainFindPath(benchmark::State &state)
{
    Sample &sample = SampleOf(shape, int(state.range(0)));
    std::size_t chains = 0;
    for (auto _ : state) {
        try {
            auto path = tessera::testing::PlainFindPath(*sample.structure, sample.first,
                                                        sample.farthest, ChainBudget, &chains);
            benchmark::DoNotOptimize(path.data());
        } catch (const tessera::testing::PlainPathBudgetExceeded &) {
            state.SkipWithError("did not finish within 2,000,000 chains");
            break;
        }
    }
    state.counters["chains"] = double(chains);
}
BENCHMARK(BM_PlainFindPath<Shape::Random>)
    ->Name("BM_PlainFindPath/random")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFindPath<Shape::Lattice>)
    ->Name("BM_PlainFindPath/lattice")
    ->Arg(20)
    ->Arg(30)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
