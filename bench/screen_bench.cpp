// Costs of the screen services' heaviest operations. Each benchmark reports
// "x_memset": its time per operation as a multiple of a plain memset of one
// page, measured in the same run, so the figures compare across machines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "page_memset.h"
#include "screen/screen.h"

namespace vastaron {
namespace {

// Runs `step` once per iteration and reports its cost against the memset.
template <typename Step>
void measure(benchmark::State& state, Step step) {
  measureInMemsets(state, step, "x_memset");
}

void BM_ScreenMemsetPage(benchmark::State& state) {
  Page page{};
  int c = 0;
  measure(state, [&] {
    std::memset(page.data(), ++c & 15, page.size());
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_ScreenMemsetPage);

void BM_ScreenClearPage(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  measure(state, [&] {
    s.pset(639, 349, 15);  // a page with something on it, as the game clears
    s.clearScreen();
    benchmark::DoNotOptimize(s.page(0).data());
  });
}
BENCHMARK(BM_ScreenClearPage);

void BM_ScreenFullPagePaint(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  int c = 0;
  measure(state, [&] {
    s.paint(320, 175, 1 + (++c & 7), 14);
    benchmark::DoNotOptimize(s.page(0).data());
  });
}
BENCHMARK(BM_ScreenFullPagePaint);

void BM_ScreenPutBlock13x13(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  s.circle(6, 6, 6, 12);
  const Picture icon = s.getBlock(0, 0, 12, 12);
  int i = 0;
  measure(state, [&] {
    const int cell = ++i % 625;
    s.putBlock(static_cast<float>(cell % 25 * 14), static_cast<float>(cell / 25 * 14), icon, PutAction::Pset);
  });
}
BENCHMARK(BM_ScreenPutBlock13x13);

void BM_ScreenPrintFullTextScreen(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  std::string row(80, ' ');
  for (int i = 0; i < 80; ++i) row[static_cast<std::size_t>(i)] = static_cast<char>(33 + i);
  measure(state, [&] {
    s.locate(1, 1);
    for (int r = 1; r <= 24; ++r) s.printText(row, true);
    s.printText(row, false);
  });
}
BENCHMARK(BM_ScreenPrintFullTextScreen);

void BM_ScreenFullScreenCircle(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  int c = 0;
  measure(state, [&] { s.circle(320, 175, 239, 1 + (++c & 7)); });
}
BENCHMARK(BM_ScreenFullScreenCircle);

void BM_ScreenFullScreenArc(benchmark::State& state) {
  Screen s;
  s.setGraphicsMode();
  int c = 0;
  measure(state, [&] { s.circle(320, 175, 239, 1 + (++c & 7), 0.5f, 5.5f); });
}
BENCHMARK(BM_ScreenFullScreenArc);

// A hundred thousand keys arriving at one poll (a replay's worth) and read
// one by one: each key costs the same however many wait behind it.
void BM_ScreenHundredThousandQueuedKeys(benchmark::State& state) {
  Screen s;
  const std::vector<std::string> keys(100000, "x");
  measure(state, [&] {
    s.pushKeys(keys);
    while (!s.inkey().empty()) {
    }
  });
}
BENCHMARK(BM_ScreenHundredThousandQueuedKeys);

}  // namespace
}  // namespace vastaron
