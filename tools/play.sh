#!/usr/bin/env bash
# Builds the game (installing what the build needs) and starts it in a window.
# Saved games go to the current directory. Options are passed on to the game,
# e.g. tools/play.sh --seed 42
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/packages-lib.sh
source "$ROOT/tools/packages-lib.sh"
install_packages "${BUILD_PACKAGES[@]}"
cmake -S "$ROOT" -B "$ROOT/build-play" -DCMAKE_BUILD_TYPE=Release \
  -DVASTARON_TESTS=OFF -DVASTARON_BENCH=OFF >/dev/null
cmake --build "$ROOT/build-play" -j"$(nproc)"
exec "$ROOT/build-play/vastaron" "$@"
