#!/usr/bin/env bash
# Builds the game and starts it in a window. What the build needs and the
# system lacks is installed with apt-get where there is one, or else named;
# nothing is installed when nothing is missing. Saved games go where the
# window keeps them (~/.local/share/vastaron, or --dir DIR). Options are
# passed on to the game, e.g. tools/play.sh --seed 42
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/packages-lib.sh
source "$ROOT/tools/packages-lib.sh"
ensure_build_needs
# The build's progress goes to stderr, so what the game prints stays alone on
# stdout (tools/play.sh --headless ... | tail -1).
build_preset play >&2
exec "$ROOT/build-play/vastaron" "$@"
