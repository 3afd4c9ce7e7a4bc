// What showing a changed page costs a window without a GPU: the page scaled
// in software to the picture of a 1920x1080 window (1440x1080 at 4:3) by each
// filter. "of_frame" is the time as a share of one 60 Hz frame (16.7 ms); a
// present happens only when the page changed, at most once a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/common/picture_fit.h"
#include "platform/common/scale_filter.h"

namespace vastaron {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A page of text on black, as the game's screens are; `noise` makes every
// pixel differ from its neighbours, the worst case for blending.
Page benchPage(bool noise) {
  if (noise) {
    Page page{};
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
    return page;
  }
  Screen screen;
  screen.setGraphicsMode();
  for (int row = 1; row <= 25; ++row) {
    screen.setColor(row % 15 + 1, 0);
    screen.locate(row, 1);
    screen.printText("  SHIP #: 12  Cargo: 500 tons  Armor: 8  Credits: 36500  Speed: 4  ", true);
  }
  return screen.visiblePage();
}

void BM_ScalePage1920x1080(benchmark::State& state, ScaleFilter filter, bool noise) {
  const Page page = benchPage(noise);
  const FitRect r = letterbox(1920, 1080);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(r.w * r.h));
  for (auto _ : state) {
    scalePage(page, filter, r.w, r.h, out.data(), r.w);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["of_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ScalePage1920x1080, sharp_text, ScaleFilter::Sharp, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScalePage1920x1080, sharp_noise, ScaleFilter::Sharp, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScalePage1920x1080, nearest_text, ScaleFilter::Nearest, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScalePage1920x1080, linear_text, ScaleFilter::Linear, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vastaron
