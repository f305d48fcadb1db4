#!/usr/bin/env bash
# Builds the fuzz preset (clang + libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# every target over its corpus in tests/fuzz/corpus for a bounded time, all at once.
#   scripts/fuzz.sh [SECONDS]      (default 20 per target)
# New inputs the fuzzer finds go to a scratch folder, not the repository. A crash stops its target
# and is kept under build/fuzz/artifacts; add that file to the target's corpus folder once it is
# mended, so every run tries it again.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset fuzz > build-fuzz-configure.log 2>&1 || { cat build-fuzz-configure.log; rm -f build-fuzz-configure.log; exit 1; }
rm -f build-fuzz-configure.log
cmake --build --preset fuzz -j"$jobs" || exit 1

artifacts=build/fuzz/artifacts
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"
targets=(prefs settings brands input_script command_line)
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$scratch/$t"
    build/fuzz/tests/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$t-" "$scratch/$t" "tests/fuzz/corpus/$t" > "$scratch/$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$t.log" | grep -o '[0-9]*$')
        echo "fuzz $t: ok, ${runs:-?} runs in ${seconds} s"
    else
        failed=1
        echo "fuzz $t: FAILED"
        grep -E 'ERROR|SUMMARY|Test unit written|runtime error|==[0-9]+==' "$scratch/$t.log" | head -20
    fi
done
exit $failed
