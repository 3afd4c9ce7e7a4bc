#!/usr/bin/env bash
# Builds the game (installing what the build needs) and starts it in a window.
# Saved games go to the current directory. Options are passed on to the game,
# e.g. tools/play.sh --seed 42
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/packages-lib.sh
source "$ROOT/tools/packages-lib.sh"
install_packages "${BUILD_PACKAGES[@]}"
# The build's progress goes to stderr, so what the game prints stays alone on
# stdout (tools/play.sh --headless ... | tail -1).
build_preset play >&2
exec "$ROOT/build-play/vastaron" "$@"
