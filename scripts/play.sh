#!/usr/bin/env bash
# Builds the release game and starts it; arguments go to the game (see README for its flags).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/tumblestack "$@"
