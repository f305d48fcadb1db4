#!/bin/sh
# Photographs the game for the README: the tutorial, a mid-flip moment (both from the end-to-end
# test's scripted tutorial run), a level-12 board, the interface (the consent dialog, the HUD
# during play and the open options, from the interface's end-to-end run), a 22-cell board in a
# tall phone's window (1080x2400) and in a landscape one (1920x1080), both from the framing test
# and kept at half size, a close-up of a piece's edges from the phone picture, and a won level's
# painting, peel and black hole (from the end-to-end won-level run). Run from the repository root
# after a build:
#   tools/screenshots.sh [build-dir]       (default build/release)
set -eu
build="${1:-build/release}"
docs="$(pwd)/docs"
mkdir -p "$docs"
TS_E2E_DOCS="$docs" "$build/tests/e2e/tests_e2e_game" --gtest_filter='TutorialPlay.*:FramingE2E.*' >/dev/null || true
TS_E2E_DOCS="$docs" "$build/tests/e2e/tests_e2e_interface" --gtest_filter='InterfacePlay.*' >/dev/null || true
TS_E2E_DOCS="$docs" "$build/tests/e2e/tests_e2e_wonlevel" >/dev/null || true
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
echo '{"user_gdpr_accepted":1,"user_level":12}' > "$data/prefs.json"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/tumblestack" --data-dir "$data" --seed 7 \
    --fixed-dt 0.0166666675 --window 540x960 --capture "200:$docs/level-12.png" --frames 201 2>/dev/null
ls -l "$docs"/tutorial.png "$docs"/mid-flip.png "$docs"/level-12.png "$docs"/consent.png "$docs"/hud.png \
    "$docs"/options.png "$docs"/board-1080x2400.png "$docs"/board-1920x1080.png "$docs"/edges-zoomed.png \
    "$docs"/painting.png "$docs"/peel.png "$docs"/black-hole.png
