// Writes the program's icon, drawn from the game's own picture file (see
// src/platform/common/icon.h), as a PNG. Run by the build:
//   vastaron_make_icon VASTARON.DAT SIZE OUT.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/common/icon.h"

namespace {

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "vastaron_make_icon: %s\n", why.c_str());
  std::exit(1);
}

void writePng(const char* path, int size, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr)) die(std::string(path) + ": " + image.message);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) die("usage: vastaron_make_icon VASTARON.DAT SIZE OUT.png");
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) die("the size must be 16 to 1024");
  std::string error;
  const auto art = vastaron::readIconArt(argv[1], error);
  if (!art) die(error);
  writePng(argv[3], size, vastaron::drawIcon(*art, size));
  return 0;
}
