// The game in a web page: the same start-up, play and restart loop as the
// desktop program, on the browser host.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "core/game.h"
#include "core/startup.h"
#include "persist/save_records.h"
#include "platform/common/program_loop.h"
#include "platform/web/web_host.h"
#include "screen/text_reader.h"

namespace {

constexpr const char* kSaveDirectory = "/save";
constexpr const char* kDataDirectory = "/data";

vastaron::Game* currentGame = nullptr;
std::string exported;  // keeps the text handed to the page alive

}  // namespace

// Read-outs for the page's own tests and for a player reporting a bug.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* vastaron_screen_text() {
  exported = currentGame ? vastaron::pageText(currentGame->screen.visiblePage()) : std::string();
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
  // The same start-up, play and restart loop as the desktop program; the
  // page's read-outs follow the game that is running. A failure is reported
  // on the browser's console (through stdio: the iostreams would add a third
  // to the page's size), and the page is told the game ended either way.
  const GamePaths paths{kSaveDirectory, kDataDirectory};
  try {
    runGames(screen, paths, seedFromTimeOfDay(), [](Game& game) {
      currentGame = &game;
      runProgram(game);
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vastaron: error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vastaron: error: unexpected exception\n");
  }
  currentGame = nullptr;
  EM_ASM({ if (Module.vastaronEnded) Module.vastaronEnded(); });
  return 0;
}
