#!/usr/bin/env bash
# The screen interface from the command line: a fresh data folder is asked for consent, which the
# bot gives on the dialog's button; the bot's opt-in skip mode; bad interface flags are refused.
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --headless --autoplay 10 --data-dir "$dir" 2> "$dir/run1.log" || fail "autoplay 10 exited $?"
[ "$(grep -c 'AUTOPLAY: accepted the privacy consent on its button' "$dir/run1.log")" = 1 ] ||
    fail "the consent was not accepted once through its dialog"
grep -q '"user_gdpr_accepted": 1' "$dir/prefs.json" || fail "the consent was not saved"
for level in $(seq 1 10); do
    grep -q "AUTOPLAY: won level $level\$" "$dir/run1.log" || fail "no win for level $level"
done
grep -q "AUTOPLAY: pressed undo on level" "$dir/run1.log" || fail "the bot never used the undo button"

# Skip mode: from level 11, every second level goes through the skip button and its advertisement.
"$game" --headless --autoplay 3 --autoplay-skip 2 --data-dir "$dir" 2> "$dir/run2.log" || fail "skip run exited $?"
grep -q "AUTOPLAY: asked to skip level 12" "$dir/run2.log" || fail "level 12 was not skipped"
grep -q "AUTOPLAY: won 3 levels, skipped 2" "$dir/run2.log" || fail "expected 3 wins and 2 skips"
grep -q '"user_level": 16' "$dir/prefs.json" || fail "the skips did not advance the saved level"
[ "$(grep -c 'AUTOPLAY: accepted the privacy consent' "$dir/run2.log")" = 0 ] || fail "consent asked again"

set +e
for bad in "--safe-area 1,2,3" "--safe-area 0,0,0,100" "--safe-area a,b,c,d" "--autoplay-skip 2" "--headless --autoplay 2 --autoplay-skip 0"; do
    # shellcheck disable=SC2086
    "$game" $bad > /dev/null 2> "$dir/bad.log"
    status=$?
    [ "$status" = 2 ] || fail "'$bad' exited $status, not 2"
    [ "$(wc -l < "$dir/bad.log")" = 1 ] || fail "'$bad' printed more than one line"
done
set -e
"$game" --help | grep -q -- "--autoplay-skip N" || fail "--help does not document the skip mode"
echo "ok"
