#!/usr/bin/env bash
# Sets up the machine, builds everything and starts Tessera Bench on the
# bundled sample database DBDEMOS. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
Tessera Bench is built (build/demo/tbench), but its window needs a display and
none is set (neither DISPLAY nor WAYLAND_DISPLAY). Run scripts/run.sh from a
desktop session, or start the program on a virtual display:
  xvfb-run -a build/demo/tbench
MSG
  exit 1
fi

status=0
build/demo/tbench "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "Tessera Bench ended with status $status. If it could not open its window," \
       "check that the display ${DISPLAY:-${WAYLAND_DISPLAY:-}} can be reached." >&2
fi
exit "$status"
