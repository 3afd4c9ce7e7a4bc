#!/usr/bin/env bash
# Builds the restore fuzz target with clang and libFuzzer in its own build
# directory and runs it for a bounded time from the seed corpus.
#
#   tools/fuzz.sh [SECONDS] [extra libFuzzer options...]
#
# The game library is built by CMake with coverage instrumentation
# (-fsanitize=fuzzer-no-link) under AddressSanitizer and UBSan; the target is
# linked against it and the key-script parser only, so it does not depend on
# the hosts. New inputs go to build-fuzz/corpus/restore (not into the
# repository); a crash is written to build-fuzz/crashes/ and fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-20}
shift || true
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

clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer $sanitize \
  -I"$root/src" -I"$root/tests" \
  "$root/tests/fuzz/restore_fuzz.cpp" "$root/src/platform/headless/key_script.cpp" \
  "$build/libvastaron_game.a" -o "$build/restore_fuzz"

mkdir -p "$build/corpus/restore" "$build/crashes"
"$build/restore_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$build/crashes/" "$@" \
  "$build/corpus/restore" "$root/tests/fuzz/corpus/restore"
