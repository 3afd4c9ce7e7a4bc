#!/usr/bin/env bash
# Builds the browser version into build-web/ (index.html, vastaron.js,
# vastaron.wasm, vastaron.data) with cmake --preset web. Needs Debian's emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/packages-lib.sh
source tools/packages-lib.sh
need=(console-data)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v emcmake >/dev/null || need+=(emscripten)
install_packages "${need[@]}"
export NODE_PATH=/usr/share/nodejs
# emscripten keeps its library cache beside the compiler; when that is not
# writable for this user, a private one is built (slow the first time).
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="$HOME/.cache/vastaron-emscripten"
  mkdir -p "$EM_CACHE"
fi
build_preset web
echo "built: build-web/index.html"
