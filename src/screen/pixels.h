// How the drawing services turn the reals and colour numbers they are given
// into pixels and page colours; shared by every primitive.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vastaron {

// A real coordinate to the nearest pixel. A value a million or more away is
// held a million away on its own side, and NaN on the negative side, so a far
// point still lies off the page in its own direction and clipping does the rest.
inline int nearestPixel(float v) {
  if (!(v > -1e6f && v < 1e6f)) return v > 0 ? 1000000 : -1000000;
  return static_cast<int>(std::nearbyint(v));
}

// A colour number as stored on a page: below 0 as 0, above 15 as 15.
inline std::uint8_t pageColour(int c) { return static_cast<std::uint8_t>(c < 0 ? 0 : (c > 15 ? 15 : c)); }

// Whether any of n pixels from p differs from colour c: a block of words at a
// time, so the compiler can compare many pixels per instruction, stopping at
// the first block with a difference.
inline bool anyPixelDiffers(const std::uint8_t* p, std::size_t n, std::uint8_t c) {
  constexpr std::size_t kWords = 16, kBlock = kWords * sizeof(std::uint64_t);
  const std::uint64_t pattern = 0x0101010101010101ull * c;
  auto blockDiffers = [&](std::size_t at) {
    std::uint64_t words[kWords];
    std::memcpy(words, p + at, kBlock);
    std::uint64_t diff = 0;
    for (std::uint64_t w : words) diff |= w ^ pattern;
    return diff != 0;
  };
  // The middle first: what a large clear wipes is mostly drawn there.
  if (n >= 2 * kBlock && blockDiffers(n / 2 - kBlock / 2)) return true;
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock)
    if (blockDiffers(i)) return true;
  unsigned diff = 0;
  for (; i < n; ++i) diff |= static_cast<unsigned>(p[i] ^ c);
  return diff != 0;
}

}  // namespace vastaron
