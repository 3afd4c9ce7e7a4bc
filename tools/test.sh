#!/usr/bin/env bash
# Builds everything and runs every test, installing what is missing:
#  1. the normal build and all its tests (ctest);
#  2. a second build with AddressSanitizer and UndefinedBehaviorSanitizer and
#     all its tests again;
#  3. the game in a real window under Xvfb (tools/window-e2e.sh), from both
#     builds;
#  4. the browser version in Debian's chromium (tools/web-test.sh);
#  5. the Debian package: built, installed, played and removed
#     (tools/deb-test.sh);
#  6. the fuzz targets (saved games, the picture file, typed lines), each
#     for a short bounded time from its seed corpus (tools/fuzz.sh);
#  7. the benchmarks, briefly, to show they run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=$(nproc)
# shellcheck source=tools/packages-lib.sh
source "$ROOT/tools/packages-lib.sh"
install_packages "${TEST_PACKAGES[@]}"

step() { echo; echo "==== $*"; }

step "normal build"
cmake -S "$ROOT" -B "$ROOT/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build-test" -j"$JOBS"
step "tests"
ctest --test-dir "$ROOT/build-test" --output-on-failure -j"$JOBS"

step "sanitizer build"
cmake -S "$ROOT" -B "$ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVASTARON_SANITIZE=ON \
  -DVASTARON_BENCH=OFF >/dev/null
cmake --build "$ROOT/build-sanitize" -j"$JOBS" --target vastaron
# LeakSanitizer cannot run everywhere (not under ptrace, for one); where it
# cannot, the other checks still run.
leaks=1
probe=$(mktemp)
if ! ASAN_OPTIONS=detect_leaks=1 "$ROOT/build-sanitize/vastaron" --version >/dev/null 2>"$probe"; then
  if grep -q LeakSanitizer "$probe"; then
    leaks=0
    echo "note: LeakSanitizer does not work here; leak checks are off"
  else
    cat "$probe" >&2
    rm -f "$probe"
    exit 1
  fi
fi
rm -f "$probe"
export ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake --build "$ROOT/build-sanitize" -j"$JOBS"
step "tests under the sanitizers"
ctest --test-dir "$ROOT/build-sanitize" --output-on-failure -j"$JOBS"

step "the game in a window"
"$ROOT/tools/window-e2e.sh" "$ROOT/build-test"
step "the game in a window, under the sanitizers"
# The system's own libraries behind the window (D-Bus, the GL driver) keep
# some memory to the end, so leaks are not counted here; every other check is on.
ASAN_OPTIONS="detect_leaks=0" "$ROOT/tools/window-e2e.sh" "$ROOT/build-sanitize"
unset ASAN_OPTIONS UBSAN_OPTIONS

step "the game in a browser"
"$ROOT/tools/web-test.sh"

step "the Debian package"
"$ROOT/tools/deb-test.sh" "$ROOT/build-deb"

step "fuzzing, briefly"
"$ROOT/tools/fuzz.sh" 20

step "benchmarks"
if [ -x "$ROOT/build-test/vastaron_bench" ]; then
  "$ROOT/build-test/vastaron_bench" --benchmark_min_time=0.01
else
  echo "no benchmarks were built"
fi

echo
echo "all tests passed"
