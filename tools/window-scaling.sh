#!/usr/bin/env bash
# The window's picture at the sizes players use, checked from screenshots:
# at 1280x960, 1920x1080, 1000x400 and 800x600 every letter of a screen full of
# text keeps every stroke (and every gap between strokes) with the default
# sharp scaling, and nearest neighbour loses some at 1000x400, which shows the
# check sees it. Runs through the window's own pixels and, with
# GAME_RENDER_DRIVER=software (or opengl), through SDL's renderer.
# Usage: tools/window-scaling.sh [BUILD-DIR]   (default: build)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
GAME="$BUILD/vastaron"
CHECK="$BUILD/vastaron_stroke_check"
IM_IMPORT=/usr/bin/import
for tool in Xvfb xdpyinfo xdotool "$IM_IMPORT" "$GAME" "$CHECK"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-scaling.XXXXXX")
# shellcheck source=tools/xvfb-lib.sh
source "$ROOT/tools/xvfb-lib.sh"
trap 'xvfb_cleanup; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/game"
XVFB_SCREEN=2000x1200x24 xvfb_start

# The first ship's panel and map: text of every size the game draws.
SEED=5
"$GAME" --headless --seed "$SEED" --dir "$WORK/game" --out "$WORK/ref" --keys " {Up}" >/dev/null
cp "$WORK/ref/screen.png" "$WORK/page.png"

# Resizes the window and waits until a screenshot of it keeps every stroke
# (or, with "lost", until one shows a stroke lost). A stroke must keep 40% of
# its ink, or a quarter where the picture is narrower than the page (1000x400 holds
# a 533x400 one, and no filter keeps a lone pixel whole there).
check_size() {
  local size=$1 want=$2 i out="" share=0.4
  [ "${size#*x}" -lt 480 ] && share=0.25
  xdotool windowmove "$WID" 0 0 windowsize "$WID" "${size%x*}" "${size#*x}"
  for i in $(seq 1 40); do
    "$IM_IMPORT" -window "$WID" "$WORK/shot.png"
    if out=$("$CHECK" "$WORK/page.png" "$WORK/shot.png" "$share"); then
      [ "$want" = kept ] && { echo "ok: $RUN at $size keeps every stroke"; return 0; }
    else
      [ "$want" = lost ] && { echo "ok: $RUN at $size loses one, as expected: $out"; return 0; }
    fi
    sleep 0.25
  done
  cp "$WORK/shot.png" "${TMPDIR:-/tmp}/vastaron-scaling-$RUN-$size.png" || true
  fail "$RUN at $size: ${out:-every stroke kept, where nearest neighbour should lose one}"
}

play_to_panel() {
  game_start "$RUN" --seed "$SEED" --dir "$WORK/game" "$@"
  xdotool key space; expect_keys 1
  xdotool key Up; expect_keys 2
}

quit() {
  xdotool key F1; expect_keys 3; xdotool type 0
  game_wait_exit 10
  [ "$GAME_STATUS" = "0" ] || fail "$RUN ended with '$GAME_STATUS'"
}

RUN=sharp
play_to_panel
for size in 1280x960 1920x1080 1000x400 800x600; do check_size "$size" kept; done
quit

RUN=nearest
play_to_panel --scale-filter nearest
check_size 1000x400 lost
quit
echo "window scaling test passed${GAME_RENDER_DRIVER:+ (render driver $GAME_RENDER_DRIVER)}"
