// Feeds arbitrary bytes to the restore as the file of slot 1. Whatever the
// file holds, the restore must end normally, report at most one failure
// through the error handler, and either load the whole slot or leave the game
// exactly as it was; it touches nothing but the saved part of the game.
// libFuzzer options: -max_len=65536
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../test_game.h"
#include "fuzz_support.h"
#include "play/error_handler.h"
#include "play/save_menu.h"
#include "state/save_records.h"

namespace {

void check(bool ok, const char* what) { vastaron::fuzzing::check(ok, "restore", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = vastaron::fuzzing::scratchDirectory();
  vastaron::fuzzing::writeFile(dir + "/VASTARON.SV1", data, size);

  vastaron::testing::TestGame t;
  t.screen.setDirectory(dir);
  t.game.paths.gameDirectory = dir;
  vastaron::installErrorHandler(t.game);
  vastaron::GameState& st = t.state;
  st.currentPlayer = 2;
  st.currentShip = 7;
  st.placePlanet = 3;
  st.optionsPending = true;
  // The same game for every input, copied once.
  static const vastaron::GameState before = st;

  t.keys("1 ");  // slot 1, then the key after "Game loaded.."
  const bool ended = t.run([&] { vastaron::restoreGame(t.game); });

  check(ended, "it waited for more keys than the slot and one more");
  check(!t.screen.files().isOpen(), "the slot file was left open");
  check(st.maxShips == vastaron::kMaxShips, "maxShips changed");
  check(st.currentPlayer == 2 && st.currentShip == 7 && st.placePlanet == 3, "the turn state changed");
  check(st.optionsPending, "the save request changed");
  check(t.screen.activePage() == 0 && t.screen.visiblePageNumber() == 0, "the pages changed");
  check(t.host.tones.size() <= 1, "more than one failure was reported");
  if (!t.host.tones.empty()) {
    check(vastaron::fuzzing::rowBegins(t.screen, 3, "Game not loaded.. Press any key to continue..."),
          "a failed restore did not say so");
    check(st == before, "a failed restore changed the game");
  } else {
    check(vastaron::fuzzing::rowBegins(t.screen, 2, "Game loaded.. Press any key to continue..."),
          "a restore without a report did not load");
    check(vastaron::damagedField(st).empty(), "a game no play can produce was loaded");
  }
  return 0;
}
