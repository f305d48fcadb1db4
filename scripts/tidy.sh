#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the game, tools, tests and bench sources with the release
# build's compile commands; exits non-zero when it reports anything.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v run-clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed (Debian package clang-tidy)" >&2; exit 1; }
[[ -f build/release/compile_commands.json ]] || cmake --preset release >/dev/null

out=$(run-clang-tidy -p build/release -j "${JOBS:-8}" -quiet "$PWD/(src|tools|tests|bench)/" 2>&1 | sed 's/\x1b\[[0-9;]*m//g')
found=$(grep -E "^$PWD/.*: (warning|error):" <<<"$out" | sort -u || true)
if [[ -n "$found" ]]; then
    echo "$found" | sed "s|^$PWD/||" >&2
    echo "tidy: $(wc -l <<<"$found") finding(s)" >&2
    exit 1
fi
echo "tidy: clean"
