// A rectangular block of pixels captured from a page with getBlock.
#pragma once

#include <cstdint>
#include <vector>

namespace vastaron {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, colours 0-15
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

enum class PutAction { Pset, Preset, And, Or, Xor };

}  // namespace vastaron
