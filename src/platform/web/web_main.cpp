// The game in a web page: the same start-up, play and restart loop as the
// desktop program, on the browser host.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "core/game.h"
#include "core/startup.h"
#include "persist/save_records.h"
#include "platform/web/web_host.h"
#include "screen/program_end.h"
#include "screen/text_reader.h"

namespace {

constexpr const char* kSaveDirectory = "/save";
constexpr const char* kDataDirectory = "/data";

vastaron::Game* currentGame = nullptr;
std::string exported;  // keeps the text handed to the page alive

EM_JS(double, web_time_seed, (), { return Date.now() % 4294967291; });

std::uint64_t nextSeed(std::uint64_t seed) {
  seed ^= seed >> 33;
  seed *= 0xff51afd7ed558ccdull;
  seed ^= seed >> 33;
  return seed == 0 ? 1 : seed;
}

}  // namespace

// Read-outs for the page's own tests and for a player reporting a bug.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* vastaron_screen_text() {
  exported.clear();
  if (currentGame) {
    for (const auto& line : vastaron::readTextGrid(currentGame->screen.visiblePage())) exported += line + "\n";
  }
  return exported.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vastaron_state_text() {
  exported = currentGame ? vastaron::persistentStateText(currentGame->state) : std::string();
  return exported.c_str();
}
}

int main() {
  using namespace vastaron;
  mountSaveStorage(kSaveDirectory);
  Screen screen;
  WebHost host(kSaveDirectory);
  screen.setHost(&host);
  screen.setDirectory(kSaveDirectory);
  std::uint64_t seed = static_cast<std::uint64_t>(web_time_seed()) + 1;
  for (;;) {
    Game game(screen);
    game.paths.gameDirectory = kSaveDirectory;
    game.paths.dataDirectory = kDataDirectory;
    game.seed = seed;
    currentGame = &game;
    try {
      runProgram(game);
      break;
    } catch (const RestartProgram&) {
      seed = nextSeed(seed);
    } catch (const ProgramEnd&) {
      break;
    }
    currentGame = nullptr;
  }
  currentGame = nullptr;
  EM_ASM({ if (Module.vastaronEnded) Module.vastaronEnded(); });
  return 0;
}
