#!/usr/bin/env bash
# Replays are deterministic: the same --seed and flags give the same log, run after run, also when
# the runs share the machine at the same time. A different seed plays different boards. Sixty levels
# unless told fewer: a sanitizer build plays a bonus round an order slower.
set -euo pipefail
game="$1"
levels="${2:-60}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

runs=4
for i in $(seq 1 $runs); do
    "$game" --headless --autoplay "$levels" --seed 1 2> "$dir/run$i.log" &
done
"$game" --headless --autoplay "$levels" --seed 2 2> "$dir/other.log" &
wait

grep -q "AUTOPLAY: won $levels levels" "$dir/run1.log" || fail "seed 1 did not win $levels levels: $(tail -n 3 "$dir/run1.log")"
for i in $(seq 2 $runs); do
    cmp -s "$dir/run1.log" "$dir/run$i.log" ||
        fail "run $i differs from run 1: $(diff "$dir/run1.log" "$dir/run$i.log" | head -n 6)"
done
cmp -s "$dir/run1.log" "$dir/other.log" && fail "seeds 1 and 2 gave the same log"
echo "ok"
