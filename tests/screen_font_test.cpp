// The glyphs drawn are those of the console fonts the build read, and the text
// read-back reads what is drawn.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "screen/text_reader.h"
#include "screen_test_host.h"

namespace vastaron {
namespace {

using screentest::ScreenFixture;
using Glyph = std::array<std::uint8_t, kCellHeight>;

std::vector<std::uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Psf {
  std::vector<std::uint8_t> bytes;
  Glyph glyph(int n) const {
    Glyph g{};
    for (int y = 0; y < kCellHeight; ++y)
      g[static_cast<std::size_t>(y)] = bytes.at(static_cast<std::size_t>(4 + n * kCellHeight + y));
    return g;
  }
  // Glyph number of each single code point in the Unicode table.
  std::map<char32_t, int> unicodeTable() const {
    std::map<char32_t, int> table;
    if (!(bytes.at(2) & 0x02)) return table;
    int glyph = 0;
    bool sequence = false;
    for (std::size_t i = 4 + 256 * kCellHeight; i + 1 < bytes.size() && glyph < 256; i += 2) {
      const char32_t v = bytes[i] | (bytes[i + 1] << 8);
      if (v == 0xFFFF) {
        ++glyph;
        sequence = false;
      } else if (v == 0xFFFE) {
        sequence = true;
      } else if (!sequence) {
        table.emplace(v, glyph);
      }
    }
    return table;
  }
};

Glyph drawnCell(const Screen& s, int row, int column) {
  Glyph g{};
  const Page& page = s.visiblePage();
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (page[static_cast<std::size_t>(((row - 1) * kCellHeight + y) * kScreenWidth + (column - 1) * kCellWidth + x)])
        g[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(g[static_cast<std::size_t>(y)] | (0x80 >> x));
  return g;
}

void paintCell(Screen& s, int row, int column, const Glyph& g) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      s.pset((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y,
             (g[static_cast<std::size_t>(y)] & (0x80 >> x)) ? 15 : 0);
}

class Font : public ::testing::Test {
 protected:
  Psf base{readFile(VASTARON_FONT_PSF)};
  Psf patch{readFile(VASTARON_FONT_PATCH_PSF)};
  void SetUp() override {
    ASSERT_GE(base.bytes.size(), 4u + 256 * kCellHeight) << VASTARON_FONT_PSF;
    ASSERT_GE(patch.bytes.size(), 4u + 256 * kCellHeight) << VASTARON_FONT_PATCH_PSF;
  }
};

// The three codes where the base font is not code page 437 draw the patch
// font's glyphs for the code page 437 characters; every other code draws the
// base font's glyph.
TEST_F(Font, EveryCodeDrawsItsSourceGlyph) {
  const std::map<int, char32_t> patched = {{155, U'\u00A2'}, {157, U'\u00A5'}, {175, U'\u00BB'}};
  const auto table = patch.unicodeTable();
  ScreenFixture f;
  for (int code = 0; code < 256; ++code) {
    const int row = 1 + code / 16, column = 1 + code % 16;
    f.screen.locate(row, column);
    f.screen.printText(std::string(1, static_cast<char>(code)), false);
    Glyph want = base.glyph(code);
    if (const auto p = patched.find(code); p != patched.end()) {
      const auto g = table.find(p->second);
      ASSERT_NE(g, table.end()) << "no U+" << std::hex << static_cast<int>(p->second) << " in "
                                << VASTARON_FONT_PATCH_PSF;
      want = patch.glyph(g->second);
      EXPECT_NE(want, base.glyph(code)) << code;  // really a different shape
    }
    EXPECT_EQ(drawnCell(f.screen, row, column), want) << "code " << code;
  }
}

// The read-back names the shape in the cell: the three characters as what
// they look like, and the base font's own shapes for those codes (which the
// game never draws) as unknown cells.
TEST_F(Font, ReadBackFollowsThePixels) {
  ScreenFixture f;
  f.screen.printText("5\x9b\x9d\xaf", true);
  EXPECT_EQ(f.text(1), "5¢¥»");
  paintCell(f.screen, 3, 1, base.glyph(155));
  paintCell(f.screen, 3, 2, base.glyph(157));
  paintCell(f.screen, 3, 3, base.glyph(175));
  paintCell(f.screen, 3, 4, drawnCell(f.screen, 1, 2));
  EXPECT_EQ(f.text(3), "░░░¢");
  EXPECT_EQ(readCell(f.screen.page(0), 3, 1), -1);
  EXPECT_EQ(readCell(f.screen.page(0), 3, 4), 155);
}

}  // namespace
}  // namespace vastaron
