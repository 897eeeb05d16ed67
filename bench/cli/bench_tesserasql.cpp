// Whole-process time of tessera-sql, from query file to printed statement,
// for several builds side by side in one run:
//   bench_tesserasql STRUCTURE.dbs NAME=TESSERA_SQL... -- QUERY.qry...
// Every binary runs on every query file with its output sent to /dev/null;
// the time is the wall time of the process, and the counters give its user
// and system CPU time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double UserSeconds = 0;
    double SystemSeconds = 0;
};

Run RunOnce(const std::string &binary, const std::string &structure, const std::string &query)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv { const_cast<char *>(binary.c_str()),
                               const_cast<char *>(structure.c_str()),
                               const_cast<char *>(query.c_str()), nullptr };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s failed on %s\n", binary.c_str(), query.c_str());
    run.UserSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
    run.SystemSeconds = double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> binaries;
    std::vector<std::string> queries;
    std::string structure;
    bool afterSeparator = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--")
            afterSeparator = true;
        else if (afterSeparator)
            queries.push_back(arg);
        else if (structure.empty())
            structure = arg;
        else if (const auto eq = arg.find('='); eq != std::string::npos)
            binaries.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
    }
    if (structure.empty() || binaries.empty() || queries.empty()) {
        std::fputs("Usage: bench_tesserasql STRUCTURE.dbs NAME=TESSERA_SQL... -- QUERY.qry...\n",
                   stderr);
        return 2;
    }
    // Query files first, so that the builds stand next to each other.
    for (const std::string &query : queries) {
        const std::string file = query.substr(query.find_last_of('/') + 1);
        for (const auto &[name, binary] : binaries) {
            benchmark::RegisterBenchmark(
                (file + "/" + name).c_str(),
                [binary = binary, structure, query](benchmark::State &state) {
                    double user = 0;
                    double system = 0;
                    for (auto _ : state) {
                        const Run run = RunOnce(binary, structure, query);
                        user += run.UserSeconds;
                        system += run.SystemSeconds;
                    }
                    state.counters["user_ms"] = 1000 * user / double(state.iterations());
                    state.counters["sys_ms"] = 1000 * system / double(state.iterations());
                })
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
