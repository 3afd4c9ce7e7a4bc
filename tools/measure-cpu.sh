#!/usr/bin/env bash
# How much of one core the game uses while it waits: the window under Xvfb at
# the title screen's key prompt, its CPU time (user + system, all threads, from
# /proc/PID/stat) over 10 seconds, printed as a percentage of one core.
# Usage: tools/measure-cpu.sh [BUILD-DIR] [SECONDS]   (default: build-play, 10)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-play}" && pwd)
SECONDS_MEASURED=${2:-10}
GAME="$BUILD/vastaron"
[ -x "$GAME" ] || { echo "FAIL: $GAME is not built" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-cpu.XXXXXX")
# shellcheck source=tools/xvfb-lib.sh
source "$ROOT/tools/xvfb-lib.sh"
trap 'xvfb_cleanup; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/game"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }

xvfb_start
game_start waiting --seed 1 --dir "$WORK/game"
sleep 1  # let start-up's own work settle before the clock starts
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
start=$(date +%s.%N)
sleep "$SECONDS_MEASURED"
after=$(cpu_ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$start" -v e="$end" \
  'BEGIN { printf "waiting at the title: %.2f%% of one core (%.2f s of CPU in %.1f s)\n", 100 * t / hz / (e - s), t / hz, e - s }'
