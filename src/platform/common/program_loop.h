// Runs the game on a screen until it ends: a fresh Game for every start, a new
// one after a restart, and the way it ended.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/common/run_end.h"
#include "screen/program_end.h"
#include "state/game.h"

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
ProgramOutcome runGames(Screen& screen, const GamePaths& paths, std::uint64_t seed, const ProgramFunction& program);
// runGames for a program's entry: what went wrong (an exception, or a program
// that returned without ending) is reported on `err`, and the result is false.
bool runGamesReporting(Screen& screen, const GamePaths& paths, std::uint64_t seed, const ProgramFunction& program,
                       ProgramOutcome& outcome, std::ostream& err);

// A failure that ended a run, as the player is told it: "out of memory" for an
// allocation that failed, the exception's own text otherwise. Allocates
// nothing, since memory may be what ran out.
const char* failureText(const std::exception& e);
// Runs `body`, a whole run of the program, and returns its exit status. An
// exception that escapes it (an allocation that failed, say) is reported on
// `err` as "vastaron: error: ..." and the status is kExitFailure: the program
// ends with a message, never an abort.
int runGuarded(std::ostream& err, const std::function<int()>& body);

// The seed for the game after a restart: a new galaxy, the same in every run
// with the same first seed. Never 0.
std::uint64_t nextSeed(std::uint64_t seed);
// A seed from the time of day. Never 0.
std::uint64_t seedFromTimeOfDay();

}  // namespace vastaron
