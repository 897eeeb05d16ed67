// Speed of the query model on large condition trees: building the statement,
// and writing and reading the query text.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <tessera/dsfield.h>
#include <memory>
#include <new>
#include <tessera/oxdbstructure.h>
#include <tessera/oxquerymodel.h>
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

struct CondSpec
{
    const char *field;
    const char *operat;
    const char *value1;
    const char *value2;
};

// The demo structure's fields with operations, in turn.
const CondSpec Specs[] = {
    { "EMPLOYEE.LastName", "StartingWith", "S", "" },
    { "CUSTOMER.Company", "Contains", "Dive", "" },
    { "ORDERS.PaymentMethod", "EqualTo", "AmEx", "" },
    { "VENDORS.VendorName", "NotEqual", "O'Brien & Sons", "" },
    { "ORDERS.SaleDate", "Between", "1995-01-01", "1995-12-31 12:00:00" },
    { "EMPLOYEE.FirstName", "InList", "'Ann','Bob'", "" },
};

class TreeMaker
{
public:
    TreeMaker(TOxDBStructure &structure, int conditions)
        : m_structure(structure)
        , m_remaining(conditions)
    { }

    // Brackets of four rows, nested up to five levels below the root: inner
    // brackets hold two conditions and two brackets, the deepest four conditions.
    void Fill(TFilterBracket &root)
    {
        while (m_remaining > 0)
            FillBracket(*root.AddBracket(), 1);
    }

private:
    void FillBracket(TFilterBracket &bracket, int depth)
    {
        bracket.SetLinkType(std::uint8_t(m_linkTypes++ % 4));
        for (int i = 0; i < 4 && m_remaining > 0; ++i) {
            if (depth < 5 && i % 2 == 1)
                FillBracket(*bracket.AddBracket(), depth + 1);
            else
                AddCond(bracket);
        }
    }

    void AddCond(TFilterBracket &bracket)
    {
        const CondSpec &spec = Specs[m_next++ % std::size(Specs)];
        TFilterCond *cond = bracket.AddCond();
        cond->SetField(m_structure.FindField(TDSNameKind::nkFullName, spec.field));
        cond->SetOperat(m_structure.FindOperation(spec.operat));
        cond->SetValue(1, spec.value1);
        cond->SetValue(2, spec.value2);
        --m_remaining;
    }

    TOxDBStructure &m_structure;
    int m_remaining;
    unsigned m_next = 0;
    unsigned m_linkTypes = 0;
};

struct Fixture
{
    explicit Fixture(int conditions)
    {
        structure.LoadFromFile(std::string(TESSERA_TEST_DATA) + "/dbdemos.dbs");
        model.SetDbStruct(&structure);
        model.SetRFieldsText({ "[RFields]", "Count=2", "", "[RField1]", "Formula=@1",
                               "Fields=CUSTOMER.Company", "Name=Company", "Caption=Company",
                               "Sorting=1", "", "[RField2]", "Formula=@1", "Fields=ORDERS.SaleDate",
                               "Name=SaleDate", "Caption=SaleDate", "Sorting=2", "" });
        TreeMaker(structure, conditions).Fill(*model.RootBracket());
        model.SetActive(true);
    }

    TOxDBStructure structure;
    TOxQueryModel model;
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
    TOxQueryModel &model = fixture.model;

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
    TOxQueryModel reader;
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
