#!/usr/bin/env bash
# Builds and runs every test: the release build with all labels, then the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer) with the unit and scenario tests, then every
# fuzz target for a short while (FUZZ_SECONDS each, default 20, all at once).
set -uo pipefail
cd "$(dirname "$0")/.."

JOBS=$(nproc)
START=$SECONDS
declare -a SUMMARY=()
FAILED=0

step() {
    local name=$1
    shift
    echo "==> $name"
    local t0=$SECONDS
    if "$@"; then
        SUMMARY+=("ok    $name ($((SECONDS - t0)) s)")
    else
        SUMMARY+=("FAIL  $name ($((SECONDS - t0)) s)")
        FAILED=1
        return 1
    fi
}

summary() {
    echo
    echo "==> summary"
    printf '  %s\n' "${SUMMARY[@]}"
    echo "  total $((SECONDS - START)) s"
}
trap summary EXIT

step "setup" bash scripts/setup.sh || exit 1
step "format check" bash scripts/format.sh --check

# A failed build skips its tests; the other preset still runs so one report shows both.
for preset in release asan; do
    step "$preset: configure" cmake --preset "$preset" &&
        step "$preset: build" cmake --build --preset "$preset" -j"$JOBS" &&
        step "$preset: test" ctest --preset "$preset" -j"$JOBS"
done

step "fuzz" bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

exit $FAILED
