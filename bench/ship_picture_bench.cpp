// The shipyard's picture redraw (page copy, band clear, the picture, copy back)
// for the largest designs, also given as a multiple of clearing one page with
// memset, so the figure means the same on any machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "page_memset.h"
#include "play/shipyard.h"
#include "screen/screen.h"
#include "state/game_state.h"

namespace vastaron {
namespace {

void BM_MemsetOnePage(benchmark::State& state) {
  std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight);
  int colour = 0;
  for (auto _ : state) {
    std::memset(page.data(), ++colour & 15, page.size());
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetOnePage);

Ship design(int which) {
  Ship s;
  s.podCount = 4;
  const char* pods[][4] = {{"L", "M", "C", "L"}, {"C", "C", "C", "C"}, {"L", "L", "M", "M"}};
  for (int k = 0; k < 4; ++k) s.pod[k + 1] = pods[which][k];
  s.retros = "R";
  s.control = which == 1 ? 0 : 1;
  return s;
}

void BM_ShipyardPictureRedraw(benchmark::State& state) {
  Screen screen;
  screen.setGraphicsMode();
  Ship ship = design(static_cast<int>(state.range(0)));
  measureInMemsets(state, [&] {
    redrawShipPicture(screen, ship);
    benchmark::DoNotOptimize(screen.page(0).data());
  });
}
// 0: mixed pods, Robot; 1: four cargo pods, Human; 2: four weapon pods, Robot.
BENCHMARK(BM_ShipyardPictureRedraw)->DenseRange(0, 2);

}  // namespace
}  // namespace vastaron

BENCHMARK_MAIN();
