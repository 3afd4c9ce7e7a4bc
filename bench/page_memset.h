// The yardstick every game benchmark reports against: one memset of a whole
// page, timed in the same run as the benchmark, just before and just after its
// loop, so a figure means the same on a busy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "screen/screen.h"

namespace vastaron {

// Times a few trials of page memsets into `trials` (seconds per memset). The
// page is kept and written untimed first, so no trial pays for mapping it or
// for a cold cache.
inline void timePageMemsets(std::vector<double>& trials) {
  static std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 1);
  constexpr int kWarmRounds = 200, kRounds = 400, kTrials = 5;
  auto run = [](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      std::memset(page.data(), i & 15, page.size());
      benchmark::DoNotOptimize(page.data());
      benchmark::ClobberMemory();
    }
  };
  run(kWarmRounds);
  for (int trial = 0; trial < kTrials; ++trial) {
    const auto start = std::chrono::steady_clock::now();
    run(kRounds);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    trials.push_back(elapsed.count() / kRounds);
  }
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reports the seconds per iteration of a run as page memsets under the
// counter's name; the memset is the median of the trials taken before the run
// (in `before`) and now.
inline void reportInMemsets(benchmark::State& state, double secondsPerIteration, std::vector<double> before,
                            const char* counter) {
  timePageMemsets(before);
  state.counters[counter] = secondsPerIteration / median(before);
}

// Runs body once per iteration and reports its time as page memsets under the
// counter's name.
template <typename Body>
void measureInMemsets(benchmark::State& state, Body body, const char* counter = "memsets") {
  std::vector<double> yardstick;
  timePageMemsets(yardstick);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  reportInMemsets(state, elapsed.count() / static_cast<double>(state.iterations()), std::move(yardstick), counter);
}

}  // namespace vastaron
