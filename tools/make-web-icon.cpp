// Writes the program's icon, drawn from the game's own picture file (see
// src/platform/common/icon.h), as raw red, green, blue and alpha bytes, row
// by row. The browser build runs it under node, where there is no PNG
// library, and tools/web-icon-png.mjs packs the bytes as a PNG:
//   node vastaron_web_icon.js VASTARON.DAT SIZE OUT.rgba
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/common/icon.h"

namespace {

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "vastaron_web_icon: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) die("usage: vastaron_web_icon VASTARON.DAT SIZE OUT.rgba");
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) die("the size must be 16 to 1024");
  std::string error;
  const auto art = vastaron::readIconArt(argv[1], error);
  if (!art) die(error);
  const auto rgba = vastaron::drawIcon(*art, size);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
  if (!out) die(std::string(argv[3]) + ": cannot be written");
  return 0;
}
