#!/usr/bin/env bash
# Builds the fuzz targets (cmake --preset fuzz: clang, libFuzzer,
# AddressSanitizer and UBSan, in build-fuzz/) and runs each for a bounded time
# from its seed corpus, as the tests of that build (ctest --preset fuzz).
#
#   tools/fuzz.sh [SECONDS] [extra libFuzzer options...]
#
# The targets are the files tests/fuzz/NAME_fuzz.cpp, each described at its top
# (restore: bytes as the file of save slot 1; picture: bytes as VASTARON.DAT;
# line_editor: bytes as keys typed into the line editor; key_script: bytes as
# a key script; record_file: bytes as a record file; command_line: bytes as
# the program's arguments, split at 0 bytes; restore_play: bytes as slot 1 and
# then keys, restored from the save menu and played on through the real
# screens).
#
# SECONDS (default 20) is the time for each target; the targets run side by
# side, or one after the other when libFuzzer options are given.
# FUZZ_TARGETS="picture restore" picks some of them. The long run is the same
# with a larger time and one worker per core, e.g. for an hour on each:
#
#   tools/fuzz.sh 3600 -jobs=8 -workers=8
#
# New inputs go to build-fuzz/corpus/NAME (not into the repository); a crash is
# written to build-fuzz/crashes/ and fails the run. Each run ends with
# libFuzzer's "Done N runs" line: N inputs fuzzed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shift || true
# shellcheck source=tools/packages-lib.sh
source "$root/tools/packages-lib.sh"
build_preset fuzz

select=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
  select=(-R "^fuzz\\.($(tr -s ' ' '|' <<<"${FUZZ_TARGETS}"))\$")
fi
parallel=$(nproc)
[ $# -eq 0 ] || parallel=1
cd "$root"
VASTARON_FUZZ_SECONDS="$seconds" VASTARON_FUZZ_ARGS="$*" \
  ctest --preset fuzz --verbose --parallel "$parallel" "${select[@]}"
