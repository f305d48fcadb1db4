#!/usr/bin/env bash
# The soak as CI runs it from the command line: a few thousand random events on a fixed seed, the
# invariants checked every frame; the summary line and the exit code say how it went.
set -euo pipefail
game="$1"
events="${2:-3000}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for seed in 3 11; do
    "$game" --headless --monkey "$events" --seed "$seed" --log-level error > "$out" 2>&1 || { cat "$out" >&2; echo "FAIL: seed $seed exited $?" >&2; exit 1; }
    grep -q "^MONKEY: [0-9]* events, [0-9]* frames, .* 0 invariant breaks$" "$out" || { cat "$out" >&2; echo "FAIL: seed $seed" >&2; exit 1; }
done
# The same seed plays the same game.
a="$("$game" --headless --monkey 2000 --seed 5 --log-level error 2>&1)"
b="$("$game" --headless --monkey 2000 --seed 5 --log-level error 2>&1)"
[ "$a" = "$b" ] || { echo "FAIL: seed 5 played differently twice: $a / $b" >&2; exit 1; }
echo ok
