#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/common/picture_fit.h"
#include "platform/common/scale_filter.h"
#include "stroke_check.h"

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

// White on black: the red byte is the ink.
std::string lostStroke(const Page& page, const Scaled& s, double stroke) {
  return testing::lostStroke(
      kScreenWidth, kScreenHeight,
      [&](int x, int y) { return page[static_cast<std::size_t>(y * kScreenWidth + x)] != 0 ? 1.0 : 0.0; }, s.width,
      s.height, [&](int u, int v) { return s.ink(u, v); }, stroke);
}

// The window sizes players use: the picture's place in each (4:3, letterboxed).
TEST(ScaleFilter, SharpKeepsEveryStrokeAtCommonSizes) {
  const Page page = everyGlyph();
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 960}, {1920, 1080}, {1000, 400}, {800, 600}}) {
    const FitRect r = letterbox(w, h);
    // Below twice the page's size the smooth step blends a lone pixel with
    // its neighbours (it keeps 40% of its ink); a picture narrower than the
    // page (1000x400 holds a 533x400 one) keeps a quarter, where no filter can keep
    // a lone pixel whole.
    const double stroke = r.w < kScreenWidth ? 0.25 : r.w < 2 * kScreenWidth || r.h < 2 * kScreenHeight ? 0.4 : 0.5;
    EXPECT_EQ(lostStroke(page, scaled(page, ScaleFilter::Sharp, r.w, r.h), stroke), "") << w << "x" << h;
  }
}

// Nearest neighbour drops page rows or columns at sizes that are no whole
// multiple: the check above sees it.
TEST(ScaleFilter, NearestLosesStrokesWhereSharpDoesNot) {
  const Page page = everyGlyph();
  const FitRect r = letterbox(1000, 400);
  EXPECT_NE(lostStroke(page, scaled(page, ScaleFilter::Nearest, r.w, r.h), 0.25), "");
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
    if (down.weight[i] == 0)
      ++plain[static_cast<std::size_t>(down.first[i])];
    else
      EXPECT_EQ(down.second[i], down.first[i] + 1) << i;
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

// A window redraws only the rows that changed: drawing them over the old
// picture must give the picture of the new page exactly, blended edges too.
TEST(ScaleFilter, ChangedRowsRedrawTheSamePictureAsAWholeDraw) {
  const Page before = everyGlyph();
  for (ScaleFilter f : {ScaleFilter::Sharp, ScaleFilter::Linear, ScaleFilter::Nearest}) {
    for (const RowSpan rows : {RowSpan{0, 0}, RowSpan{100, 113}, RowSpan{349, 349}}) {
      Page after = before;
      for (int y = rows.first; y <= rows.last; ++y)
        for (int x = 0; x < kScreenWidth; x += 3) after[static_cast<std::size_t>(y * kScreenWidth + x)] ^= 9;
      const FitRect picture{40, 10, 1000, 750};
      const int w = 1080, h = 770;
      std::vector<std::uint32_t> window(static_cast<std::size_t>(w * h), 0), whole = window;
      PageColours colours{};
      for (std::size_t i = 0; i < 16; ++i) colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0F0E0D);
      drawScaledRows(before, f, RowSpan{}, colours, picture, PixelBuffer{window.data(), w, h, w});
      const WindowRows drawn = drawScaledRows(after, f, rows, colours, picture, PixelBuffer{window.data(), w, h, w});
      drawScaledRows(after, f, RowSpan{}, colours, picture, PixelBuffer{whole.data(), w, h, w});
      EXPECT_TRUE(window == whole) << scaleFilterName(f) << " rows " << rows.first << "-" << rows.last;
      // What was drawn is where the picture changed, and no more than the
      // changed rows' share and their blended edges.
      EXPECT_GE(drawn.begin, picture.y);
      EXPECT_LE(drawn.end, picture.y + picture.h);
      EXPECT_LE(drawn.end - drawn.begin, (rows.last - rows.first + 1) * picture.h / kScreenHeight + 4);
    }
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
