#!/usr/bin/env bash
# The game as a player installs it: `cmake --install` into a scratch root and the .deb unpacked
# into another hold the same files; the menu entry and the metainfo pass their validators; the
# icons have the sizes their folders claim; the installed binary reports the package's version,
# plays a level headless from the menu entry's command with no flags, and reads its installed data.
set -euo pipefail
build="$1"
app_id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# Naming the (only) component keeps this run out of install_manifest.txt, which lists what the
# player installed and is what they remove by.
manifest="$build/install_manifest.txt"
before="$(cat "$manifest" 2>/dev/null || echo none)"
DESTDIR="$work/destdir" cmake --install "$build" --prefix /usr --component Unspecified > "$work/install.log" ||
    fail "cmake --install failed"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb="$(ls "$work"/pkg/tumblestack_*.deb)"
[ "$(cat "$manifest" 2>/dev/null || echo none)" = "$before" ] || fail "installing or packing rewrote $manifest"
dpkg-deb -x "$deb" "$work/root"

# Both ways of installing give the same tree.
(cd "$work/destdir" && find . -type f | sort) > "$work/destdir.files"
(cd "$work/root" && find . -type f | sort) > "$work/deb.files"
diff -u "$work/destdir.files" "$work/deb.files" || fail "cmake --install and the .deb hold different files"

root="$work/root/usr"
expected=(
    bin/tumblestack
    share/tumblestack/gamesettings.json
    share/tumblestack/paint_brand/brandCollection.json
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg"
    share/doc/tumblestack/copyright
)
for size in 48 64 128 256 512; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || fail "the package has no $f"
done
stray="$(grep -v -E '^\./usr/(bin|share)/' "$work/deb.files" || true)"
[ -z "$stray" ] || fail "files outside /usr/bin and /usr/share: $stray"

desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for png in "$root"/share/icons/hicolor/*x*/apps/*.png; do
    size="$(basename "$(dirname "$(dirname "$png")")")"
    w=$((16#$(od -An -tx1 -j16 -N4 "$png" | tr -d ' \n')))
    h=$((16#$(od -An -tx1 -j20 -N4 "$png" | tr -d ' \n')))
    [ "${w}x${h}" = "$size" ] || fail "$png is ${w}x${h}, its folder says $size"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the SVG icon is not an SVG"

fields="$(dpkg-deb -f "$deb" Package Version Depends)"
version="$(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libsdl2-2.0-0 libgles2 libegl1 libfontconfig1 fonts-dejavu-core; do
    grep -q -E "(^|, )$dep( |,|$)" <<< "$depends" || fail "Depends lacks $dep: $fields"
done
grep -q '<release version="'"$version"'"' "$root/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo release is not the package version $version"

# The version text is "ver." + the package version, with "d" in a debug build.
shown="$("$root/bin/tumblestack" --version)" || fail "--version exited $?"
[[ "$shown" = "ver.$version" || "$shown" = "ver.${version}d" ]] || fail "--version printed '$shown', package is $version"

# The menu entry's command, headless, with nothing pointing at the data: it must find the install's.
exec_cmd="$(sed -n 's/^Exec=//p' "$root/share/applications/$app_id.desktop")"
[ "$exec_cmd" = tumblestack ] || fail "the menu entry runs '$exec_cmd', not tumblestack"
"$root/bin/$exec_cmd" --headless --autoplay 1 2> "$work/play.log" || fail "installed game exited $?: $(cat "$work/play.log")"
grep -q 'AUTOPLAY: won level 1$' "$work/play.log" || fail "installed game did not win level 1: $(cat "$work/play.log")"
! grep -q '^ERROR' "$work/play.log" || fail "installed game logged errors: $(grep '^ERROR' "$work/play.log")"

# It read the installed copy, not the source tree's: a broken installed settings file shows up.
echo 'not json' > "$root/share/tumblestack/gamesettings.json"
"$root/bin/tumblestack" --headless --frames 1 2> "$work/broken.log" || fail "run with broken settings exited $?"
grep -q 'GAME SETTINGS: .* is not valid JSON' "$work/broken.log" ||
    fail "the installed game did not read share/tumblestack: $(cat "$work/broken.log")"
echo "ok: $(basename "$deb")"
