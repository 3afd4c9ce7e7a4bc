// For the window's scaling test: does a screenshot of the window keep every
// stroke of the page a headless run drew?
//   vastaron_stroke_check PAGE.png WINDOW.png [SHARE]
// PAGE.png is the 640x350 page; WINDOW.png the whole window, the picture in it
// at 4:3 between black bars. SHARE (default 0.4) is the least share of its ink
// a stroke must keep. Prints the first stroke lost and exits 1, else 0.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/picture_fit.h"
#include "stroke_check.h"

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  double brightness(int x, int y) const {
    const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    return std::max({p[0], p[1], p[2]}) / 255.0;
  }
};

bool readPng(const char* path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path)) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: vastaron_stroke_check PAGE.png WINDOW.png [SHARE]\n");
    return 2;
  }
  Image page, window;
  if (!readPng(argv[1], page) || !readPng(argv[2], window) || page.width != 640 || page.height != 350) {
    std::fprintf(stderr, "vastaron_stroke_check: cannot read %s and %s as the page and a window\n", argv[1], argv[2]);
    return 2;
  }
  const double share = argc == 4 ? std::atof(argv[3]) : 0.4;
  const vastaron::FitRect r = vastaron::letterbox(window.width, window.height);
  const std::string lost = vastaron::testing::lostStroke(
      page.width, page.height, [&](int x, int y) { return page.brightness(x, y); }, r.w, r.h,
      [&](int u, int v) { return window.brightness(r.x + u, r.y + v); }, share);
  if (!lost.empty()) {
    std::printf("%s (window %dx%d, picture %dx%d at %d,%d)\n", lost.c_str(), window.width, window.height, r.w, r.h, r.x,
                r.y);
    return 1;
  }
  return 0;
}
