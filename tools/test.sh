#!/usr/bin/env bash
# Builds everything and runs every test, installing what is missing. The
# builds are described in CMakePresets.json and the test groups in
# cmake/TestGroups.cmake:
#  - the game to play (build-play/, as tools/play.sh makes it);
#  - the test build (build-test/) and all its tests, each group a ctest label:
#    the unit and whole-game tests (unit); a second build with
#    AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) and all
#    those tests again (sanitize); the game in a real window under Xvfb, from
#    both builds (window); the browser version in Debian's chromium (web); the
#    Debian package, checked by lintian, installed, played and removed
#    (package); each fuzz target for 20 seconds from its seed corpus (fuzz);
#    the Windows zip cross-built with mingw-w64 (build-windows/) and its
#    programs tested under wine against this machine's (windows); and the
#    benchmarks, briefly, to show they run (bench).
# The long monkey run (label long) is left to `ctest --preset long`.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/packages-lib.sh
source "$ROOT/tools/packages-lib.sh"
install_packages "${TEST_PACKAGES[@]}"

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
forget_other_generator play
forget_other_generator test
cd "$ROOT"
cmake --workflow --preset play
cmake --workflow --preset test
echo
echo "all tests passed"
