// Speed of the query model on large condition trees: building the statement,
// and writing and reading the query text.
#include "benchquerytree.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <tessera/dsfield.h>
#include <memory>
#include <new>
#include <tessera/oxdbstructure.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>
#include <string>

namespace {

// Every allocation of the program passes here, so a benchmark can tell what
// one run of the measured code allocated.
std::size_t g_allocatedBytes = 0;
std::size_t g_allocations = 0;

} // namespace

// GCC pairs the inlined free() below with the new-expressions of callers and
// warns; the pairing is right, since both sides are replaced here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(std::size_t size)
{
    g_allocatedBytes += size;
    ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace tessera;

struct Fixture
{
    explicit Fixture(int conditions)
    {
        structure.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
        model.SetDbStruct(&structure);
        model.SetRFieldsText(BenchRFieldsText());
        TreeMaker(structure, conditions).Fill(*model.RootBracket());
        model.SetActive(true);
    }

    TOxDBStructure structure;
    QueryModel model;
};

std::size_t TextBytes(const StringList &lines)
{
    std::size_t bytes = 0;
    for (const std::string &line : lines)
        bytes += line.size() + 1;
    return bytes;
}

void BM_BuildQueryAndGetSQL(benchmark::State &state)
{
    const int conditions = int(state.range(0));
    Fixture fixture(conditions);
    QueryModel &model = fixture.model;

    // One run outside the loop measures what a build allocates.
    model.BuildQuery();
    model.QResult().GetSQL();
    const std::size_t bytesBefore = g_allocatedBytes;
    const std::size_t countBefore = g_allocations;
    model.BuildQuery();
    const std::size_t statementBytes = TextBytes(model.QResult().GetSQL());
    const std::size_t allocated = g_allocatedBytes - bytesBefore;
    const std::size_t allocations = g_allocations - countBefore;

    for (auto _ : state) {
        model.BuildQuery();
        benchmark::DoNotOptimize(model.QResult().GetSQL().data());
    }
    state.SetItemsProcessed(state.iterations() * conditions);
    state.SetBytesProcessed(std::int64_t(state.iterations() * statementBytes));
    state.counters["statement_bytes"] = double(statementBytes);
    state.counters["alloc_bytes_per_cond"] = double(allocated) / conditions;
    state.counters["alloc_beyond_statement_per_cond"]
        = (double(allocated) - double(statementBytes)) / conditions;
    state.counters["allocs_per_cond"] = double(allocations) / conditions;
}
BENCHMARK(BM_BuildQueryAndGetSQL)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The build step alone, to tell its share from the statement assembly's.
void BM_BuildQueryOnly(benchmark::State &state)
{
    const int conditions = int(state.range(0));
    Fixture fixture(conditions);
    for (auto _ : state) {
        fixture.model.BuildQuery();
        benchmark::DoNotOptimize(fixture.model.QResult().WhereLines.data());
    }
    state.SetItemsProcessed(state.iterations() * conditions);
}
BENCHMARK(BM_BuildQueryOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Both statements an application shows and runs: the one with the values
// written in, for people, and the one with placeholders, to run. Second
// argument 1: one build with placeholders gives both (GetShownSQL); 0: a
// build of each form, as Tessera Bench did before.
void BM_ShownAndRunStatements(benchmark::State &state)
{
    const int conditions = int(state.range(0));
    const bool once = state.range(1) != 0;
    Fixture fixture(conditions);
    QueryModel &model = fixture.model;
    for (auto _ : state) {
        if (once) {
            model.BuildQuery(ValueForm::Placeholders);
            benchmark::DoNotOptimize(model.QResult().GetShownSQL().data());
        } else {
            model.BuildQuery(ValueForm::Literals);
            benchmark::DoNotOptimize(model.QResult().GetSQL().data());
            model.BuildQuery(ValueForm::Placeholders);
        }
        benchmark::DoNotOptimize(model.QResult().GetSQL().data());
    }
    state.SetItemsProcessed(state.iterations() * conditions);
}
BENCHMARK(BM_ShownAndRunStatements)
    ->ArgsProduct({ { 1000, 100000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

void BM_SaveToStrings(benchmark::State &state)
{
    Fixture fixture(int(state.range(0)));
    StringList lines;
    fixture.model.SaveToStrings(lines);
    const std::size_t bytes = TextBytes(lines);
    for (auto _ : state) {
        fixture.model.SaveToStrings(lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_SaveToStrings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadFromStrings(benchmark::State &state)
{
    Fixture fixture(int(state.range(0)));
    StringList lines;
    fixture.model.SaveToStrings(lines);
    const std::size_t bytes = TextBytes(lines);
    QueryModel reader;
    reader.SetDbStruct(&fixture.structure);
    for (auto _ : state) {
        reader.LoadFromStrings(lines);
        benchmark::DoNotOptimize(reader.RootBracket());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_LoadFromStrings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
