// The restore of a full save file: both fleets of 30 ships with names of full
// length, through the save menu's restore (slot key, the records, the closing
// key) and the records alone. Each is also given as a multiple of clearing one
// page with memset, so the figure means the same on any machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "page_memset.h"
#include "play/error_handler.h"
#include "play/save_menu.h"
#include "screen/host.h"
#include "state/game.h"
#include "state/save_records.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

// Answers every poll of an empty keyboard with the slot digit: it picks the
// slot and ends the wait after "Game loaded..".
class SlotKeys : public Host {
 public:
  void poll(Screen& screen, int) override {
    if (screen.keysWaiting() == 0) screen.pushKey("1");
  }
  void tone(float, float) override {}
};

// Every slot filled, every text at its longest, cargo values with decimals.
GameState fullGame() {
  GameState s;
  s.maxShips = kMaxShips;
  s.player[1] = {-44, -30, 1234567, 20};
  s.player[2] = {44, 30, 7654321, 13};
  for (int w = 1; w <= kPlanets; ++w) s.planet[w] = {-99.0f + w, 99.0f - w, 12, 31999, 1};
  for (int b = 1; b <= kBlackHoles; ++b) s.blackHole[b] = {-150.0f + b, 150.0f - b};
  const char* kinds[] = {"L", "M", "C", "-"};
  for (int p = 1; p <= kPlayers; ++p)
    for (int slot = 1; slot <= kMaxShips; ++slot) {
      Ship& ship = s.ship[p][slot];
      ship.active = 1;
      ship.x = -170.0f + slot;
      ship.y = 70.0f - slot;
      ship.podCount = 4;
      for (int k = 1; k <= 4; ++k) ship.pod[k] = kinds[(slot + k) % 4];
      ship.retros = "R";
      ship.name = "S.S. " + std::string(20, static_cast<char>('A' + slot % 26));
      ship.typeName = "Ordanance Ship";
      ship.control = 1;
      ship.armor = 12;
      ship.cargo = 1234;
      ship.cargoValue = 12.75f;
    }
  return s;
}

struct RestoreBench {
  fs::path dir;
  Screen screen;
  SlotKeys keys;
  Game game{screen};

  RestoreBench() {
    std::string name = (fs::temp_directory_path() / "vastaron-bench-XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    dir = name;
    std::ofstream(dir / "VASTARON.SV1", std::ios::binary) << persistentStateText(fullGame());
    screen.setHost(&keys);
    screen.setGraphicsMode();
    screen.setDirectory(dir.string());
    game.paths.gameDirectory = dir.string();
    installErrorHandler(game);
  }
  ~RestoreBench() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_GameRestoreFullSave(benchmark::State& state) {
  RestoreBench b;
  measureInMemsets(state, [&] {
    b.game.state.ship[2][30].active = 0;
    restoreGame(b.game);
    if (b.game.state.ship[2][30].active != 1) state.SkipWithError("the restore read nothing");
    benchmark::DoNotOptimize(b.game.state);
  });
}
BENCHMARK(BM_GameRestoreFullSave);

void BM_GameReadFullSaveRecords(benchmark::State& state) {
  RestoreBench b;
  measureInMemsets(state, [&] {
    b.screen.files().openInput("VASTARON.SV1");
    readStateRecords(b.screen.files(), b.game.state);
    b.screen.files().closeAll();
    benchmark::DoNotOptimize(b.game.state);
  });
}
BENCHMARK(BM_GameReadFullSaveRecords);

}  // namespace
}  // namespace vastaron
