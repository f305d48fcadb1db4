#!/usr/bin/env bash
# Advertising and analytics in the headless game binary: eight levels leave their analytics lines on
# the device, the SDK keys stay out of the log and the files, the ad flags and broken settings are
# handled, and a seeded replay writes the same files twice.
set -euo pipefail
game="$(realpath "$1")"
assets="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --headless --autoplay 8 --data-dir "$dir/d" 2> "$dir/run.log" || fail "autoplay 8 exited $?"
metrics="$dir/d/analytics/metrics.jsonl"
[ -f "$metrics" ] || fail "no $metrics"
for level in $(seq 1 8); do
    grep -q "\"event\":\"level_started\",\"parameters\":{\"level\":\"$level\"}" "$metrics" || fail "no level_started line for level $level"
    grep -q "\"event\":\"level_complete\",\"parameters\":{\"level\":\"$level\"}" "$metrics" || fail "no level_complete line for level $level"
done
[ "$(grep -c '"event":"level_complete"' "$metrics")" = 8 ] || fail "expected 8 level_complete lines"
for service in engine social attribution; do
    [ -s "$dir/d/analytics/$service.jsonl" ] || fail "no $service.jsonl"
done
grep -q '"event":"initialized"' "$dir/d/analytics/attribution.jsonl" || fail "attribution did not record its initialisation"
grep -q "banner_ads_shown" "$metrics" || fail "the banner never loaded"
# Keys are settings, never written out in full.
if grep -rq -e "test-mediation-key-0000" -e "test-attribution-key-0000" "$dir/run.log" "$dir/d"; then
    fail "an SDK key was written in full"
fi

# Without a data folder the analytics stay in memory.
(cd "$dir" && "$game" --headless --frames 30 2> /dev/null) || fail "memory run exited $?"
[ ! -e "$dir/analytics" ] || fail "a run without --data-dir wrote analytics files"

# No network: the advertisements cannot load; off: there is no SDK at all.
"$game" --headless --frames 200 --offline 2> "$dir/offline.log" || fail "offline run exited $?"
grep -q "interstitial load failed (no network)" "$dir/offline.log" || fail "offline loads did not fail"
"$game" --headless --frames 200 --ads off 2> "$dir/off.log" || fail "--ads off exited $?"
if grep -q "TEST MEDIATION SDK" "$dir/off.log"; then fail "--ads off still ran the SDK"; fi
"$game" --headless --frames 200 --ads fail=interstitial:1 2> "$dir/fail.log" || fail "--ads fail exited $?"
grep -q "interstitial load failed (scripted failure)" "$dir/fail.log" || fail "the scripted failure did not happen"

# A bad --ads value: one line, exit 2.
set +e
"$game" --headless --ads fill=2 > /dev/null 2> "$dir/bad.log"
status=$?
set -e
[ "$status" = 2 ] || fail "bad --ads exited $status, not 2"
[ "$(wc -l < "$dir/bad.log")" = 1 ] || fail "bad --ads printed more than one line"

# Settings of the wrong kind: one error line each, naming the file and field; the game plays on.
mkdir "$dir/assets"
cp -r "$assets"/. "$dir/assets/"
sed -i -e 's/"MEDIATION_INTERSTITIAL_TIME_SPAN": 30/"MEDIATION_INTERSTITIAL_TIME_SPAN": "thirty", "TEST_MEDIATION_SDK": 5/' \
    "$dir/assets/gamesettings.json"
"$game" --headless --frames 30 --assets "$dir/assets" 2> "$dir/settings.log" || fail "broken settings run exited $?"
[ "$(grep -c '^ERROR: .*gamesettings.json.*MEDIATION_INTERSTITIAL_TIME_SPAN' "$dir/settings.log")" = 1 ] ||
    fail "expected one error about the time span"
[ "$(grep -c '^ERROR: .*gamesettings.json.*TEST_MEDIATION_SDK' "$dir/settings.log")" = 1 ] ||
    fail "expected one error about the test advertising setting"

# A seeded replay writes the same analytics, times included.
"$game" --headless --autoplay 3 --seed 3 --data-dir "$dir/r1" 2> /dev/null || fail "replay 1 exited $?"
"$game" --headless --autoplay 3 --seed 3 --data-dir "$dir/r2" 2> /dev/null || fail "replay 2 exited $?"
diff -r "$dir/r1/analytics" "$dir/r2/analytics" > /dev/null || fail "two seeded runs wrote different analytics"
echo "ok"
