#!/usr/bin/env bash
# Builds the release game and packs it as a .deb in build/release/packages/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
cd build/release
cpack -G DEB --config CPackConfig.cmake
