#!/usr/bin/env bash
# Game code never includes a platform header; only the window host includes SDL.
# The computer opponent sits above the game and below the hosts: the game never
# includes it, and it includes no platform header.
set -eu
cd "$1"
bad=$(grep -rlE '#include *[<"](SDL|emscripten|platform/)' src/screen src/core src/map src/ports src/ships src/persist src/opponent || true)
up=$(grep -rlE '#include *[<"]opponent/' src/screen src/core src/map src/ports src/ships src/persist || true)
sdl=$(grep -rlE '#include *[<"]SDL' src --include='*.cpp' --include='*.h' | grep -v '^src/platform/sdl/' || true)
if [ -n "$bad$up$sdl" ]; then
  echo "layering broken by:"; echo "$bad"; echo "$up"; echo "$sdl"; exit 1
fi
echo "layering ok"
