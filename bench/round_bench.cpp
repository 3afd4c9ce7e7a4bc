// The costs of play itself: one ship's turn up to its menu, the galaxy
// overview, and a whole round of a mid-game galaxy with 30 ships a side. Each
// is also given as a multiple of clearing one page with memset, so the figure
// means the same on any machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "flow/ship_turn.h"
#include "flow/startup.h"
#include "flow/turn_loop.h"
#include "page_memset.h"
#include "play/overview.h"
#include "screen/host.h"
#include "state/game.h"

namespace vastaron {
namespace {

// A player who answers at once: every poll of an empty keyboard gets the next
// key of a short cycle. "0" skips in the action menu, "Q" leaves the shipyard;
// each menu ignores the other's key, and any key ends a wait.
class EagerPlayer : public Host {
 public:
  explicit EagerPlayer(std::vector<std::string> cycle) : cycle_(std::move(cycle)) {}
  void poll(Screen& screen, int) override {
    if (screen.keysWaiting() > 0) return;
    screen.pushKey(cycle_[next_]);
    next_ = (next_ + 1) % cycle_.size();
  }
  void tone(float, float) override {}

 private:
  std::vector<std::string> cycle_;
  std::size_t next_ = 0;
};

// Mid-game: full fleets around both StarPorts and across the middle of the
// map, planets with mining robots, black holes among them.
GameState midGame() {
  GameState s;
  s.maxShips = kMaxShips;
  s.placePlanet = 1;
  Random r(20240611);
  auto within = [&](int lo, int hi) { return static_cast<float>(lo + static_cast<int>(r.next() * (hi - lo + 1))); };
  s.player[1] = {-25, 4, 52000, 14};
  s.player[2] = {22, -6, 47000, 20};
  for (int w = 1; w <= kPlanets; ++w)
    s.planet[w] = {within(-40, 40), within(-40, 40), 0, 9000, w % 3 == 0 ? 0.0f : 1.0f};
  for (int b = 1; b <= kBlackHoles; ++b) s.blackHole[b] = {within(-45, 45), within(-45, 45)};
  const char* kinds[] = {"L", "M", "C"};
  for (int p = 1; p <= kPlayers; ++p)
    for (int slot = 1; slot <= kMaxShips; ++slot) {
      Ship& ship = s.ship[p][slot];
      ship.active = 1;
      ship.x = s.player[p].portX + within(-14, 14);
      ship.y = s.player[p].portY + within(-14, 14);
      ship.podCount = static_cast<float>(slot % 5);
      for (int k = 1; k <= 4; ++k) ship.pod[k] = kinds[(slot + k) % 3];
      ship.armor = 2 * ship.podCount + 4;
      ship.retros = std::string(1, slot % 2 ? 'R' : '-');
      ship.control = static_cast<float>(slot % 4 == 0);
      ship.cargo = slot % 3 == 0 ? 120 : 0;
      ship.cargoValue = 2.5f;
      ship.name = "S.S. Bench " + std::to_string(slot);
    }
  s.currentPlayer = 1;
  s.currentShip = 17;
  return s;
}

struct BenchGame {
  Screen screen;
  EagerPlayer player;
  Game game{screen};
  explicit BenchGame(std::vector<std::string> keys) : player(std::move(keys)) {
    screen.setHost(&player);
    screen.setGraphicsMode();
    screen.randomize(7);
    game.paths.dataDirectory = std::string(VASTARON_BUILD_DATA_DIR);
    loadPictures(game);
    screen.clearScreen();
    game.state = midGame();
  }
};

void BM_RoundShipTurnToMenu(benchmark::State& state) {
  BenchGame b({"0"});
  measureInMemsets(state, [&] {
    showShipTurn(b.game);
    benchmark::DoNotOptimize(b.screen.page(0).data());
  });
}
BENCHMARK(BM_RoundShipTurnToMenu);

void BM_RoundGalaxyOverview(benchmark::State& state) {
  BenchGame b({" "});
  b.game.state.shipTurnActive = true;
  measureInMemsets(state, [&] {
    showGalaxyOverview(b.game);
    benchmark::DoNotOptimize(b.screen.page(0).data());
  });
}
BENCHMARK(BM_RoundGalaxyOverview);

// A round of skips: 60 ship turns with their hazards, two full shipyards
// (no room, a key), the regrowth and the live count. Each round starts from
// the same galaxy, so black holes cannot thin the fleets as it runs.
void BM_RoundWholeRound(benchmark::State& state) {
  BenchGame b({"0", "Q"});
  const GameState start = b.game.state;
  std::vector<double> yardstick;
  timePageMemsets(yardstick);
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.game.state = start;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(runRound(b.game));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  reportInMemsets(state, seconds / static_cast<double>(state.iterations()), std::move(yardstick), "memsets");
}
BENCHMARK(BM_RoundWholeRound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vastaron
