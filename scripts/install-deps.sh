#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev libcli11-dev
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev libqt6svg6 fonts-dejavu-core
  libssl3 ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev librsvg2-bin desktop-file-utils appstream man-db lintian
  libglib2.0-bin shared-mime-info
  dtv-scan-tables
  poppler-utils
)
# --clang (or --fuzz): the compiler and runtimes of the fuzz targets and of scripts/sanitize.sh.
if [ "${1:-}" = "--fuzz" ] || [ "${1:-}" = "--clang" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
