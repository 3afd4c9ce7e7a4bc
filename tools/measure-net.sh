#!/usr/bin/env bash
# Prints the round trip of a network play line over localhost (a joiner's key
# to the host and the host's answer back), from the benchmark of the test
# build. A key typed on one machine shows on the other within half of it plus,
# in the window, at most one frame (16.7 ms). Beside it, the turn hand-over
# (what a change of turn sends each way; median_us and p99_us per turn, goal
# at most 1 ms and 2 ms) and a bare WebSocket round trip of the same library.
#
#   tools/measure-net.sh [BUILD-DIR]    (default: build-test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
cmake --build "$build" --target vastaron_bench >/dev/null
"$build/vastaron_bench" --benchmark_filter="NetLineRoundTrip|NetTurnHandOver|BareWebSocketRoundTrip" \
  --benchmark_min_time=2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
