#!/usr/bin/env bash
# The headless game as a player's machine runs it: autoplay twelve levels, quit, start again
# from the saved progress; touch scripts play; bad command lines and scripts are refused.
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --headless --autoplay 12 --data-dir "$dir" 2> "$dir/run1.log" || fail "autoplay 12 exited $?"
for level in $(seq 1 12); do
    grep -q "LEVEL CONTROLLER: level:$level, God Number: " "$dir/run1.log" || fail "no level line for level $level"
    grep -q "AUTOPLAY: won level $level\$" "$dir/run1.log" || fail "no win for level $level"
done
grep -q '"user_level": 13' "$dir/prefs.json" || fail "prefs.json does not hold user_level 13: $(cat "$dir/prefs.json")"
# Every won level runs its whole bonus, in this order, before the next level starts.
order=$(grep -oE "AUTOPLAY: won level [0-9]+$|PAINT CONTROLLER: Start Paint!|Start Curl!|Remove Easel!|GAME OVER ANIMATOR: TAP WAIT FOR TAP!" \
    "$dir/run1.log" | sed -E 's/AUTOPLAY: won level [0-9]+/won/' | tr '\n' '|')
expected=$(for _ in $(seq 1 12); do printf 'won|PAINT CONTROLLER: Start Paint!|Start Curl!|Remove Easel!|GAME OVER ANIMATOR: TAP WAIT FOR TAP!|'; done)
[ "$order" = "$expected" ] || fail "the bonus lines are not once per level in order: $order"

# A second process starts where the first one stopped.
"$game" --headless --autoplay 1 --data-dir "$dir" 2> "$dir/run2.log" || fail "second run exited $?"
grep -q "LEVEL CONTROLLER: level:13, God Number: 64" "$dir/run2.log" || fail "second run did not start at level 13"
grep -q '"user_level": 14' "$dir/prefs.json" || fail "second run did not save level 14"

# A torn or foreign prefs file is kept aside and the game starts from the defaults.
echo '{"user_level": "thirteen"' > "$dir/prefs.json"
"$game" --headless --frames 5 --data-dir "$dir" 2> "$dir/run3.log" || fail "run with a corrupt store exited $?"
[ -f "$dir/prefs.json.corrupt" ] || fail "corrupt store not kept as prefs.json.corrupt"
[ "$(grep -c 'WARNING: KEY VALUE STORE' "$dir/run3.log")" = 1 ] || fail "expected one warning about the store"

# A touch script plays headless too: R at frame 200 restarts the level that started at frame 1 (level
# 3: the tutorial levels show no restart button for R to press).
mkdir "$dir/script"
echo '{"user_gdpr_accepted":1,"user_level":3}' > "$dir/script/prefs.json"
echo '200 key R' > "$dir/restart.txt"
"$game" --headless --frames 300 --data-dir "$dir/script" --input "$dir/restart.txt" 2> "$dir/run4.log" || fail "scripted run exited $?"
[ "$(grep -c 'Camera CONTROLLER: distance:' "$dir/run4.log")" = 2 ] || fail "the scripted R did not restart the level"

# A missing or broken script: one line, exit code 2.
echo '5 down 0 0.5' > "$dir/broken.txt"
for script in "$dir/missing.txt" "$dir/broken.txt"; do
    set +e
    "$game" --headless --frames 5 --input "$script" > /dev/null 2> "$dir/script.log"
    status=$?
    set -e
    [ "$status" = 2 ] || fail "script $script exited $status, not 2"
    [ "$(wc -l < "$dir/script.log")" = 1 ] || fail "script $script printed more than one line: $(cat "$dir/script.log")"
    grep -q "bad input script: .*$(basename "$script")" "$dir/script.log" || fail "no word of $script: $(cat "$dir/script.log")"
done

# Bad flags: one line, exit code 2.
set +e
"$game" --frames banana > /dev/null 2> "$dir/bad.log"
status=$?
set -e
[ "$status" = 2 ] || fail "bad flag exited $status, not 2"
[ "$(wc -l < "$dir/bad.log")" = 1 ] || fail "bad flag printed more than one line"
echo "ok"
