#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/common/picture_fit.h"
#include "platform/common/scale_filter.h"

namespace vastaron {
namespace {

// Every glyph of the font in white on black, over the whole page.
Page everyGlyph() {
  Screen screen;
  screen.setGraphicsMode();
  screen.setColor(15, 0);
  for (int row = 1; row <= 25; ++row) {
    screen.locate(row, 1);
    std::string line;
    for (int col = 0; col < 79; ++col) line += static_cast<char>((row * 79 + col) % 224 + 32);
    screen.printText(line, true);
  }
  return screen.visiblePage();
}

struct Scaled {
  int width, height;
  std::vector<std::uint32_t> pixels;
  double ink(int x, int y) const { return (pixels[static_cast<std::size_t>(y * width + x)] >> 16 & 0xFF) / 255.0; }
};

Scaled scaled(const Page& page, ScaleFilter f, int w, int h) {
  Scaled s{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
  scalePage(page, f, w, h, s.pixels.data(), w);
  return s;
}

// The output pixels whose centres fall on source pixel `i` of `n`, one more on
// each side.
std::pair<int, int> footprint(int i, int n, int m) {
  const int lo = static_cast<int>(std::floor(static_cast<double>(i) * m / n)) - 1;
  const int hi = static_cast<int>(std::ceil(static_cast<double>(i + 1) * m / n));
  return {std::max(0, lo), std::min(m - 1, hi)};
}

// Strokes and the gaps between them: every lit page pixel has an output
// pixel of at least `stroke` ink where it lies, and every dark pixel between
// two lit ones (across or down) one of at most 1 - `stroke`.
std::string lostStroke(const Page& page, const Scaled& s, double stroke) {
  const auto lit = [&](int x, int y) { return page[static_cast<std::size_t>(y * kScreenWidth + x)] != 0; };
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool gapAcross = !lit(x, y) && x > 0 && x + 1 < kScreenWidth && lit(x - 1, y) && lit(x + 1, y);
      const bool gapDown = !lit(x, y) && y > 0 && y + 1 < kScreenHeight && lit(x, y - 1) && lit(x, y + 1);
      if (!lit(x, y) && !gapAcross && !gapDown) continue;
      const auto [x0, x1] = footprint(x, kScreenWidth, s.width);
      const auto [y0, y1] = footprint(y, kScreenHeight, s.height);
      double best = lit(x, y) ? 0 : 1;
      for (int v = y0; v <= y1; ++v)
        for (int u = x0; u <= x1; ++u) best = lit(x, y) ? std::max(best, s.ink(u, v)) : std::min(best, s.ink(u, v));
      if (lit(x, y) ? best < stroke : best > 1 - stroke)
        return (lit(x, y) ? "stroke" : "gap") + std::string(" at page pixel ") + std::to_string(x) + "," +
               std::to_string(y) + " is " + std::to_string(best);
    }
  }
  return "";
}

// The window sizes players use: the picture's place in each (4:3, letterboxed).
TEST(ScaleFilter, SharpKeepsEveryStrokeAtCommonSizes) {
  const Page page = everyGlyph();
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 960}, {1920, 1080}, {1000, 400}, {800, 600}}) {
    const FitRect r = letterbox(w, h);
    // Below twice the page's size the smooth step blends a lone pixel with
    // its neighbours (it keeps 40% of its ink); a picture smaller than the
    // page (1000x400 holds a 533x400 one) keeps a third.
    const double stroke = r.w < kScreenWidth ? 1.0 / 3 : r.w < 2 * kScreenWidth || r.h < 2 * kScreenHeight ? 0.4 : 0.5;
    EXPECT_EQ(lostStroke(page, scaled(page, ScaleFilter::Sharp, r.w, r.h), stroke), "") << w << "x" << h;
  }
}

// Nearest neighbour drops page rows or columns at sizes that are no whole
// multiple: the check above sees it.
TEST(ScaleFilter, NearestLosesStrokesWhereSharpDoesNot) {
  const Page page = everyGlyph();
  const FitRect r = letterbox(1000, 400);
  EXPECT_NE(lostStroke(page, scaled(page, ScaleFilter::Nearest, r.w, r.h), 1.0 / 3), "");
}

TEST(ScaleFilter, TapsByFilter) {
  // A whole multiple is plain pixels, each page pixel twice.
  const AxisTaps exact = axisTaps(640, 1280, ScaleFilter::Sharp);
  for (int i = 0; i < 1280; ++i) {
    EXPECT_EQ(exact.first[static_cast<std::size_t>(i)], i / 2);
    EXPECT_EQ(exact.weight[static_cast<std::size_t>(i)], 0);
  }
  // 350 rows in 960: blown up twice, then smoothly; each page row has a
  // plain output row, and only its edges are blended.
  EXPECT_EQ(sharpMultiple(350, 960), 2);
  const AxisTaps down = axisTaps(350, 960, ScaleFilter::Sharp);
  std::vector<int> plain(350, 0);
  for (std::size_t i = 0; i < 960; ++i) {
    if (down.weight[i] == 0) ++plain[static_cast<std::size_t>(down.first[i])];
    else EXPECT_EQ(down.second[i], down.first[i] + 1) << i;
  }
  EXPECT_GE(*std::min_element(plain.begin(), plain.end()), 1);
  // Linear blends nearly everywhere; nearest never.
  const AxisTaps linear = axisTaps(350, 960, ScaleFilter::Linear), nearest = axisTaps(350, 960, ScaleFilter::Nearest);
  EXPECT_GT(std::count_if(linear.weight.begin(), linear.weight.end(), [](int w) { return w != 0; }), 600);
  EXPECT_EQ(std::count(nearest.weight.begin(), nearest.weight.end(), 0), 960);
  EXPECT_EQ(nearest.first.back(), 349);
  // Smaller than the page: the multiple is 1, and every tap stays inside.
  EXPECT_EQ(sharpMultiple(640, 533), 1);
  for (ScaleFilter f : {ScaleFilter::Sharp, ScaleFilter::Linear, ScaleFilter::Nearest}) {
    const AxisTaps t = axisTaps(640, 533, f);
    EXPECT_GE(*std::min_element(t.first.begin(), t.first.end()), 0);
    EXPECT_LE(*std::max_element(t.second.begin(), t.second.end()), 639);
  }
}

TEST(ScaleFilter, OnePixelOutputsAndPitch) {
  Page page{};
  page.fill(15);
  std::vector<std::uint32_t> out(3 * 2, 0x12345678);
  scalePage(page, ScaleFilter::Sharp, 1, 2, out.data(), 3);  // pitch wider than the picture
  EXPECT_EQ(out[0], 0xFFFFFFFFu);
  EXPECT_EQ(out[3], 0xFFFFFFFFu);
  EXPECT_EQ(out[1], 0x12345678u);  // beside the picture: untouched
}

}  // namespace
}  // namespace vastaron
