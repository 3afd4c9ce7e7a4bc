#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in their own build directory
# and runs each for a bounded time from its seed corpus.
#
#   tools/fuzz.sh [SECONDS] [extra libFuzzer options...]
#
#   restore      bytes as the file of save slot 1, loaded by the restore
#   picture      bytes as VASTARON.DAT, read by the picture load
#   line_editor  bytes as keys typed into the line editor
#
# SECONDS (default 20) is the time for each target. FUZZ_TARGETS="picture"
# picks some of them. The long run is the same with a larger time and one
# worker per core, e.g. for an hour on each:
#
#   tools/fuzz.sh 3600 -jobs=8 -workers=8
#
# The game library is built by CMake with coverage instrumentation
# (-fsanitize=fuzzer-no-link) under AddressSanitizer and UBSan; each target is
# linked against it and the key-script parser only, so it does not depend on
# the hosts. New inputs go to build-fuzz/corpus/<target> (not into the
# repository); a crash is written to build-fuzz/crashes/ and fails the run.
# Each run ends with libFuzzer's "Done N runs" line: N inputs fuzzed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-20}
shift || true
targets=${FUZZ_TARGETS:-restore picture line_editor}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# Drawing the error reports' glyphs is most of the work of a run and tells the
# fuzzer nothing about the file; leave those loops out of the coverage.
mkdir -p "$build"
cat >"$build/coverage-ignore.txt" <<'LIST'
fun:*drawCharacter*
fun:*glyphRow*
fun:*printCharacter*
fun:*clearScreen*
LIST
coverage="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$build/coverage-ignore.txt"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVASTARON_TESTS=OFF -DVASTARON_BENCH=OFF -DVASTARON_WINDOW=OFF \
  "-DCMAKE_C_FLAGS=$coverage $sanitize" \
  "-DCMAKE_CXX_FLAGS=$coverage $sanitize" >/dev/null
cmake --build "$build" --target vastaron_game -j"$(nproc)"

max_len() {
  case "$1" in
    line_editor) echo 4096 ;;
    *) echo 65536 ;;
  esac
}

mkdir -p "$build/crashes"
for target in $targets; do
  clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer $sanitize \
    -I"$root/src" -I"$root/tests" \
    "$root/tests/fuzz/${target}_fuzz.cpp" "$root/src/platform/common/key_script.cpp" \
    "$build/libvastaron_game.a" -o "$build/${target}_fuzz"
  mkdir -p "$build/corpus/$target"
  echo "== $target: $seconds s"
  "$build/${target}_fuzz" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/crashes/${target}-" "$@" \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target"
done
