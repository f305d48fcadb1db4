#!/usr/bin/env bash
# What the game writes stays in its data folder: links planted at its file names are not followed,
# an empty folder name is refused, special files are not read, and a second game on the same folder
# quits without touching it.
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
first=""
cleanup() {
    [ -n "$first" ] && kill "$first" 2> /dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

data="$dir/data"
mkdir "$data"
echo precious > "$dir/victim"
ln -s "$dir/victim" "$data/tumblestack.log"
ln -s "$dir/victim" "$data/prefs.json.tmp"
"$game" --headless --autoplay 3 --data-dir "$data" 2> "$dir/run.log" || fail "run with planted links exited $?"
[ "$(cat "$dir/victim")" = precious ] || fail "a planted link was written through: $(head -c 200 "$dir/victim")"
[ -f "$data/prefs.json" ] && [ ! -L "$data/prefs.json" ] || fail "prefs.json is not a regular file"
grep -q '"user_level": 4' "$data/prefs.json" || fail "progress not saved: $(cat "$data/prefs.json")"
grep -q 'no log file: .*tumblestack.log is a symbolic link' "$dir/run.log" || fail "the refused log file was not reported"

set +e
"$game" --headless --frames 1 --data-dir "" > /dev/null 2> "$dir/empty.log"
status=$?
set -e
[ "$status" = 2 ] || fail "--data-dir \"\" exited $status, not 2"
[ "$(wc -l < "$dir/empty.log")" = 1 ] || fail "--data-dir \"\" printed more than one line"

# Only regular files are read: a folder played as an empty script, /dev/zero read until memory ran out.
for input in "$dir" /dev/zero; do
    set +e
    "$game" --headless --frames 1 --input "$input" > /dev/null 2> "$dir/input.log"
    status=$?
    set -e
    [ "$status" = 2 ] || fail "--input $input exited $status, not 2"
    [ "$(wc -l < "$dir/input.log")" = 1 ] || fail "--input $input printed more than one line"
    grep -q "$input is a .*, not a regular file" "$dir/input.log" || fail "$(cat "$dir/input.log")"
done

# A second game on a folder in use says so in one line and leaves the folder alone.
shared="$dir/shared"
"$game" --headless --frames 1000000000 --data-dir "$shared" 2> /dev/null &
first=$!
for _ in $(seq 1 500); do
    [ -s "$shared/tumblestack.log" ] && break
    sleep 0.01
done
[ -s "$shared/tumblestack.log" ] || fail "the first game never started"
log_before="$(cat "$shared/tumblestack.log")"
set +e
"$game" --headless --autoplay 1 --data-dir "$shared" > /dev/null 2> "$dir/second.log"
status=$?
set -e
[ "$status" = 1 ] || fail "the second game exited $status, not 1"
[ "$(wc -l < "$dir/second.log")" = 1 ] || fail "the second game printed more than one line: $(cat "$dir/second.log")"
grep -q "another Tumble Stack is running on the data folder" "$dir/second.log" || fail "unexpected: $(cat "$dir/second.log")"
# The first game goes on logging; the second must neither truncate its log nor add to it.
log_after="$(cat "$shared/tumblestack.log")"
[ "${log_after:0:${#log_before}}" = "$log_before" ] || fail "the second game truncated the first one's log"
! grep -q "AUTOPLAY" "$shared/tumblestack.log" || fail "the second game wrote into the first one's log"
[ ! -e "$shared/prefs.json" ] || fail "the second game saved"
kill "$first"
wait "$first" 2> /dev/null || true
first=""
# Once the first has gone, the folder is free again.
"$game" --headless --frames 1 --data-dir "$shared" 2> /dev/null || fail "the folder stayed locked after the first game quit"
echo ok
