#!/usr/bin/env bash
# The layering check on small trees: each case adds one file to a tree that
# passes and says whether the check must then fail.
# Usage: tests/layering_check_test.sh SOURCE_DIR
set -eu
check="$1/tools/check-layering.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src"/{screen,state,rules,play,flow,platform/common,platform/sdl}
  echo '#pragma once' > "$work/src/screen/screen.h"
  printf '#include "screen/screen.h"\n' > "$work/src/state/game.h"
  printf '#include "state/game.h"\n' > "$work/src/rules/ship_rules.h"
  printf '#include "rules/ship_rules.h"\n' > "$work/src/play/combat.h"
  printf '#include "play/combat.h"\n' > "$work/src/flow/turn_loop.h"
  printf '#include "flow/turn_loop.h"\n#include <SDL.h>\n#include <poll.h>\n' > "$work/src/platform/sdl/sdl_host.cpp"
}

failures=0
# file | its text | expected: ok or broken
while IFS='|' read -r file text expect; do
  make_tree
  mkdir -p "$(dirname "$work/src/$file")"
  printf '%b' "$text" > "$work/src/$file"
  if bash "$check" "$work" > "$work/out" 2>&1; then got=ok; else got=broken; fi
  if [ "$got" != "$expect" ]; then
    echo "FAIL: $file with '$text': expected $expect, got $got"; cat "$work/out"; failures=$((failures + 1))
  fi
done <<'CASES'
flow/startup.cpp|#include "play/combat.h"\n#include "state/game.h"\n|ok
play/map_cursor.cpp|#include "flow/turn_loop.h"\n|broken
state/pictures.h|#include "rules/ship_rules.h"\n|broken
screen/text.cpp|  #  include "state/game.h"\n|broken
rules/prices.h|#include "play/combat.h"\n|broken
play/overview.cpp|#include "platform/common/key_journal.h"\n|broken
platform/common/journal.cpp|#include "flow/turn_loop.h"\n|ok
platform/common/journal.cpp|#include "platform/sdl/sdl_host.h"\n|broken
play/drawing.cpp|#include <SDL.h>\n|broken
platform/common/page.cpp|#include <emscripten.h>\n|broken
play/save_menu.cpp|#include <unistd.h>\n|broken
flow/startup.cpp|#include <sys/stat.h>\n|broken
screen/system_posix.cpp|#include <sys/stat.h>\n#include <fcntl.h>\n|ok
screen/files.cpp|#include <sys/stat.h>\n|broken
screen/system_windows.cpp|#include <windows.h>\n#include <shlobj.h>\n|ok
platform/common/settings.cpp|#include <windows.h>\n|broken
misc/odd.cpp|#include "screen/screen.h"\n|broken
play/hazards.cpp|#include <chrono>\n|broken
flow/turn_loop.cpp|auto t = std::chrono::steady_clock::now();\n|broken
rules/prices.cpp|long stamp = time(nullptr);\n|broken
screen/files.cpp|  clock_gettime(CLOCK_MONOTONIC, &ts);\n|broken
opponent/board.cpp|#include "flow/turn_loop.h"\nstd::mt19937 engine(7);\n|broken
play/combat.cpp|int roll = rand() % 6;\n|broken
state/game.h|Random second{7};\n|broken
rules/new_game.cpp|seed = splitmix64(seed);\n|broken
screen/random.cpp|std::uint64_t splitmix64(std::uint64_t& x) { return x; }\n|ok
play/movement.cpp|float f = g.screen.random().next();  // not time(nullptr) nor rand()\n|ok
play/panel.cpp|screen.runtime(3); tone.time(); ship->clock(2); Random& r = g.screen.random();\n|ok
opponent/level.cpp|#include "flow/turn_loop.h"\nint pick = g.screen.rndInt(3);\n|broken
rules/new_game.cpp|int pick = g.screen.rndInt(3);\n|ok
platform/common/clock.cpp|#include <chrono>\nauto t = std::chrono::steady_clock::now(); int r = rand();\n|ok
CASES

[ "$failures" -eq 0 ] && echo "layering check cases pass"
exit "$failures"
