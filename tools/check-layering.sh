#!/usr/bin/env bash
# Game code never includes a platform header; only the window host includes SDL.
set -eu
cd "$1"
bad=$(grep -rlE '#include *[<"](SDL|emscripten|platform/)' src/screen src/core src/map src/ports src/ships src/persist || true)
sdl=$(grep -rlE '#include *[<"]SDL' src --include='*.cpp' --include='*.h' | grep -v '^src/platform/sdl/' || true)
if [ -n "$bad$sdl" ]; then
  echo "layering broken by:"; echo "$bad"; echo "$sdl"; exit 1
fi
echo "layering ok"
