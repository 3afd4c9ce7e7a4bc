#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen/font.h"
#include "screen/text_reader.h"
#include "screen_test_host.h"

namespace vastaron {
namespace {

using screentest::ScreenFixture;

int pixel(const Screen& s, int x, int y) {
  return s.page(s.activePage())[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// All pixels of text cell (r, c) that are neither 0 nor `ink`.
int strayPixels(const Screen& s, int r, int c, int ink) {
  int stray = 0;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      const int p = pixel(s, (c - 1) * kCellWidth + x, (r - 1) * kCellHeight + y);
      if (p != 0 && p != ink) ++stray;
    }
  return stray;
}

TEST(ScreenText, CharacterPaintsItsWholeCell) {
  ScreenFixture f;
  f.screen.line(0, 0, 639, 349, 5, LineShape::FilledBox);
  f.screen.setColor(14);
  f.screen.locate(3, 10);
  f.screen.printText("A ", false);
  EXPECT_EQ(strayPixels(f.screen, 3, 10, 14), 0);
  EXPECT_EQ(strayPixels(f.screen, 3, 11, 14), 0);
  // The glyph's ink is in the foreground colour, exactly where the font has bits.
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      const bool bit = glyphRow('A', y) & (0x80 >> x);
      EXPECT_EQ(pixel(f.screen, 72 + x, 28 + y), bit ? 14 : 0);
    }
  EXPECT_EQ(pixel(f.screen, 71, 28), 5);  // the neighbours stay as they were
  EXPECT_EQ(pixel(f.screen, 88, 28), 5);
  EXPECT_EQ(readCell(f.screen.page(0), 3, 10), 'A');
}

TEST(ScreenText, FullRowThenLineEndMovesDownOnce) {
  ScreenFixture f;
  f.screen.printText(std::string(80, '-'), false);
  EXPECT_EQ(f.screen.cursorRow(), 1);
  EXPECT_EQ(f.screen.cursorColumn(), 81);  // the wrap is still pending
  f.screen.endLine();
  EXPECT_EQ(f.screen.cursorRow(), 2);
  EXPECT_EQ(f.screen.cursorColumn(), 1);

  // A rule of 36 from column 45 ends at column 80 and its line end goes to the next row.
  f.screen.locate(5, 45);
  f.screen.printText(std::string(36, '='), true);
  EXPECT_EQ(f.screen.cursorRow(), 6);
  EXPECT_EQ(f.text(6), "");
  EXPECT_EQ(f.text(5), std::string(44, ' ') + std::string(36, '='));
}

TEST(ScreenText, PrintingPastColumn80ContinuesOnTheNextRow) {
  ScreenFixture f;
  f.screen.line(0, 14, 7, 27, 9, LineShape::FilledBox);  // something under row 2 column 1
  f.screen.locate(1, 79);
  f.screen.printNumber(5);
  EXPECT_EQ(f.row(1).substr(78), " 5");
  // The trailing blank painted row 2 column 1 clean.
  EXPECT_EQ(readCell(f.screen.page(0), 2, 1), ' ');
  EXPECT_EQ(strayPixels(f.screen, 2, 1, 15), 0);
  EXPECT_EQ(f.screen.cursorRow(), 2);
  EXPECT_EQ(f.screen.cursorColumn(), 2);

  f.screen.locate(3, 78);
  f.screen.printText("abcdef", false);
  EXPECT_EQ(f.row(3).substr(77), "abc");
  EXPECT_EQ(f.text(4), "def");
}

TEST(ScreenText, LineEndOnTheLastRowScrollsThePage) {
  ScreenFixture f;
  for (int r = 1; r <= 25; ++r) {
    f.screen.locate(r, 1);
    f.screen.printText("row" + std::to_string(r), false);
  }
  f.screen.pset(639, 349, 4);  // graphics scroll with the text
  f.screen.locate(25, 10);
  f.screen.endLine();
  EXPECT_EQ(f.screen.cursorRow(), 25);
  EXPECT_EQ(f.screen.cursorColumn(), 1);
  EXPECT_EQ(f.text(1), "row2");
  EXPECT_EQ(f.row(24).substr(0, 79), "row25" + std::string(74, ' '));
  EXPECT_EQ(f.text(25), "");
  EXPECT_EQ(pixel(f.screen, 639, 349 - 14), 4);
  EXPECT_EQ(pixel(f.screen, 639, 349), 0);

  // Printing past the end of row 25 scrolls as well, and only then.
  f.screen.locate(25, 1);
  f.screen.printText(std::string(80, 'x'), false);
  EXPECT_EQ(f.text(1), "row2");
  f.screen.printText("y", false);
  EXPECT_EQ(f.text(1), "row3");
  EXPECT_EQ(f.text(24), std::string(80, 'x'));
  EXPECT_EQ(f.text(25), "y");
}

TEST(ScreenText, LocateClampsToTheGrid) {
  ScreenFixture f;
  struct Case {
    int row, column, wantRow, wantColumn;
  };
  for (const Case c : {Case{0, 0, 1, 1}, Case{26, 81, 25, 80}, Case{-5, 40, 1, 40}, Case{12, 100, 12, 80}}) {
    f.screen.locate(c.row, c.column);
    EXPECT_EQ(f.screen.cursorRow(), c.wantRow);
    EXPECT_EQ(f.screen.cursorColumn(), c.wantColumn);
  }
  f.screen.locate(7, 3);
  f.screen.locateColumn(45);
  EXPECT_EQ(f.screen.cursorRow(), 7);
  EXPECT_EQ(f.screen.cursorColumn(), 45);
}

TEST(ScreenText, ReaderKnowsTheGlyphsAndMarksTheRest) {
  ScreenFixture f;
  std::string ascii;
  for (int c = 33; c <= 126; ++c) ascii += static_cast<char>(c);
  f.screen.printText(ascii, true);
  f.screen.setColor(3);  // any colour counts as ink
  f.screen.printText("Zz", true);
  f.screen.pset(3, 60, 7);  // a stray dot in row 5 column 1
  const auto grid = readTextGrid(f.screen.page(0));
  EXPECT_EQ(grid[0].substr(0, 80), ascii.substr(0, 80));
  EXPECT_EQ(f.text(2), ascii.substr(80));
  EXPECT_EQ(f.text(3), "Zz");
  EXPECT_EQ(f.text(5), "\u2591");
  EXPECT_EQ(readCell(f.screen.page(0), 5, 1), -1);
  EXPECT_EQ(readCell(f.screen.page(0), 25, 80), ' ');
  EXPECT_EQ(cp437ToUnicode(205), U'\u2550');
  EXPECT_EQ(cp437ToUnicode(186), U'\u2551');
  EXPECT_EQ(cp437ToUnicode(196), U'\u2500');
  EXPECT_EQ(cp437ToUnicode(65), U'A');
  EXPECT_EQ(toUtf8(U'\u2554'), "\xe2\x95\x94");
}

// Each character round-trips; anything that is not well-formed UTF-8 gives
// kNotUtf8 and moves on by one byte.
TEST(Utf8, DecodesWhatItEncodesAndStepsOverBadBytesOneAtATime) {
  for (const char32_t c : {U'A', U'\u00E9', U'\u00FF', U'\u2591', U'\uFFFD', U'\U0001F680'}) {
    const std::string text = toUtf8(c);
    std::size_t at = 0;
    EXPECT_EQ(nextCodePoint(text, at), c);
    EXPECT_EQ(at, text.size());
  }
  const char* bad[] = {
      "\x80",  // a continuation byte alone
      "\xC3",  // a lead byte at the end
      "\xC3"
      "A",                 // a lead byte before a plain one
      "\xC0\x80",          // an overlong form of 0
      "\xE0\x80\xAF",      // an overlong form of '/'
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xFF",
  };
  for (const char* b : bad) {
    std::size_t at = 0;
    EXPECT_EQ(nextCodePoint(b, at), kNotUtf8) << b;
    EXPECT_EQ(at, 1u) << b;
  }
  EXPECT_EQ(characterLength("\xe2\x95\x94x", 0), 3u);
  EXPECT_EQ(characterLength("\xe2\x95", 0), 1u);
}

TEST(ScreenText, ReaderShowsBoxDrawingAsUnicode) {
  ScreenFixture f;
  f.screen.printText("\xc9\xcd\xbb\xba\xc8\xbc\xc4", true);
  EXPECT_EQ(f.text(1), "╔═╗║╚╝─");
}

}  // namespace
}  // namespace vastaron
