// The program's outer loop, shared by the window and the headless runner.
#include "platform/common/program_loop.h"

#include <chrono>
#include <exception>
#include <new>
#include <ostream>

#include "screen/random.h"

namespace vastaron {
namespace {

// Handlers registered by a game capture that game; once it is gone they must
// not run, so the next start begins with a keyboard and error report that
// point nowhere until it registers its own.
void forgetHandlers(Screen& screen) {
  for (int n = 1; n <= 10; ++n) {
    screen.keyOff(n);
    screen.onKey(n, nullptr);
  }
  screen.setErrorHandler(nullptr);
}

}  // namespace

ProgramOutcome runGames(Screen& screen, const GamePaths& paths, std::uint64_t seed, const ProgramFunction& program) {
  ProgramOutcome outcome;
  for (;;) {
    Game g(screen);
    g.paths = paths;
    g.seed = seed;
    try {
      program(g);
      outcome.finalState = g.state;
      forgetHandlers(screen);
      return outcome;
    } catch (const RestartProgram&) {
      forgetHandlers(screen);
      seed = nextSeed(seed);
      ++outcome.restarts;
    } catch (const ProgramEnd& end) {
      outcome.ended = true;
      outcome.reason = end.reason;
      outcome.finalState = g.state;
      forgetHandlers(screen);
      return outcome;
    } catch (...) {
      forgetHandlers(screen);
      throw;
    }
  }
}

bool runGamesReporting(Screen& screen, const GamePaths& paths, std::uint64_t seed, const ProgramFunction& program,
                       ProgramOutcome& outcome, std::ostream& err) {
  try {
    outcome = runGames(screen, paths, seed, program);
  } catch (const std::exception& e) {
    err << "vastaron: error: " << failureText(e) << "\n";
    return false;
  } catch (...) {
    err << "vastaron: error: unexpected exception\n";
    return false;
  }
  if (!outcome.ended) {
    err << "vastaron: the game returned without ending\n";
    return false;
  }
  return true;
}

const char* failureText(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "out of memory";
  return e.what();
}

int runGuarded(std::ostream& err, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    err << "vastaron: error: " << failureText(e) << "\n";
  } catch (...) {
    err << "vastaron: error: unexpected exception\n";
  }
  return kExitFailure;
}

std::uint64_t nextSeed(std::uint64_t seed) {
  std::uint64_t state = seed;
  const std::uint64_t next = splitmix64(state);
  return next == 0 ? 1 : next;
}

std::uint64_t seedFromTimeOfDay() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return nextSeed(static_cast<std::uint64_t>(micros));
}

}  // namespace vastaron
