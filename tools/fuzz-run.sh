#!/usr/bin/env bash
# Runs one fuzz target from its seed corpus for a bounded time; the tests of
# the fuzz build call it (cmake/Fuzz.cmake, tools/fuzz.sh).
#
#   tools/fuzz-run.sh PROGRAM NAME [the target's own libFuzzer options...]
#
# VASTARON_FUZZ_SECONDS (default 20) is the time, VASTARON_FUZZ_ARGS more
# libFuzzer options. New inputs go to corpus/NAME beside the program, crashes
# to crashes/NAME-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1
name=$2
shift 2
build=$(dirname "$program")
mkdir -p "$build/corpus/$name" "$build/crashes"
corpora=("$build/corpus/$name")
[ ! -d "$root/tests/fuzz/corpus/$name" ] || corpora+=("$root/tests/fuzz/corpus/$name")
extra=()
read -r -a extra <<<"${VASTARON_FUZZ_ARGS:-}"
cd "$build"
exec "$program" -max_total_time="${VASTARON_FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" "$@" "${extra[@]}" "${corpora[@]}"
