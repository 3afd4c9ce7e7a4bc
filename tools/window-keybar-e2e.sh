#!/usr/bin/env bash
# The window's key bar under Xvfb, clicked with real X pointer events:
#  - without --key-bar the window shows the headless picture pixel for pixel,
#    filling the window as before;
#  - with --key-bar the picture stands above the bar, still exactly the
#    headless picture; the bar shows at each wait exactly the keys the wait
#    takes (read from the window's hidden bar log), and clicking a button
#    delivers its key to the game (the key log) and the game acts on it;
#  - at the map cursor a click on a cell delivers the arrow keys that step the
#    cursor there, and the window then shows the cursor where the headless run
#    with those keys has it, and the pad's Right held down repeats;
#  - all of it through the window's own pixels and through SDL's GL renderer.
# Usage: tools/window-keybar-e2e.sh [BUILD-DIR]   (default: build)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
GAME="$BUILD/vastaron"
for tool in Xvfb xdpyinfo xdotool import convert compare "$GAME"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-keybar.XXXXXX")
# shellcheck source=tools/xvfb-lib.sh
source "$ROOT/tools/xvfb-lib.sh"
trap 'xvfb_cleanup; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
mkdir -p "$WORK/game"
SEED=5

reference() {
  "$GAME" --headless --seed "$SEED" --dir "$WORK/game" --out "$WORK/ref-$1" --keys "$2" >/dev/null \
    || fail "headless reference run '$1' failed"
}

# Waits until the window's area $2 (WxH+X+Y), sampled to 640x350, is the
# reference picture $1.
expect_screen() {
  local name=$1 area=$2 diff=""
  for _ in $(seq 1 50); do
    import -window "$WID" "$WORK/full.png"
    convert "$WORK/full.png" -crop "$area" +repage -sample '640x350!' "$WORK/now.png"
    diff=$(compare -metric AE "$WORK/now.png" "$WORK/ref-$name/screen.png" null: 2>&1 || true)
    [ "$diff" = "0" ] && { echo "ok: $RUN: window shows the '$name' screen in $area"; return 0; }
    sleep 0.2
  done
  fail "$RUN: window differs from the headless '$name' screen in $diff pixels"
}

# Waits for the bar log's last complete bar to be of wait $1; prints its
# buttons' key codes, one a line.
BAR_LOG="$WORK/bar.log"
last_bar() { awk '/^bar /{b=$0; n=""; next} /^end$/{last=b "\n" n; next} {n=n $0 "\n"} END{printf "%s", last}' "$BAR_LOG"; }
expect_bar() {
  local wait=$1 want=$2 now=""
  for _ in $(seq 1 100); do
    now=$(last_bar)
    if [ "$(head -n1 <<<"$now")" = "bar $wait" ]; then
      local codes
      codes=$(tail -n +2 <<<"$now" | cut -f2 | paste -sd,)
      [ "$codes" = "$want" ] || fail "$RUN: the bar at '$wait' offers $codes, not $want"
      echo "ok: $RUN: the bar at '$wait' offers exactly $want"
      return 0
    fi
    sleep 0.1
  done
  fail "$RUN: the bar never showed the '$wait' wait: $now"
}
# Clicks the button labelled $1 of the last bar.
click_button() {
  local at
  at=$(last_bar | awk -F'\t' -v l="$1" '$1 == l {print $3}')
  [ -n "$at" ] || fail "$RUN: no button '$1' in the bar"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$WID" $at click 1
}
stop_game() {
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}
last_keys() { tail -n "$1" "$WORK/$RUN.keys" | paste -sd,; }

xvfb_start
reference title ""
reference overview " "
reference menu "  "
reference cursor "  3{PgUp}{Right}"

FUNCTION_KEYS="0 59,0 68,F2,F3"
for driver in "" opengl; do
  GAME_RENDER_DRIVER=$driver
  RUN="plain${driver:+-$driver}"
  : >"$BAR_LOG"
  VASTARON_KEYBARLOG="$BAR_LOG" game_start "$RUN" --seed "$SEED" --dir "$WORK/game" --scale 2
  expect_screen title 1280x960+0+0
  [ ! -s "$BAR_LOG" ] || fail "$RUN: a bar was shown without --key-bar"
  stop_game

  RUN="bar${driver:+-$driver}"
  : >"$BAR_LOG"
  # At 1280x960 with whole multiples the picture is 1280x700 in the 816 rows
  # above the bar, which takes the 170 rows under it.
  PICTURE=1280x700+0+58
  VASTARON_KEYBARLOG="$BAR_LOG" game_start "$RUN" --seed "$SEED" --dir "$WORK/game" --scale 2 --integer-scale --key-bar
  expect_screen title "$PICTURE"
  bottom=$(convert "$WORK/full.png" -crop 1280x32+0+928 +repage -format '%[fx:maxima]' info:)
  [ "$bottom" = "0" ] || fail "$RUN: the bar reaches below its 170 rows"
  drawn=$(convert "$WORK/full.png" -crop 1280x170+0+758 +repage -format '%[fx:maxima]' info:)
  [ "$drawn" != "0" ] || fail "$RUN: no bar was drawn under the picture"
  expect_bar title "32,$FUNCTION_KEYS"
  click_button "Press any key"
  expect_keys 1
  expect_screen overview "$PICTURE"
  click_button "Press any key"
  expect_keys 2
  expect_screen menu "$PICTURE"
  expect_bar "action menu" "48,49,50,51,52,$FUNCTION_KEYS"
  click_button "3-ATTACK"
  expect_keys 3
  expect_bar "map cell" "0 71,0 72,0 73,0 75,0 77,0 79,0 80,0 81,32,81,$FUNCTION_KEYS"
  # The cell two across and one up from the middle: page pixel 203, 161.
  xdotool mousemove --window "$WID" $((203 * 2 + 1)) $((58 + 161 * 2 + 1)) click 1
  expect_keys 5
  [ "$(last_keys 2)" = "0 73,0 77" ] || fail "$RUN: the click on the map delivered $(last_keys 2), not PgUp, Right"
  echo "ok: $RUN: a click on the map delivered PgUp, Right"
  expect_screen cursor "$PICTURE"
  # The pad's Right held down for a second presses Right again and again.
  at=$(last_bar | awk -F'\t' '$1 == "\x1a" {print $3}')
  [ -n "$at" ] || fail "$RUN: no Right on the direction pad"
  held_from=$(wc -l <"$WORK/$RUN.keys")
  # shellcheck disable=SC2086
  xdotool mousemove --window "$WID" $at mousedown 1 sleep 1 mouseup 1
  sleep 0.3
  held=$(tail -n +$((held_from + 1)) "$WORK/$RUN.keys" | sort -u | paste -sd,)
  count=$(($(wc -l <"$WORK/$RUN.keys") - held_from))
  [ "$held" = "0 77" ] && [ "$count" -ge 3 ] || fail "$RUN: holding Right delivered $count keys ($held)"
  echo "ok: $RUN: holding the pad's Right repeated it ($count keys)"
  stop_game
done
echo "PASS: the window's key bar"
