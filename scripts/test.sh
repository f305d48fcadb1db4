#!/usr/bin/env bash
# Builds and runs every test: the release build with all labels, the sanitizer build
# (AddressSanitizer + UndefinedBehaviorSanitizer, desktop included) with the unit, scenario and
# end-to-end tests, the web page with its browser tests, the web build with assertions running the
# unit and scenario tests under node, then every fuzz target for a short while (FUZZ_SECONDS each,
# default 20, all at once).
set -uo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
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

# A failed build skips its tests; the other presets still run so one report shows all.
# "configure preset:test preset"; the browser tests compare with the release build's frame, so web
# comes after release.
for pair in release:release asan:asan web:web web-debug:web-node; do
    preset=${pair%%:*}
    tests=${pair##*:}
    step "$preset: configure" cmake --preset "$preset" &&
        step "$preset: build" cmake --build --preset "$preset" -j"$JOBS" &&
        step "$tests: test" ctest --preset "$tests" -j"$JOBS"
done

step "fuzz" bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

exit $FAILED
