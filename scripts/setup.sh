#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing Tessera.
# Only packages that are missing are installed, so a second run costs nothing.
set -euo pipefail

packages=(
  # build; ccache makes a rebuild after a small change take seconds
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev
  # translations: lupdate and lrelease, and Qt's own German for standard dialogs
  qt6-l10n-tools qt6-translations-l10n
  # Qt Designer plugin (UiPlugin) and its test (UiTools, which needs OpenGL)
  qt6-tools-dev libqt6opengl6-dev
  # reference documentation
  doxygen
  # command line of tessera-sql and tessera-sampledb
  libcli11-dev
  # tests and benchmarks; the fonts the demo's tests measure text with
  libgtest-dev libbenchmark-dev libsqlite3-dev fonts-dejavu-core
  # Tessera Bench on a virtual display, as scripts/run.sh suggests without one
  xvfb xauth
  # fuzz targets
  clang-14 libclang-rt-14-dev
  # the database layer's drivers, and the servers its tests start
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql
  # their client libraries' headers, for stopping a statement on the server
  libpq-dev libmariadb-dev
  postgresql mariadb-server mariadb-client
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
