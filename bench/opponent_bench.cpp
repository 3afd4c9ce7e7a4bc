// The computer's decision time per key. The dearest key is the first of a
// ship's turn, which scores every candidate: it is measured on a crowded
// board (both fleets full, the enemy in reach). The mean over the keys of a
// whole computer-against-computer game is measured too, the game's own work
// left out. The goal: at most 1 ms a key for normal; for hard, at most 20 ms
// at the 99th percentile of its decisions (the keys that start a turn or a
// menu, and every other key), on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "flow/startup.h"
#include "opponent/computer_player.h"
#include "platform/common/computer_keys.h"
#include "platform/common/data_directory.h"
#include "platform/common/program_loop.h"
#include "play/drawing.h"
#include "play/key_readers.h"
#include "screen/host.h"
#include "screen/program_end.h"

namespace vastaron {
namespace {

// Thirty warships a side, face to face around (0, 20), both StarPorts
// standing: the most candidates a ship's turn has to score.
GameState crowdedBoard() {
  GameState s;
  s.maxShips = kMaxShips;
  s.player[1] = {-30, 20, 50000, 20};
  s.player[2] = {30, 20, 50000, 20};
  for (int w = 1; w <= kPlanets; ++w) s.planet[w] = {-45.0f + 9 * w, -10, 0, 800, 1};
  for (int b = 1; b <= kBlackHoles; ++b) s.blackHole[b] = {-40.0f + 20 * b, 45};
  s.warperX = 2;
  s.warperY = 22;
  const char* kinds[] = {"L", "M", "M", "C"};
  for (int p = 1; p <= kPlayers; ++p)
    for (int slot = 1; slot <= kMaxShips; ++slot) {
      Ship& ship = s.ship[p][slot];
      ship.active = 1;
      ship.x = static_cast<float>((p == 1 ? -3 : 3) + (slot % 5) - 2);
      ship.y = static_cast<float>(20 + slot / 5 - 3);
      ship.podCount = static_cast<float>(1 + slot % 4);
      for (int k = 1; k <= 4; ++k) ship.pod[k] = kinds[(slot + k) % 4];
      ship.armor = 2 * ship.podCount + 4 - static_cast<float>(slot % 3);
      ship.retros = slot % 2 ? "R" : "-";
      ship.control = static_cast<float>(slot % 3 == 0);
    }
  s.currentPlayer = 1;
  s.currentShip = 1;
  s.ship[1][1].podCount = 4;
  s.ship[1][1].control = 1;  // speed 6: the widest disc of cells with four pods
  return s;
}

void BM_FirstKeyOfATurnOnACrowdedBoard(benchmark::State& state) {
  const GameState s = crowdedBoard();
  const KeyWait menu{WaitPlace::ActionMenu, "01234", false, false};
  const auto level = static_cast<opponent::Level>(state.range(0));
  state.SetLabel(opponent::levelName(level));
  for (auto _ : state) {
    opponent::ComputerPlayer player(1, level);  // no plan yet: the whole decision
    benchmark::DoNotOptimize(player.nextKey(s, menu));
  }
}
BENCHMARK(BM_FirstKeyOfATurnOnACrowdedBoard)
    ->Arg(static_cast<int>(opponent::Level::Normal))
    ->Arg(static_cast<int>(opponent::Level::Hard))
    ->Unit(benchmark::kMicrosecond);

// Times only the computer's nextKey calls of a whole game (computer against
// computer from the title to the end), and reports the mean per key.
class TimedComputers : public Host {
 public:
  TimedComputers(const Screen& screen, opponent::Level level) : keys_(ComputerSettings{true, true, level, 0}, screen) {}
  void attach(const Game* g) { keys_.attach(g); }
  void poll(Screen& screen, int emptyPolls) override {
    journalPoll_.number++;
    journalPoll_.emptyPolls = static_cast<std::uint64_t>(emptyPolls);
    out_.clear();
    const auto start = std::chrono::steady_clock::now();
    keys_.keysAt(journalPoll_, out_);
    if (!out_.empty()) {
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      seconds += took;
      ++keys;
      each.push_back(took);
    }
    for (const auto& k : out_) screen.pushKey(k);
  }
  void tone(float, float) override {}
  double seconds = 0;
  long keys = 0;
  std::vector<double> each;  // every key's time

 private:
  ComputerKeys keys_;
  JournalPoll journalPoll_;
  std::vector<std::string> out_;
};

void BM_MeanKeyOfAWholeGame(benchmark::State& state) {
  const GamePaths paths{"/nonexistent-vastaron-bench", findDataDirectory()};
  const auto level = static_cast<opponent::Level>(state.range(0));
  state.SetLabel(opponent::levelName(level));
  double seconds = 0;
  long keys = 0;
  std::vector<double> each;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    Screen screen;
    TimedComputers host(screen, level);
    screen.setHost(&host);
    runGames(screen, paths, seed++, [&](Game& g) {
      host.attach(&g);
      runProgram(g);
    });
    host.attach(nullptr);
    state.SetIterationTime(host.seconds / static_cast<double>(host.keys ? host.keys : 1));
    seconds += host.seconds;
    keys += host.keys;
    each.insert(each.end(), host.each.begin(), host.each.end());
  }
  std::sort(each.begin(), each.end());
  auto percentile = [&](double share) {
    return each.empty() ? 0.0 : each[std::min(each.size() - 1, static_cast<std::size_t>(share * each.size()))] * 1e6;
  };
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["us_per_key"] = keys ? seconds / static_cast<double>(keys) * 1e6 : 0;
  state.counters["p99_us"] = percentile(0.99);
  state.counters["max_us"] = each.empty() ? 0 : each.back() * 1e6;
}
BENCHMARK(BM_MeanKeyOfAWholeGame)
    ->Arg(static_cast<int>(opponent::Level::Normal))
    ->Arg(static_cast<int>(opponent::Level::Hard))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace
}  // namespace vastaron
