#!/usr/bin/env bash
# Configures and builds the full project into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# ccache, where installed, lets a rebuild after a small change take seconds.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build
