#!/usr/bin/env bash
# The window's figures under Xvfb, printed in one run:
#  - start to first frame: from starting the program to its ready line (printed
#    once the title is in the window), the median of several starts, beside
#    that of a bare SDL program showing one frame (src/platform/sdl/sdl_floor.c);
#  - peak memory (the largest resident set, VmHWM) after 10 s at the title, and
#    whether a GL driver was loaded;
#  - idle CPU over those seconds at the title, as a share of one core;
#  - key to changed frame at 1280x960: XTest key presses timed to the first
#    drawing in the window (tools/frame-probe.c), F10 and a key to go back, in
#    turn, during play;
#  - the jettison sweep (74 tones asked as 203 ms) through SDL's disk audio
#    driver: how long the sound lasts and how many silent gaps it has;
#  - headless start with an empty key script.
# The window runs as a player's would (no SDL_RENDER_DRIVER), unless
# GAME_RENDER_DRIVER is set (e.g. GAME_RENDER_DRIVER=opengl for SDL's GL).
#
#   tools/bench-window.sh [BUILD-DIR]
#
# BUILD-DIR defaults to build-play, the optimised build a player gets (built
# here by its preset). The figures swing with the machine's load; the bare SDL
# window, started in turn with the game, shows how much.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${1:-}" ]; then
  BUILD=$(cd "$1" && pwd)
else
  # shellcheck source=tools/packages-lib.sh
  source "$ROOT/tools/packages-lib.sh"
  build_preset play >/dev/null
  BUILD="$ROOT/build-play"
fi
GAME="$BUILD/vastaron"
PROBE="$BUILD/vastaron_frame_probe"
FLOOR="$BUILD/vastaron_sdl_floor"
for tool in Xvfb xdpyinfo xdotool "$GAME" "$PROBE" "$FLOOR"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done
GAME_RENDER_DRIVER=${GAME_RENDER_DRIVER:-}
STARTS=${STARTS:-11}
KEY_PRESSES=${KEY_PRESSES:-30}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-bench-window.XXXXXX")
# shellcheck source=tools/xvfb-lib.sh
source "$ROOT/tools/xvfb-lib.sh"
trap 'xvfb_cleanup; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/game"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
status_kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$GAME_PID/status"; }

xvfb_start
echo "window figures ($(basename "$GAME") in $BUILD, renderer: ${GAME_RENDER_DRIVER:-as the game chooses})"

# ---- start to first frame: the ready line read through a pipe as it comes.
# Each start of the game is followed by one of a bare SDL program that shows
# one frame in a window of the same size (src/platform/sdl/sdl_floor.c): what no SDL
# program here starts faster than, under the machine's load of the moment.
render_env=(env -u SDL_RENDER_DRIVER)
[ -n "$GAME_RENDER_DRIVER" ] && render_env=(env SDL_RENDER_DRIVER="$GAME_RENDER_DRIVER")
mkfifo "$WORK/ready.fifo"
time_to_ready() {
  local out=$1 t0 t1 seen=0 line
  shift
  t0=$EPOCHREALTIME
  "${render_env[@]}" SDL_AUDIODRIVER=dummy VASTARON_READY=1 "$@" >"$WORK/ready.fifo" 2>"$WORK/start.err" </dev/null &
  GAME_PID=$!
  exec {ready}<"$WORK/ready.fifo"
  while IFS= read -r -t 30 line <&"$ready"; do
    [ "$line" = "vastaron: ready" ] && { seen=1; break; }
  done
  t1=$EPOCHREALTIME
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  exec {ready}<&-
  [ "$seen" = 1 ] || fail "$1 printed no ready line: $(cat "$WORK/start.err")"
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", (b - a) * 1000 }' >>"$out"
}
: >"$WORK/starts"
: >"$WORK/floor"
for _ in $(seq 1 "$STARTS"); do
  time_to_ready "$WORK/starts" "$GAME" --seed 1 --dir "$WORK/game"
  time_to_ready "$WORK/floor" "$FLOOR"
done
fastest=$(sort -g "$WORK/starts" | head -n1)
slowest=$(sort -g "$WORK/starts" | tail -n1)
echo "start to first frame: median $(median <"$WORK/starts") ms of $STARTS starts (min $fastest, max $slowest);" \
  "a bare SDL window: median $(median <"$WORK/floor") ms"

# ---- 10 s at the title: peak memory and idle CPU (the last 9 s of them)
RUN=title
game_start "$RUN" --seed 5 --dir "$WORK/game"
sleep 1
ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
before=$(ticks); t0=$EPOCHREALTIME
sleep 9
after=$(ticks); t1=$EPOCHREALTIME
gl=no
grep -q -E 'libLLVM|_dri\.so|libGLX_mesa|libnvidia-glcore' "/proc/$GAME_PID/maps" && gl=yes
awk -v kb="$(status_kb VmHWM)" -v rss="$(status_kb VmRSS)" -v th="$(status_kb Threads)" -v gl="$gl" \
  'BEGIN { printf "peak memory after 10 s at the title: %.1f MiB (now %.1f MiB, %d threads, GL driver loaded: %s)\n",
           kb / 1024, rss / 1024, th, gl }'
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v a="$t0" -v b="$t1" \
  'BEGIN { printf "idle CPU at the title: %.2f%% of one core\n", 100 * t / hz / (b - a) }'

# ---- key to changed frame, during play: F10 shows the overview, space goes back
xdotool key space
xdotool key Up
for _ in $(seq 1 100); do
  [ "$(wc -l <"$WORK/$RUN.keys")" -ge 2 ] && break
  sleep 0.1
done
sleep 0.5
"$PROBE" "$WID" "$KEY_PRESSES" F10 space | sed 's/^key to frame:/key to changed frame, 1280x960:/'
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""

# ---- the jettison sweep, as the disk audio driver writes it (16-bit mono)
RUN=sweep
GAME_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/sweep.raw" game_start "$RUN" --seed 5 --dir "$WORK/game"
xdotool key space Up 4 y
for _ in $(seq 1 100); do
  [ "$(wc -l <"$WORK/$RUN.keys")" -ge 4 ] && break
  sleep 0.1
done
sleep 1.5
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
[ -s "$WORK/sweep.raw" ] || fail "the sweep opened no audio device"
od -An -v -td2 -w2 "$WORK/sweep.raw" | awk -v rate=44100 -v asked="$(awk 'BEGIN { printf "%.1f", 74 * 0.05 / 18.2 * 1000 }')" '
  { s[NR] = $1 }
  END {
    first = 0; last = 0
    for (i = 1; i <= NR; ++i) if (s[i] != 0) { if (!first) first = i; last = i }
    if (!first) { print "jettison sweep: no sound"; exit 1 }
    gaps = 0
    for (i = first + 1; i <= last; ++i) if (s[i] == 0 && s[i - 1] != 0) ++gaps
    printf "jettison sweep, 74 tones asked as %s ms: %.1f ms of sound, %d silent gaps\n",
           asked, (last - first + 1) * 1000 / rate, gaps
  }'

# ---- headless start, empty key script
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 5 --runs 50 --export-json "$WORK/headless.json" \
    "$GAME --headless --keys '' --dir $WORK/game --out $WORK" >/dev/null 2>&1
  # The first of each key is the whole run's (the per-run lists come later).
  awk -F'[:,]' '/"mean"/ && !m { m = $2 } /"median"/ && !d { d = $2 } /"user"/ && !u { u = $2 }
    /"system"/ && !y { y = $2 } END {
    printf "headless start, empty script: mean %.1f ms, median %.1f ms, CPU %.1f ms (hyperfine, 50 runs)\n",
           m * 1000, d * 1000, (u + y) * 1000 }' "$WORK/headless.json"
else
  : >"$WORK/headless"
  for _ in $(seq 1 30); do
    t0=$EPOCHREALTIME
    "$GAME" --headless --keys '' --dir "$WORK/game" --out "$WORK" >/dev/null
    t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", (b - a) * 1000 }' >>"$WORK/headless"
  done
  typical=$(median <"$WORK/headless")
  echo "headless start, empty script: median $typical ms of 30 runs"
fi
