#!/usr/bin/env bash
# Builds the release game (only the game and the libraries it links, not the tests or benchmarks)
# and starts it; arguments go to the game (see README for its flags).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tumblestack
exec build/release/tumblestack "$@"
