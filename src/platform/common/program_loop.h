// Runs the game on a screen until it ends: a fresh Game for every start, a new
// one after a restart, and the way it ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/game.h"
#include "screen/program_end.h"

namespace vastaron {

using ProgramFunction = std::function<void(Game&)>;

struct ProgramOutcome {
  // False when the program returned by itself instead of ending.
  bool ended = false;
  ProgramEnd::Reason reason = ProgramEnd::Reason::Quit;
  GameState finalState;  // the last game's state when it ended
  int restarts = 0;
};

// Calls `program` with a fresh Game (paths set, seed `seed`) until it ends with
// ProgramEnd or returns; a RestartProgram starts it over with the next seed.
ProgramOutcome runGames(Screen& screen, const GamePaths& paths, std::uint64_t seed,
                        const ProgramFunction& program);

// The seed for the game after a restart: a new galaxy, the same in every run
// with the same first seed. Never 0.
std::uint64_t nextSeed(std::uint64_t seed);
// A seed from the time of day. Never 0.
std::uint64_t seedFromTimeOfDay();

// Where the installed picture file lives: the program's own directory when the
// file is there (a build tree), else share/vastaron beside the program's bin/
// (an installed tree, wherever it was put), else the data directory the
// program was built for.
std::string findDataDirectory();

}  // namespace vastaron
