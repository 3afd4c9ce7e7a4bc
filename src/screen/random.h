// The game's one random stream: uniform single-precision reals in [0, 1).
#pragma once

#include <cstdint>

namespace vastaron {

// One step of the splitmix64 sequence: advances `state` and returns its
// well-mixed next value.
std::uint64_t splitmix64(std::uint64_t& state);

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { this->seed(seed); }
  void seed(std::uint64_t seed);
  // A multiple of 2^-24, so it is exactly representable and never 1.
  float next();
  std::uint64_t draws() const { return draws_; }

 private:
  std::uint64_t next64();
  std::uint64_t draws_ = 0;
  std::uint64_t words_[4] = {};
};

}  // namespace vastaron
