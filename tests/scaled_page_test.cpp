#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/common/picture_fit.h"
#include "platform/common/scaled_page.h"

namespace vastaron {
namespace {

constexpr std::uint32_t kBar = 0xDEAD0000;

PageColours testColours() {
  PageColours c{};
  for (std::uint32_t i = 0; i < 16; ++i) c[i] = 0xFF000000u | (i * 0x111111u);
  return c;
}

Page randomPage(std::uint32_t seed) {
  std::mt19937 random(seed);
  Page p{};
  for (auto& px : p) px = static_cast<std::uint8_t>(random() % 16);
  return p;
}

// A window's pixels, every one first set to a value no drawing writes.
struct Window {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Window(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0x12345678u) {}
  PixelBuffer buffer() { return {pixels.data(), width, height, width}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// What a screenshot sampled back to 640x350 shows (as the window test does
// with ImageMagick's -sample): the window pixel under each page pixel's centre.
Page sampledBack(const Window& w, const FitRect& picture, const PageColours& colours) {
  Page p{};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const int wx = picture.x + static_cast<int>((x + 0.5) * picture.w / kScreenWidth);
      const int wy = picture.y + static_cast<int>((y + 0.5) * picture.h / kScreenHeight);
      const std::uint32_t v = w.at(wx, wy);
      int colour = 0;
      while (colour < 15 && colours[colour] != v) ++colour;
      p[static_cast<std::size_t>(y) * kScreenWidth + x] = static_cast<std::uint8_t>(colour);
    }
  return p;
}

TEST(ScaledPage, ChangedRowsFindTheFirstAndLastDifferingRow) {
  const Page base = randomPage(1);
  const struct {
    std::vector<int> rows;  // rows given one changed pixel
    std::optional<RowSpan> span;
  } cases[] = {
      {{}, std::nullopt},          {{0}, RowSpan{0, 0}}, {{349}, RowSpan{349, 349}}, {{17, 200}, RowSpan{17, 200}},
      {{0, 349}, RowSpan{0, 349}},
  };
  for (const auto& c : cases) {
    Page changed = base;
    for (int r : c.rows) changed[static_cast<std::size_t>(r) * kScreenWidth + 639] ^= 1;
    EXPECT_EQ(changedRows(base, changed), c.span) << c.rows.size();
  }
}

// Any window at least as large as the page shows every page pixel where a
// screenshot sampled back to 640x350 finds it, the bars are the bar colour,
// and nothing outside the window's pixels is written.
TEST(ScaledPage, PageSamplesBackExactlyAtEverySize) {
  const PageColours colours = testColours();
  const Page page = randomPage(2);
  for (auto [w, h, integer] : {std::tuple{1280, 960, false},
                               {640, 480, false},
                               {1000, 500, false},
                               {1600, 1200, false},
                               {1279, 957, false},
                               {1280, 960, true},
                               {1920, 1080, true},
                               {641, 481, false}}) {
    const FitRect picture = integer ? integerLetterbox(w, h) : letterbox(w, h);
    Window window(w, h);
    fillAround(picture, kBar, window.buffer());
    const WindowRows drawn = drawPageRows(page, RowSpan{}, colours, picture, window.buffer());
    EXPECT_EQ(drawn, (WindowRows{picture.y, picture.y + picture.h})) << w << "x" << h;
    EXPECT_TRUE(sampledBack(window, picture, colours) == page) << w << "x" << h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= picture.x && x < picture.x + picture.w && y >= picture.y && y < picture.y + picture.h;
        const std::uint32_t v = window.at(x, y);
        if (inside ? v == kBar || v == 0x12345678u : v != kBar) {
          ADD_FAILURE() << w << "x" << h << " pixel " << x << "," << y;
          return;
        }
      }
  }
}

// Drawing only the rows that changed leaves the window as drawing the whole
// new page would, and reports just the window rows it touched.
TEST(ScaledPage, DrawingTheChangedRowsEqualsDrawingItAll) {
  const PageColours colours = testColours();
  std::mt19937 random(3);
  for (auto [w, h] : {std::pair{1280, 960}, {640, 480}, {1000, 500}, {333, 251}}) {
    const FitRect picture = letterbox(w, h);
    for (int round = 0; round < 20; ++round) {
      const Page before = randomPage(static_cast<std::uint32_t>(round));
      Page after = before;
      const int first = static_cast<int>(random() % kScreenHeight);
      const int last = first + static_cast<int>(random() % (kScreenHeight - first));
      for (int r = first; r <= last; ++r) after[static_cast<std::size_t>(r) * kScreenWidth + random() % 640] ^= 5;

      Window partial(w, h), whole(w, h);
      drawPageRows(before, RowSpan{}, colours, picture, partial.buffer());
      const std::vector<std::uint32_t> old = partial.pixels;
      const auto rows = changedRows(before, after);
      ASSERT_TRUE(rows);
      const WindowRows drawn = drawPageRows(after, *rows, colours, picture, partial.buffer());
      drawPageRows(after, RowSpan{}, colours, picture, whole.buffer());
      ASSERT_TRUE(partial.pixels == whole.pixels) << w << "x" << h << " rows " << first << "-" << last;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (partial.at(x, y) != old[static_cast<std::size_t>(y) * w + x] && (y < drawn.begin || y >= drawn.end))
            FAIL() << "row " << y << " changed outside the reported rows " << drawn.begin << "-" << drawn.end;
    }
  }
}

TEST(ScaledPage, APictureLargerThanTheBufferIsClipped) {
  const PageColours colours = testColours();
  const Page page = randomPage(4);
  std::vector<std::uint32_t> pixels(100 * 60 + 8, 7u);  // 8 guard pixels after the last row
  PixelBuffer out{pixels.data(), 100, 60, 100};
  const WindowRows drawn = drawPageRows(page, RowSpan{}, colours, FitRect{-50, -40, 1280, 960}, out);
  EXPECT_EQ(drawn, (WindowRows{0, 60}));
  for (std::size_t i = 100 * 60; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 7u);
  EXPECT_EQ(drawPageRows(page, RowSpan{}, colours, FitRect{200, 0, 640, 350}, out), (WindowRows{}));
}

}  // namespace
}  // namespace vastaron
