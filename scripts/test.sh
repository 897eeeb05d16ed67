#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite:
# first the full build and the reference documentation, then the tests
# (widget tests on the offscreen platform), then the installed package used by
# an application outside the tree, then the tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets
# briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

# A PostgreSQL and a MariaDB server of the suite's own, and a scratch folder:
# both cleared on every way out, also when a test fails.
servers=build/dbservers
scratch=$(mktemp -d)
cleanup() {
  scripts/dbservers.sh stop "$servers" || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Each step says when it starts, so that a slow run shows where the time went.
step() {
  echo "== $1 (${SECONDS} s in)"
}

step "Main build"
# The benchmarks are not run here, so not built either.
scripts/build.sh -DTESSERA_BENCH=OFF

# The reference documentation of the public headers: a public class or member
# without a doc comment, or broken markup, is a Doxygen warning and fails it.
step "Reference documentation"
if command -v doxygen >/dev/null; then
  if ! cmake --build build --target docs; then
    cat build/docs/warnings.log >&2
    exit 1
  fi
fi

export QT_QPA_PLATFORM=offscreen
# Tests run side by side, one per core; those that share something (the
# servers' tables, Tessera Bench's settings) hold a RESOURCE_LOCK. A test
# that runs longer than the limit (stuck in a modal dialog, say) fails.
ctest_args=(--output-on-failure --no-tests=error -j "$(nproc)" --timeout 300)

# The eval sets TESSERA_TEST_PGSQL_URL and TESSERA_TEST_MARIADB_URL; data the
# tests need in the servers is loaded after it, through those URLs.
server_urls=$(scripts/dbservers.sh start "$servers")
eval "$server_urls"
# The scale-1 sample database in both servers, for the runs of tessera-sql
# that the tests compare with the build's SQLite file.
build/cli/tessera-sampledb --replace "$TESSERA_TEST_PGSQL_URL"
build/cli/tessera-sampledb --replace "$TESSERA_TEST_MARIADB_URL"

step "Tests"
ctest --test-dir build "${ctest_args[@]}"

# The package as an application sees it: installed into a scratch prefix,
# found with find_package(Tessera), the consumer built and run against it.
# Its statement must be the one tessera-sql prints for the same query.
step "The installed package"
cmake --install build --prefix "$scratch/prefix" >/dev/null
cmake -S examples/consumer -B "$scratch/consumer" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/consumer"
# It also runs the query on the sample database, by its name DBDEMOS, through
# the database layer: the same number of rows as tessera-sql --run gives on
# the installed file. Nothing installed may know the build folder, so the
# program, outside the prefix, finds the installed one.
# (Only what a program loads counts: debug information names the build folder
# by nature. strings reads an archive's members only when they are apart.)
for archive in $(find "$scratch/prefix" -name '*.a'); do
  mkdir -p "$scratch/objects/$(basename "$archive")"
  (cd "$scratch/objects/$(basename "$archive")" && ar x "$archive")
done
if strings -d "$scratch"/objects/*/*.o "$scratch"/prefix/bin/* | grep -F "$PWD/build"; then
  echo "The installed package holds the build folder's path" >&2
  exit 1
fi
sample="$scratch/prefix/share/tessera/dbdemos.sqlite"
"$scratch/consumer/tessera-consumer" tests/data/dbdemos.dbs tests/data/sample.qry --print \
  --count=DBDEMOS >"$scratch/consumer.out"
"$scratch/prefix/bin/tessera-sql" tests/data/dbdemos.dbs tests/data/sample.qry >"$scratch/expected.sql"
head -n -1 "$scratch/consumer.out" | diff -u "$scratch/expected.sql" -
rows=$("$scratch/prefix/bin/tessera-sql" --run --database="$sample" --format=tsv \
  tests/data/dbdemos.dbs tests/data/sample.qry | tail -n +2 | wc -l)
if [ "$rows" -eq 0 ] || [ "$(tail -n 1 "$scratch/consumer.out")" != "$rows rows" ]; then
  echo "Consumer counted '$(tail -n 1 "$scratch/consumer.out")', tessera-sql ran $rows rows" >&2
  exit 1
fi
# On the servers, through the one call that builds for the database it runs
# on, it finds the rows of SQLite: a query is never run in another engine's
# dialect.
for server in "$TESSERA_TEST_PGSQL_URL" "$TESSERA_TEST_MARIADB_URL"; do
  counted=$("$scratch/consumer/tessera-consumer" tests/data/dbdemos.dbs tests/data/sample.qry --print \
    --count="$server" | tail -n 1)
  if [ "$counted" != "$rows rows" ]; then
    echo "Consumer counted '$counted' on ${server%%://*}, SQLite has $rows rows" >&2
    exit 1
  fi
done
echo "Consumer against the installed package: OK"
scripts/dbservers.sh stop "$servers"

# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer, so
# that a use after free of a row, a model or a structure fails instead of
# passing by luck. The servers are stopped by now: tests that need a server
# run above only. This build makes only what the tests run, in unity batches
# like the main build; line tables are all the debug information a sanitizer
# report needs.
unset TESSERA_TEST_PGSQL_URL TESSERA_TEST_MARIADB_URL TESSERA_TEST_PGSQL_READER_URL \
  TESSERA_TEST_MARIADB_READER_URL TESSERA_TEST_MARIADB_ADMIN_URL TESSERA_TEST_RESTART_SERVERS \
  TESSERA_TEST_PGSQL_STANDBY_URL
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
step "Sanitizer build"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  "${launcher[@]}" -DTESSERA_SANITIZE=ON -DTESSERA_DESIGNER_PLUGIN=OFF -DTESSERA_PCH=OFF \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
# Programs the build runs (the sample database maker) are instrumented too.
ASAN_OPTIONS=detect_leaks=0 cmake --build build-sanitize --target test_programs
export UBSAN_OPTIONS=print_stacktrace=1
step "Tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1 \
  ctest --test-dir build-sanitize "${ctest_args[@]}" -R '^(structure|query)\.'
# Qt keeps allocations for the life of the process (fonts, the platform
# plugin) that the leak checker would report as leaks.
ASAN_OPTIONS=detect_leaks=0 \
  ctest --test-dir build-sanitize "${ctest_args[@]}" -R '^(cli|controls|database|demo|editor)\.'

# Fuzz targets for a short fixed time each, where Debian's clang is installed.
if command -v clang++-14 >/dev/null; then
  step "Fuzz targets"
  scripts/fuzz.sh 20
fi
step "Done"
