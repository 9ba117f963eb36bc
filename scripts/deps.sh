#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Usage: scripts/deps.sh [extra package...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl1-mesa-dev
  libsqlite3-dev sqlite3 libbenchmark-dev libcups2-dev
  fonts-liberation qt6-translations-l10n
  qt6-svg-dev libdxflib-dev qt6-charts-dev libqt6opengl6-dev libpolyclipping-dev xfoil
  nodejs  # the tests read the hot-wire G-code back with an npm parser (npm below)
  dpkg-dev  # cpack -G DEB finds the package's dependencies with dpkg-shlibdeps
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with nodejs from other sources than Debian's, where its own package would clash.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The G-code reader of the tests (tests/foam/reader), from the npm registry at the version its
# package-lock.json pins.
reader="$root/tests/foam/reader"
if [ ! -f "$reader/node_modules/gcode-parser/package.json" ]; then
  (cd "$reader" && npm ci --no-audit --no-fund --loglevel=error)
fi
