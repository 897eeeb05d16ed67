#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each of
# them from its seed corpus (tests/data) for the given number of seconds
# (default 20), or until TESSERA_FUZZ_RUNS executions when that is set (a long
# run: `TESSERA_FUZZ_RUNS=10000000 TESSERA_FUZZ_SEED=$RANDOM scripts/fuzz.sh 3600`).
# New inputs go to build-fuzz/corpus/, never into tests/data.
# A crash or a broken property fails the script once the runs have ended;
# libFuzzer saves the input as build-fuzz/crash-* for a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSERA_FUZZ=ON -DTESSERA_CORE_ONLY=ON -DTESSERA_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_structtext fuzz_querytext fuzz_values fuzz_statementcheck

# seed TARGET SEED_FILE...: the seeds are copied aside, as libFuzzer may add
# to a corpus folder it is given.
seed() {
  local target="$1"; shift
  local seeds="build-fuzz/seeds/$target"
  rm -rf "$seeds"; mkdir -p "$seeds" "build-fuzz/corpus/$target"
  cp "$@" "$seeds/"
}

# fuzz TARGET: one run, its output in build-fuzz/TARGET.log.
fuzz() {
  local target="$1"
  # A fixed seed (TESSERA_FUZZ_SEED to change it) keeps the test command's
  # short runs repeatable; long runs for finding faults pass their own seed.
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "./fuzz/$target" -seed="${TESSERA_FUZZ_SEED:-1}" -max_total_time="$seconds" -runs="${TESSERA_FUZZ_RUNS:--1}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "corpus/$target" "seeds/$target") >"build-fuzz/$target.log" 2>&1
}

data=tests/data
targets=(fuzz_structtext fuzz_querytext fuzz_values fuzz_statementcheck)
seed fuzz_structtext "$data"/*.dbs "$data"/roundtrip/*.dbs
seed fuzz_querytext "$data"/*.qry
seed fuzz_values "$data"/fuzz/values/*
seed fuzz_statementcheck "$data"/fuzz/statements/*

# Each run is one process on one core: the targets run side by side, as
# many at a time as there are cores (TESSERA_FUZZ_JOBS to change that), each
# for the whole time given.
jobs="${TESSERA_FUZZ_JOBS:-$(nproc)}"
declare -A pids
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  echo "Fuzzing $target for ${seconds}s"
  fuzz "$target" &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  log="build-fuzz/$target.log"
  echo "$target:"
  # The last status line carries the coverage (cov: edges, ft: features).
  grep -E '^#[0-9]+[[:space:]].*cov:' "$log" | tail -n 1 || true
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    failed=1
  fi
done
exit "$failed"
