// Restores arbitrary bytes as the file of slot 1 and plays on. The input is
// the slot's bytes up to the first 0x1E byte, then the keys: every byte one
// key (a 0 byte and the byte after it one extended key), at most a few
// hundred. A new galaxy is made, the save menu's restore loads the slot at
// the end of a round, and the game goes on from there the way it does after a
// restore, through the real screens, until the keys are used up.
//
// Whatever the slot held, play must go on: it ends only waiting for a key
// with none left, or by the game's own ends (game over, quit, restart); never
// with another exception, a busy loop that never waits for a key, or a file
// left open across a key wait. A slot is loaded only when it holds a game play
// can produce, and play from there keeps the game within those ranges.
// libFuzzer options: -max_len=1048576
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "flow/function_keys.h"
#include "flow/startup.h"
#include "flow/turn_loop.h"
#include "fuzz_support.h"
#include "platform/common/key_sources.h"
#include "play/error_handler.h"
#include "play/save_menu.h"
#include "rules/new_game.h"
#include "screen/host.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "state/game.h"
#include "state/save_records.h"

namespace {

using namespace vastaron;

void check(bool ok, const char* what) { fuzzing::check(ok, "restore then play", what); }

constexpr std::uint8_t kKeysFollow = 0x1E;
constexpr std::size_t kMaxKeys = 400;
// As the monkey has it: a game that waits takes a key within a few dozen polls.
constexpr long kMaxPollsBetweenKeys = 2'000'000;

// Presses the next key once the game waits, as the headless runner does, and
// ends the run when the game waits with no key left.
class Keyboard : public Host {
 public:
  void poll(Screen& screen, int emptyPolls) override {
    check(++pollsSinceKey_ <= kMaxPollsBetweenKeys, "the game polls without ever waiting for a key");
    if (emptyPolls < kScriptedKeyPolls) return;
    check(!screen.files().isOpen(), "a file is open while the game waits for a key");
    if (keys.empty()) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    screen.pushKey(keys.front());
    keys.pop_front();
    pollsSinceKey_ = 0;
  }
  void tone(float, float) override {}

  std::deque<std::string> keys;

 private:
  long pollsSinceKey_ = 0;
};

// The game's own pictures, read once from the picture file beside the sources.
const Pictures& gamePictures() {
  static const Pictures pictures = [] {
    Screen screen;
    Keyboard none;
    screen.setHost(&none);
    screen.setGraphicsMode();
    Game g(screen);
    g.paths.gameDirectory = fuzzing::scratchDirectory();
    g.paths.dataDirectory = (std::filesystem::path(__FILE__).parent_path() / "../../data").lexically_normal().string();
    loadPictures(g);
    return g.pictures;
  }();
  return pictures;
}

void queueKeys(Keyboard& keyboard, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size && keyboard.keys.size() < kMaxKeys + 3; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keyboard.keys.push_back(extendedKey(data[++i]));
      continue;
    }
    keyboard.keys.push_back(std::string(1, static_cast<char>(data[i])));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t slotSize = 0;
  while (slotSize < size && data[slotSize] != kKeysFollow) ++slotSize;
  const std::string dir = fuzzing::scratchDirectory();
  fuzzing::writeFile(dir + "/VASTARON.SV1", data, slotSize);
  const Pictures& pictures = gamePictures();

  Screen screen;
  Keyboard keyboard;
  screen.setHost(&keyboard);
  screen.setDirectory(dir);
  screen.setGraphicsMode();
  screen.randomize(1);
  Game g(screen);
  g.paths.gameDirectory = dir;
  g.seed = 1;
  g.pictures = pictures;
  g.state.maxShips = kMaxShips;
  registerFunctionKeys(g);
  screen.keyOff(1);
  screen.keyOff(10);
  installErrorHandler(g);
  startNewGame(g);
  g.state.placePlanet = 1;

  // 2-RESTORE, slot 1, the key after the load; then the input's keys.
  keyboard.keys = {"2", "1", " "};
  if (slotSize < size) queueKeys(keyboard, data + slotSize + 1, size - slotSize - 1);

  try {
    check(runSaveMenu(g), "the save menu did not take the restore");
    startOfPlay(g);
    check(false, "play returned");
  } catch (const ProgramEnd& end) {
    // The keys ran out, or the game ended or was quit. At a game over the
    // closing screens have run; the state is the one play left.
    if (end.reason == ProgramEnd::Reason::ScriptEnded)
      check(damagedField(g.state).empty(), "play left a game outside the ranges a restore accepts");
  } catch (const RestartProgram&) {
  }
  check(!screen.files().isOpen(), "a file was left open");
  check(g.state.maxShips == kMaxShips, "maxShips changed");
  return 0;
}
