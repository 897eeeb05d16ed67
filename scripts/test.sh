#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite:
# first the full build (widget tests on the offscreen platform), then the
# installed package used by an application outside the tree, then the
# toolkit-free core again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

export QT_QPA_PLATFORM=offscreen

# A PostgreSQL and a MariaDB server of the suite's own, stopped on every way
# out, also when a test fails. The eval sets TESSERA_TEST_PGSQL_URL and
# TESSERA_TEST_MARIADB_URL; data the tests need in the servers is loaded
# after it, through those URLs.
servers=build/dbservers
trap 'scripts/dbservers.sh stop "$servers"' EXIT
server_urls=$(scripts/dbservers.sh start "$servers")
eval "$server_urls"
# The scale-1 sample database in both servers, for the runs of tessera-sql
# that the tests compare with the build's SQLite file.
build/cli/tessera-sampledb --replace "$TESSERA_TEST_PGSQL_URL"
build/cli/tessera-sampledb --replace "$TESSERA_TEST_MARIADB_URL"

ctest --test-dir build --output-on-failure --no-tests=error
scripts/dbservers.sh stop "$servers"

# The package as an application sees it: installed into a scratch prefix,
# found with find_package(Tessera), the consumer built and run against it.
# Its statement must be the one tessera-sql prints for the same query.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install build --prefix "$scratch/prefix" >/dev/null
cmake -S examples/consumer -B "$scratch/consumer" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/consumer"
"$scratch/consumer/tessera-consumer" tests/data/dbdemos.dbs tests/data/sample.qry --print \
  >"$scratch/consumer.sql"
"$scratch/prefix/bin/tessera-sql" tests/data/dbdemos.dbs tests/data/sample.qry >"$scratch/expected.sql"
diff -u "$scratch/expected.sql" "$scratch/consumer.sql"
echo "Consumer against the installed package: OK"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTESSERA_CORE_ONLY=ON -DTESSERA_SANITIZE=ON -DTESSERA_BENCH=OFF >/dev/null
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error

# Fuzz targets for a short fixed time each, where Debian's clang is installed.
if command -v clang++-14 >/dev/null; then
  scripts/fuzz.sh 20
fi
