#!/usr/bin/env bash
# Builds the browser version and runs its browser test in Debian's chromium,
# driven by playwright-core from npm: play, saves, replays and network play
# (web_test.mjs), and the installed page offline (offline_test.mjs). Prints
# the page's figures.
# Usage: tools/web-test.sh [BUILD-DIR]
# BUILD-DIR holds the native program that hosts the test's network game; by
# default build-play/, where it is built (cmake --preset play).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/packages-lib.sh
source tools/packages-lib.sh
# Looked for as commands: node and npm may come from outside Debian's packages.
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
[ ${#need[@]} -eq 0 ] || install_packages "${need[@]}"
tools/build-web.sh
if [ $# -ge 1 ]; then
  native="$(cd "$1" && pwd)/vastaron"
else
  build_preset play --target vastaron
  native="$PWD/build-play/vastaron"
fi
(cd tests/web && npm ci --no-audit --no-fund --silent)
echo "page files (gzip -9 bytes):"
for f in index.html vastaron-page.js vastaron.js vastaron.wasm vastaron.data manifest.webmanifest \
         vastaron-192.png vastaron-512.png vastaron-worker.js; do
  printf '  %-18s %8s\n' "$f" "$(gzip -9c "build-web/$f" | wc -c)"
done
node tests/web/web_test.mjs build-web "$native"
node tests/web/offline_test.mjs build-web
# The same from the game server, where it is built beside the native program.
game_server="$(dirname "$native")/vastaron-server"
if [ -x "$game_server" ]; then node tests/web/offline_test.mjs build-web "$game_server"; fi
