// ReadStruct and WriteStruct on generated structures of 1,000 to 100,000
// fields; bytes per second are those of the text (CR LF line ends counted).
#include <tessera/oxdbstructure.h>

#include <benchmark/benchmark.h>
#include <map>
#include <random>

using namespace tessera;

namespace {

struct Sample
{
    StringList lines;
    std::size_t bytes = 0;
};

// Ten fields per table, each table linked to two earlier ones, three
// operations per field, every fifth field with a list of four captions.
const Sample &SampleOf(int fieldCount)
{
    static std::map<int, Sample> samples;
    Sample &sample = samples[fieldCount];
    if (!sample.lines.empty())
        return sample;
    std::mt19937 random { unsigned(fieldCount) };
    TOxDBStructure structure;
    const int tableCount = std::max(1, fieldCount / 10);
    for (int i = 0; i < tableCount; ++i) {
        const std::string name = "TABLE" + std::to_string(i);
        structure.AddTable(name, "Table " + std::to_string(i));
        structure.Tables(i)->Alias = "T" + std::to_string(i);
        for (int l = 0; l < 2 && i > 0; ++l)
            structure.AddLink(name, "TABLE" + std::to_string(random() % i), "Id",
                              "Ref" + std::to_string(l), std::uint8_t(random() % 4));
    }
    structure.DefaultMainTable = structure.Tables(0);
    for (int i = 0; i < fieldCount; ++i) {
        structure.AddField("Field" + std::to_string(i), "Display name " + std::to_string(i),
                           nullptr);
        TDSField *field = structure.Fields(i);
        field->Table = structure.Tables(i % tableCount);
        field->FieldType = 1 + int(random() % 22);
        field->FieldSize = int(random() % 100);
        for (int o = 0; o < 3; ++o)
            field->Operats.push_back(int(random() % structure.OperationCount()));
        if (i % 5 == 0) {
            field->SetEditType(etList);
            field->ListEditor()->Items = { "First \"choice\"", "Second", "Third", "Fourth" };
            field->ListEditor()->Values = { "1", "2", "3", "4" };
        } else if (i % 7 == 0) {
            field->SetEditType(etCustom);
        }
    }
    structure.WriteStruct(sample.lines);
    for (const std::string &line : sample.lines)
        sample.bytes += line.size() + 2;
    return sample;
}

void BM_WriteStruct(benchmark::State &state)
{
    const Sample &sample = SampleOf(int(state.range(0)));
    TOxDBStructure structure;
    structure.ReadStruct(sample.lines);
    StringList lines;
    for (auto _ : state) {
        structure.WriteStruct(lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sample.bytes));
    state.counters["text_MB"] = double(sample.bytes) / 1e6;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteStruct)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReadStruct(benchmark::State &state)
{
    const Sample &sample = SampleOf(int(state.range(0)));
    TOxDBStructure structure;
    for (auto _ : state) {
        structure.ReadStruct(sample.lines);
        benchmark::DoNotOptimize(structure.FieldCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sample.bytes));
    state.counters["text_MB"] = double(sample.bytes) / 1e6;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadStruct)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A baseline that is linear by any measure: joining the same lines into one
// text. Its growth from size to size is the machine's (caches, memory), and
// the two above are best read against it.
void BM_JoinLines(benchmark::State &state)
{
    const Sample &sample = SampleOf(int(state.range(0)));
    for (auto _ : state) {
        std::string text = JoinLines(sample.lines);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sample.bytes));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JoinLines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
