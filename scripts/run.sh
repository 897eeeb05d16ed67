#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the main job. Until Tessera
# Bench exists that is tessera-sql printing the statement of the sample query
# on the sample structure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
build/cli/tessera-sql tests/data/dbdemos.dbs tests/data/sample.qry
