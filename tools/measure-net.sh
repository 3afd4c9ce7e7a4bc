#!/usr/bin/env bash
# Prints the round trip of a network play line over localhost (a joiner's key
# to the host and the host's answer back), from the benchmark of the test
# build. A key typed on one machine shows on the other within half of it plus,
# in the window, at most one frame (16.7 ms).
#
#   tools/measure-net.sh [BUILD-DIR]    (default: build-test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
cmake --build "$build" --target vastaron_bench >/dev/null
"$build/vastaron_bench" --benchmark_filter=NetLineRoundTrip --benchmark_min_time=2 --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true
