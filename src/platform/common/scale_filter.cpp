// The page scaled in software.
#include "platform/common/scale_filter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vastaron {
namespace {

constexpr int kOne = 256;  // a weight of 1

std::array<std::uint32_t, 16> argbColours() {
  std::array<std::uint32_t, 16> c{};
  for (std::size_t i = 0; i < c.size(); ++i)
    c[i] = 0xFF000000u | (std::uint32_t{kEgaPalette[i].r} << 16) | (std::uint32_t{kEgaPalette[i].g} << 8) |
           kEgaPalette[i].b;
  return c;
}

// (a * (256 - w) + b * w) / 256 for each of the three colour bytes.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w) {
  if (w == 0 || a == b) return a;
  const std::uint32_t wa = static_cast<std::uint32_t>(kOne - w), wb = static_cast<std::uint32_t>(w);
  const std::uint32_t rb = (((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((a & 0x00FF00) * wa + (b & 0x00FF00) * wb) >> 8) & 0x00FF00;
  return 0xFF000000u | rb | g;
}

}  // namespace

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
      const int s = std::min(source - 1, static_cast<int>((static_cast<long long>(2 * i + 1) * source) / (2 * out)));
      t.first[n] = t.second[n] = s;
      t.weight[n] = 0;
      continue;
    }
    const double p = (i + 0.5) * big / out - 0.5;
    const double j = std::floor(p);
    const int lo = std::clamp(static_cast<int>(j), 0, big - 1), hi = std::clamp(static_cast<int>(j) + 1, 0, big - 1);
    t.first[n] = lo / k;
    t.second[n] = hi / k;
    t.weight[n] = t.first[n] == t.second[n] ? 0 : static_cast<int>(std::lround((p - j) * kOne));
    if (t.weight[n] >= kOne) t.first[n] = t.second[n], t.weight[n] = 0;
  }
  return t;
}

void scalePage(const Page& page, ScaleFilter filter, int width, int height, std::uint32_t* out, int pitch) {
  if (width <= 0 || height <= 0) return;
  static const std::array<std::uint32_t, 16> colours = argbColours();
  const AxisTaps across = axisTaps(kScreenWidth, width, filter), down = axisTaps(kScreenHeight, height, filter);
  // Each page row is scaled across once, into the output row that shows it
  // plainly when there is one, else into a spare row.
  std::vector<const std::uint32_t*> scaled(kScreenHeight, nullptr);
  std::vector<std::uint32_t> spare;
  spare.reserve(static_cast<std::size_t>(width) * kScreenHeight);  // never moved once pointed at
  const auto scaleRow = [&](int y, std::uint32_t* row) {
    const std::uint8_t* src = &page[static_cast<std::size_t>(y * kScreenWidth)];
    for (int x = 0; x < width; ++x) {
      const auto n = static_cast<std::size_t>(x);
      const int w = across.weight[n];
      const std::uint32_t a = colours[src[across.first[n]] & 15];
      row[x] = w == 0 ? a : blend(a, colours[src[across.second[n]] & 15], w);
    }
    scaled[static_cast<std::size_t>(y)] = row;
  };
  for (int y = 0; y < height; ++y) {
    const auto n = static_cast<std::size_t>(y);
    if (down.weight[n] == 0 && !scaled[static_cast<std::size_t>(down.first[n])])
      scaleRow(down.first[n], out + static_cast<std::ptrdiff_t>(y) * pitch);
  }
  const auto row = [&](int y) {
    if (!scaled[static_cast<std::size_t>(y)]) {
      spare.resize(spare.size() + static_cast<std::size_t>(width));
      scaleRow(y, spare.data() + spare.size() - static_cast<std::size_t>(width));
    }
    return scaled[static_cast<std::size_t>(y)];
  };
  // Then the rows that blend two page rows, or show one a second time.
  for (int y = 0; y < height; ++y) {
    const auto n = static_cast<std::size_t>(y);
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * pitch;
    const std::uint32_t* a = row(down.first[n]);
    if (down.weight[n] == 0) {
      if (a != dst) std::copy(a, a + width, dst);
      continue;
    }
    const std::uint32_t* b = row(down.second[n]);
    for (int x = 0; x < width; ++x) dst[x] = blend(a[x], b[x], down.weight[n]);
  }
}

}  // namespace vastaron
