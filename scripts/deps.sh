#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Usage: scripts/deps.sh [extra package...]
set -euo pipefail

packages=(
  cmake g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl1-mesa-dev
  libsqlite3-dev sqlite3 libbenchmark-dev libcups2-dev
  fonts-liberation qt6-translations-l10n
  qt6-svg-dev libdxflib-dev qt6-charts-dev libqt6opengl6-dev libpolyclipping-dev xfoil
  dpkg-dev  # cpack -G DEB finds the package's dependencies with dpkg-shlibdeps
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
