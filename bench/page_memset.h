// The yardstick every game benchmark reports against: one memset of a whole
// page, timed in the same run, so a figure means the same on a busy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "screen/screen.h"

namespace vastaron {

// Seconds for one memset of a whole page, the best of a few trials.
inline double pageMemsetSeconds() {
  static const double seconds = [] {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight);
    constexpr int kRounds = 4000;
    double best = 1e9;
    for (int trial = 0; trial < 5; ++trial) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kRounds; ++i) {
        std::memset(page.data(), i & 15, page.size());
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
      }
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      best = std::min(best, elapsed.count() / kRounds);
    }
    return best;
  }();
  return seconds;
}

// Runs body once per iteration and reports its time as page memsets under the
// counter's name.
template <typename Body>
void measureInMemsets(benchmark::State& state, Body body, const char* counter = "memsets") {
  const double memset = pageMemsetSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters[counter] = elapsed.count() / static_cast<double>(state.iterations()) / memset;
}

}  // namespace vastaron
