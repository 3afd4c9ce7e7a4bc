// xoshiro256** seeded through splitmix64: fast, well mixed, reproducible.
#include "screen/random.h"

namespace vastaron {

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::seed(std::uint64_t seed) {
  std::uint64_t stream = seed;
  for (auto& w : words_) w = splitmix64(stream);
  draws_ = 0;
}

std::uint64_t Random::next64() {
  const std::uint64_t result = rotl(words_[1] * 5, 7) * 9;
  const std::uint64_t t = words_[1] << 17;
  words_[2] ^= words_[0];
  words_[3] ^= words_[1];
  words_[1] ^= words_[2];
  words_[0] ^= words_[3];
  words_[2] ^= t;
  words_[3] = rotl(words_[3], 45);
  return result;
}

float Random::next() {
  ++draws_;
  // The top 24 bits as a multiple of 2^-24: exact in a float and below 1.
  return static_cast<float>(next64() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace vastaron
