// The page scaled in software.
#include "platform/common/scale_filter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vastaron {
namespace {

// Weights are fractions of 256, so a blend divides with a shift by 8 bits.
constexpr int kOne = 256;  // a weight of 1

// The alpha byte is 255 in each entry, and blend keeps it there: (255 * (256 - w) + 255 * w) / 256
// is 255 for any weight.
PageColours argbColours() {
  PageColours c{};
  for (std::size_t i = 0; i < c.size(); ++i)
    c[i] = 0xFF000000u | (std::uint32_t{kEgaPalette[i].r} << 16) | (std::uint32_t{kEgaPalette[i].g} << 8) |
           kEgaPalette[i].b;
  return c;
}

// (a * (256 - w) + b * w) / 256 for each of the four bytes.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w) {
  // Most pixels of a sharp picture lie inside one page pixel and leave here without any
  // multiplication.
  if (w == 0 || a == b) return a;
  const std::uint32_t wa = static_cast<std::uint32_t>(kOne - w), wb = static_cast<std::uint32_t>(w);
  // Two bytes are worked on at once, each in a 16-bit lane. The largest sum is 255 * 256 = 65280,
  // which still fits its lane, so nothing carries into the neighbour. Bytes 200 and 100 with w =
  // 64 give (200 * 192 + 100 * 64) >> 8 = 175.
  const std::uint32_t low = (((a & 0x00FF00FF) * wa + (b & 0x00FF00FF) * wb) >> 8) & 0x00FF00FF;
  // The other two bytes are shifted down before multiplying so that they fit their lanes too.
  // Their products then already stand 8 bits up, where these bytes belong, so the mask replaces
  // the shift back.
  const std::uint32_t high = (((a >> 8) & 0x00FF00FF) * wa + ((b >> 8) & 0x00FF00FF) * wb) & 0xFF00FF00;
  return low | high;
}

}  // namespace

// The division rounds down: 640 pixels to 1500 gives 2. An output smaller than the source gives 0,
// which is raised to 1 because axisTaps divides by the result.
int sharpMultiple(int source, int out) { return std::max(1, out / source); }

AxisTaps axisTaps(int source, int out, ScaleFilter filter) {
  AxisTaps t;
  t.first.resize(static_cast<std::size_t>(out));
  t.second.resize(static_cast<std::size_t>(out));
  t.weight.resize(static_cast<std::size_t>(out));
  // Sharp samples the page blown up by a whole multiple; linear is the same
  // with a multiple of 1.
  const int k = filter == ScaleFilter::Sharp ? sharpMultiple(source, out) : 1;
  const int big = source * k;
  for (int i = 0; i < out; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (filter == ScaleFilter::Nearest) {
      // This is the source pixel under the centre of output pixel i, in whole numbers by doubling
      // both sides. From 640 to 1280, pixel 3 gives 7 * 640 / 2560 = 1.
      const int s = std::min(source - 1, static_cast<int>((static_cast<long long>(2 * i + 1) * source) / (2 * out)));
      t.first[n] = t.second[n] = s;
      t.weight[n] = 0;
      continue;
    }
    // The halves move between pixel edges and pixel centres, so a whole p falls exactly on one
    // pixel of the enlarged page. From 640 to 1600 sharp, k is 2 and big is 1280: pixel 2 gives p
    // = 1.5, between enlarged pixels 1 and 2, which are page pixels 0 and 1, at weight 128.
    const double p = (i + 0.5) * big / out - 0.5;
    const double j = std::floor(p);
    // At the picture's edges p can lie outside the enlarged page; clamping makes both taps the
    // edge pixel instead of reading past it.
    const int lo = std::clamp(static_cast<int>(j), 0, big - 1), hi = std::clamp(static_cast<int>(j) + 1, 0, big - 1);
    t.first[n] = lo / k;
    t.second[n] = hi / k;
    // Two enlarged pixels cut from the same page pixel need no blend. In the 640 to 1600 case,
    // pixel 1 has p = 0.7 between enlarged pixels 0 and 1, both page pixel 0, so its weight is 0.
    t.weight[n] = t.first[n] == t.second[n] ? 0 : static_cast<int>(std::lround((p - j) * kOne));
    // A fraction just under 1 can round up to 256. The second pixel is then taken alone, which
    // keeps stored weights within 0 to 255.
    if (t.weight[n] >= kOne) t.first[n] = t.second[n], t.weight[n] = 0;
  }
  return t;
}

WindowRows drawScaledRows(const Page& page, ScaleFilter filter, RowSpan rows, const PageColours& colours,
                          const FitRect& picture, PixelBuffer out) {
  if (filter == ScaleFilter::Nearest) return drawPageRows(page, rows, colours, picture, out);
  const int x0 = std::max(picture.x, 0), x1 = std::min(picture.x + picture.w, out.width);
  const int y0 = std::max(picture.y, 0), y1 = std::min(picture.y + picture.h, out.height);
  if (x0 >= x1 || y0 >= y1) return {};
  // The taps cover the whole picture, even where it hangs outside the buffer, so they are indexed
  // from the picture's own corner and clipping does not shift the image.
  const AxisTaps across = axisTaps(kScreenWidth, picture.w, filter), down = axisTaps(kScreenHeight, picture.h, filter);
  // The window rows that show one of `rows` (the taps only grow downwards).
  int begin = y0, end = y1;
  while (begin < end && down.second[static_cast<std::size_t>(begin - picture.y)] < rows.first) ++begin;
  while (end > begin && down.first[static_cast<std::size_t>(end - 1 - picture.y)] > rows.last) --end;
  // A strongly shrunk picture can skip page rows altogether, so a change in them may have no
  // window row to draw.
  if (begin >= end) return {};
  // Each page row they take is scaled across once.
  const int top = down.first[static_cast<std::size_t>(begin - picture.y)];
  // Both taps grow downwards, so the first tap of the first row and the second tap of the last row
  // bound every page row the vertical pass reads.
  const int bottom = down.second[static_cast<std::size_t>(end - 1 - picture.y)];
  const auto width = static_cast<std::size_t>(x1 - x0);
  std::vector<std::uint32_t> scaled(width * static_cast<std::size_t>(bottom - top + 1));
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* src = &page[static_cast<std::size_t>(y * kScreenWidth)];
    std::uint32_t* row = &scaled[width * static_cast<std::size_t>(y - top)];
    for (int x = x0; x < x1; ++x) {
      const auto n = static_cast<std::size_t>(x - picture.x);
      row[x - x0] = blend(colours[src[across.first[n]] & 15], colours[src[across.second[n]] & 15], across.weight[n]);
    }
  }
  for (int y = begin; y < end; ++y) {
    const auto n = static_cast<std::size_t>(y - picture.y);
    const std::uint32_t* a = &scaled[width * static_cast<std::size_t>(down.first[n] - top)];
    const std::uint32_t* b = &scaled[width * static_cast<std::size_t>(down.second[n] - top)];
    std::uint32_t* line = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch + x0;
    const int w = down.weight[n];
    // With weight 0 the window row equals one scaled page row, and a plain copy gives the same
    // result as blending.
    if (w == 0)
      std::copy(a, a + width, line);
    else
      for (std::size_t x = 0; x < width; ++x) line[x] = blend(a[x], b[x], w);
  }
  return {begin, end};
}

void scalePage(const Page& page, ScaleFilter filter, int width, int height, std::uint32_t* out, int pitch) {
  // The table is built on the first call and shared by later ones.
  static const PageColours colours = argbColours();
  drawScaledRows(page, filter, RowSpan{}, colours, FitRect{0, 0, width, height},
                 PixelBuffer{out, width, height, pitch});
}

}  // namespace vastaron
