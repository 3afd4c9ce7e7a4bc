#!/usr/bin/env bash
# Configures and builds one build folder of CMakePresets.json, e.g.
#   tools/build-preset.sh sanitize      # build-sanitize/
# Extra options go to `cmake --build` (for example --target vastaron).
set -euo pipefail
# shellcheck source=tools/packages-lib.sh
source "$(dirname "$0")/packages-lib.sh"
build_preset "$@"
