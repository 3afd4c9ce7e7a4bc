// The one context every game routine works on: the state, the screen services,
// the pictures captured at start-up and where files live. main owns it; a test
// makes a fresh one.
#pragma once

#include <string>

#include "screen/screen.h"
#include "state/game_state.h"
#include "state/pictures.h"

namespace vastaron {

struct GamePaths {
  std::string gameDirectory = ".";  // save slots; the picture file is looked for here first
  std::string dataDirectory;        // where the installed picture file lives
};

struct Game {
  explicit Game(Screen& s) : screen(s) {}
  Screen& screen;
  GameState state;
  Pictures pictures;
  GamePaths paths;
  // Seed for the random stream at start-up. The host always supplies one (the
  // time of day in the window, --seed or 1 headless), so game code never reads
  // the clock.
  std::uint64_t seed = 0;
};

}  // namespace vastaron
