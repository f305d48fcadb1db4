#!/usr/bin/env bash
# Desktop flags that used to fail quietly, on the real binary in an off-screen window: a capture
# that cannot be written, a capture frame the game never reaches, and a window larger than the
# game draws.
set -uo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen XDG_DATA_HOME="$dir/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A full disk: files stop growing at 4 KB (SIGXFSZ ignored, so writes fail instead).
(trap '' XFSZ; ulimit -f 4; exec "$game" --frames 3 --fixed-dt 0.016 --capture "2:$dir/full.png") > /dev/null 2> "$dir/full.log"
status=$?
[ "$status" = 1 ] || fail "a capture to a full disk exited $status, not 1: $(cat "$dir/full.log")"
grep -q "capture of frame 2 failed: cannot write $dir/full.png: File too large" "$dir/full.log" || fail "$(cat "$dir/full.log")"
! grep -q "captured frame 2" "$dir/full.log" || fail "a failed capture was logged as captured"

# The game ends (here on SIGTERM, as when the window closes) before the frame asked for.
"$game" --fixed-dt 0.016 --capture "100000000:$dir/never.png" > /dev/null 2> "$dir/never.log" &
pid=$!
for _ in $(seq 1 500); do
    grep -q "first frame drawn" "$dir/never.log" && break
    sleep 0.01
done
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" = 1 ] || fail "an untaken capture exited $status, not 1"
grep -q "ERROR: DESKTOP: frame 100000000 was never captured to $dir/never.png: the game ended after frame" \
    "$dir/never.log" || fail "$(tail -3 "$dir/never.log")"

# Too large a window is made to fit, and said. (In the sanitizer build, LeakSanitizer's thread
# tracer falls over at exit among the rasteriser's threads of an 8192-pixel window: leaks are left
# to the other runs.)
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$game" --window 16384x16384 --frames 1 --fixed-dt 0.016 > /dev/null 2> "$dir/big.log"
status=$?
[ "$status" = 0 ] || fail "an oversized window exited $status: $(cat "$dir/big.log")"
grep -q "WARNING: DESKTOP: a 16384x16384 window is larger than the game draws with this GL context (at most [0-9]* a side); using [0-9]*x[0-9]*" \
    "$dir/big.log" || fail "$(cat "$dir/big.log")"
echo ok
