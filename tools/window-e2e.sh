#!/usr/bin/env bash
# The game in a real window under Xvfb, driven with real X key events:
#  - the window opens at 1280x960 and shows exactly the page the headless run
#    draws for the same seed (screenshot sampled back to 640x350, compared
#    pixel for pixel);
#  - key presses reach the game as its DOS keys (the window host logs each key
#    it delivers), the keypad works as cursor keys without typing digits, and
#    the game acts on them (the screen then matches the headless run again);
#  - F10 and F1 work in play, and "0" in the F1 box ends the program (status 0);
#  - F11 and Alt+Enter (the fullscreen toggles) are not passed to the game, a
#    resized window keeps the 4:3 picture letterboxed, and closing the window
#    ends the program (status 0).
# Usage: tools/window-e2e.sh [BUILD-DIR]   (default: build)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
GAME="$BUILD/vastaron"
CLOSER="$BUILD/vastaron_close_window"
IM_IMPORT=/usr/bin/import
IM_CONVERT=/usr/bin/convert
IM_COMPARE=/usr/bin/compare
for tool in Xvfb xdpyinfo xdotool "$IM_IMPORT" "$IM_CONVERT" "$IM_COMPARE" "$GAME"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-e2e.XXXXXX")
# shellcheck source=tools/xvfb-lib.sh
source "$ROOT/tools/xvfb-lib.sh"
trap 'xvfb_cleanup; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/game"

SEED=5

# What the headless run shows after a key script, as the reference picture.
reference() {
  local name=$1 keys=$2
  "$GAME" --headless --seed "$SEED" --dir "$WORK/game" --out "$WORK/ref-$name" --keys "$keys" >/dev/null \
    || fail "headless reference run '$name' failed"
}

# A screenshot of the window's picture area sampled back to 640x350.
shot() {
  "$IM_IMPORT" -window "$WID" "$WORK/$1-full.png"
  "$IM_CONVERT" "$WORK/$1-full.png" -sample '640x350!' "$WORK/$1.png"
}

differing_pixels() {
  "$IM_COMPARE" -metric AE "$1" "$2" null: 2>&1 || true
}

# Waits until the window shows the reference picture.
expect_screen() {
  local name=$1 i diff=""
  for i in $(seq 1 50); do
    shot "now"
    diff=$(differing_pixels "$WORK/now.png" "$WORK/ref-$name/screen.png")
    [ "$diff" = "0" ] && { echo "ok: window shows the '$name' screen"; return 0; }
    sleep 0.2
  done
  cp "$WORK/now.png" "${TMPDIR:-/tmp}/vastaron-e2e-$name-window.png" || true
  fail "window differs from the headless '$name' screen in $diff pixels"
}

# Waits until the key log holds $1 lines.
expect_keys() {
  local count=$1 i
  for i in $(seq 1 100); do
    [ "$(wc -l <"$WORK/$RUN.keys")" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "only $(wc -l <"$WORK/$RUN.keys") of $count keys reached the game"
}

geometry() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$WID" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

expect_geometry() {
  local want=$1 i now=""
  for i in $(seq 1 50); do
    now=$(geometry)
    [ "$now" = "$want" ] && return 0
    sleep 0.1
  done
  fail "window is $now, not $want"
}

xvfb_start
reference title ""
reference overview " "
reference turn " {Up}"

# ---- run 1: pictures, keys, function keys, quit
RUN=one
game_start "$RUN" --seed "$SEED" --dir "$WORK/game"
expect_geometry 1280x960
"$IM_IMPORT" -window "$WID" "$WORK/size.png"
[ "$("$IM_CONVERT" "$WORK/size.png" -format '%wx%h' info:)" = "1280x960" ] || fail "screenshot is not 1280x960"
echo "ok: window and screenshot are 1280x960"
expect_screen title

xdotool key space
expect_keys 1
expect_screen overview
xdotool key Up
expect_keys 2
expect_screen turn

# Keys the action menu ignores, each checked as the code the game received.
# Num Lock on for the first keypad round, off for the second: the keypad is
# the cursor keys either way and never types its digits; keypad 5 sends nothing.
xdotool key Num_Lock
xdotool key Down Left Right Home End Prior Next Insert Delete \
  KP_7 KP_8 KP_9 KP_4 KP_5 KP_6 KP_1 KP_2 KP_3 KP_0 KP_Decimal KP_Enter
xdotool key Num_Lock
xdotool key KP_Home KP_Up KP_Prior KP_Left KP_Right KP_End KP_Down KP_Next KP_Insert KP_Delete \
  Return BackSpace Tab Escape
xdotool type 'aZ{'
xdotool key adiaeresis
expected=(
  "32" "0 72"
  "0 80" "0 75" "0 77" "0 71" "0 79" "0 73" "0 81" "0 82" "0 83"
  "0 71" "0 72" "0 73" "0 75" "0 77" "0 79" "0 80" "0 81" "0 82" "0 83" "13"
  "0 71" "0 72" "0 73" "0 75" "0 77" "0 79" "0 80" "0 81" "0 82" "0 83"
  "13" "8" "9" "27"
  "97" "90" "123" "228"
)
expect_keys "${#expected[@]}"
mapfile -t got <"$WORK/$RUN.keys"
[ "${got[*]}" = "${expected[*]}" ] || fail "keys arrived as:
  ${got[*]}
expected:
  ${expected[*]}"
echo "ok: ${#expected[@]} keys arrived as the game's key codes"
# The menu ignored all of them: the screen is as it was.
expect_screen turn

# F10 shows the overview on the second page; a key brings play back unchanged.
xdotool key F10
expect_keys $((${#expected[@]} + 1))
shot "f10"
[ "$(differing_pixels "$WORK/f10.png" "$WORK/ref-turn/screen.png")" != "0" ] || {
  sleep 1; shot "f10"
  [ "$(differing_pixels "$WORK/f10.png" "$WORK/ref-turn/screen.png")" != "0" ] || fail "F10 showed nothing"
}
xdotool key space
expect_screen turn
echo "ok: F10 overview came and went"

# F1 opens the options box (yellow); "0" quits.
xdotool key F1
expect_keys $((${#expected[@]} + 3))
for i in $(seq 1 50); do
  shot "f1"
  yellow=$("$IM_CONVERT" "$WORK/f1.png" -crop 144x84+248+112 +repage -fill black +opaque '#FFFF55' \
    -fill white -opaque '#FFFF55' -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$yellow" -gt 200 ] && break
  sleep 0.2
done
[ "$yellow" -gt 200 ] || fail "the F1 options box did not appear"
echo "ok: F1 options box is showing"
xdotool type 0
game_wait_exit 10
[ "$GAME_STATUS" = "0" ] || fail "quitting from the F1 box gave '$GAME_STATUS', not exit status 0"
echo "ok: 0-QUIT ended the program with status 0"

# ---- run 2: fullscreen, letterbox, closing the window
RUN=two
game_start "$RUN" --seed "$SEED" --dir "$WORK/game"
# Fullscreen needs a window manager, which Xvfb does not have; what can be
# seen here is that the two toggles belong to the window, not the game.
xdotool key F11 F11 alt+Return alt+Return
xdotool key x
expect_keys 1
[ "$(cat "$WORK/$RUN.keys")" = "120" ] || fail "fullscreen keys reached the game: $(cat "$WORK/$RUN.keys")"
echo "ok: F11 and Alt+Enter are kept from the game"

xdotool windowsize "$WID" 1000 500
expect_geometry 1000x500
# 4:3 inside 1000x500 is 666x500 at x = 167: black bars left and right.
for i in $(seq 1 50); do
  "$IM_IMPORT" -window "$WID" "$WORK/resized.png"
  left=$("$IM_CONVERT" "$WORK/resized.png" -crop 160x500+0+0 +repage -format '%[fx:maxima]' info:)
  right=$("$IM_CONVERT" "$WORK/resized.png" -crop 160x500+840+0 +repage -format '%[fx:maxima]' info:)
  middle=$("$IM_CONVERT" "$WORK/resized.png" -crop 660x500+170+0 +repage -format '%[fx:maxima]' info:)
  [ "$left" = "0" ] && [ "$right" = "0" ] && [ "$middle" != "0" ] && break
  sleep 0.2
done
[ "$left" = "0" ] && [ "$right" = "0" ] && [ "$middle" != "0" ] \
  || fail "resized window is not letterboxed (left $left, middle $middle, right $right)"
echo "ok: a resized window keeps the picture at 4:3 between black bars"

if [ -x "$CLOSER" ]; then
  "$CLOSER" "$WID" || fail "could not ask the window to close"
  game_wait_exit 10
  [ "$GAME_STATUS" = "0" ] || fail "closing the window gave '$GAME_STATUS', not exit status 0"
  echo "ok: closing the window ended the program with status 0"
else
  echo "skipped: closing the window ($CLOSER was not built)"
fi
echo "window end-to-end test passed"
