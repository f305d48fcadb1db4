#!/usr/bin/env bash
# Formats every C++ source with the repository's .clang-format; --check only reports files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=format
case "${1:-}" in
"") ;;
--check) mode=check ;;
*)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

command -v clang-format >/dev/null || { echo "format: clang-format is not installed (Debian package clang-format)" >&2; exit 1; }

mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.in' | grep -E '\.(cpp|h|hpp)$' | while read -r f; do [[ -f "$f" ]] && echo "$f"; done)

if [[ $mode == format ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi

differ=()
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        differ+=("$f")
    fi
done
if [[ ${#differ[@]} -gt 0 ]]; then
    echo "format: ${#differ[@]} file(s) differ from .clang-format (run scripts/format.sh):" >&2
    printf '  %s\n' "${differ[@]}" >&2
    exit 1
fi
echo "format: all ${#files[@]} files match"
