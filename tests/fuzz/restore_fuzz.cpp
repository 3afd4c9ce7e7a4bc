// Feeds arbitrary bytes to the restore as the file of slot 1. Whatever the
// file holds, the restore must end normally, report its failures through the
// error handler, and touch nothing but the saved part of the game.
// libFuzzer options: -max_len=65536
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../test_game.h"
#include "fuzz_support.h"
#include "persist/error_handler.h"
#include "persist/save_menu.h"

namespace {

void check(bool ok, const char* what) { vastaron::fuzzing::check(ok, "restore", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = vastaron::fuzzing::scratchDirectory();
  if (std::FILE* f = std::fopen((dir + "/VASTARON.SV1").c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }

  vastaron::testing::TestGame t;
  t.screen.setDirectory(dir);
  t.game.paths.gameDirectory = dir;
  vastaron::installErrorHandler(t.game);
  vastaron::GameState& st = t.state;
  st.currentPlayer = 2;
  st.currentShip = 7;
  st.placePlanet = 3;
  st.optionsPending = 1;

  t.keys("1 ");  // slot 1, then the key after "Game loaded.."
  const bool ended = t.run([&] { vastaron::restoreGame(t.game); });

  check(ended, "it waited for more keys than the slot and one more");
  check(!t.screen.files().isOpen(), "the slot file was left open");
  check(st.maxShips == vastaron::kMaxShips, "maxShips changed");
  check(st.currentPlayer == 2 && st.currentShip == 7 && st.placePlanet == 3,
        "the turn state changed");
  check(st.optionsPending == 1, "the save request changed");
  check(t.screen.activePage() == 0 && t.screen.visiblePageNumber() == 0, "the pages changed");
  return 0;
}
