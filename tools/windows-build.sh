#!/usr/bin/env bash
# The Windows zip, built and tested as `cmake --workflow --preset windows`
# does (build-windows/), installing the packages the build needs first: the
# libraries cross-built once into build-windows/deps, both programs and the
# tests, the unit tests under wine, and vastaron-VERSION-windows-x64.zip.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/packages-lib.sh
source "$ROOT/tools/packages-lib.sh"
install_packages "${WINDOWS_PACKAGES[@]}" "${BUILD_PACKAGES[@]}"
forget_other_generator windows
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cd "$ROOT"
cmake --workflow --preset windows
