#!/usr/bin/env bash
# Configures and builds the full project into build/. Arguments are CMake
# options that override the defaults (scripts/test.sh leaves out the
# benchmarks, for one: -DTESSERA_BENCH=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# ccache, where installed, lets a rebuild after a small change take seconds.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A unity build compiles each target's sources in batches: Qt's and
# GoogleTest's headers are read, and their templates made, once per batch
# instead of once per source, which halves a build from scratch.
# Line tables are the debug information a backtrace needs; full debug
# information makes our larger sources take a third longer to compile.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DTESSERA_BENCH=ON "$@" >/dev/null
cmake --build build
