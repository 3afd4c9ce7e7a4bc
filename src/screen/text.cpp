// The 80x25 text grid over the active page: cursor, printing and scrolling.
//
// The cursor wraps lazily: a character printed in column 80 leaves the cursor
// just past the edge (column 81), and only the next printed character moves it
// to the start of the next row. So a full row of 80 characters followed by a
// line end moves down exactly one row, which the game's screens rely on.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "screen/font.h"
#include "screen/number_form.h"
#include "screen/pixels.h"
#include "screen/screen.h"

namespace vastaron {

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// For each glyph row, 0xFF in the byte of every pixel whose bit is set (bit 7
// is the leftmost pixel, the lowest address).
constexpr std::array<std::uint64_t, 256> makeBitBytes() {
  std::array<std::uint64_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits)
    for (int x = 0; x < kCellWidth; ++x)
      if (bits & (0x80 >> x)) table[static_cast<std::size_t>(bits)] |= 0xFFull << (8 * x);
  return table;
}
constexpr auto kBitBytes = makeBitBytes();
static_assert(kCellWidth == 8, "a text cell row is one 64-bit word");
static_assert(std::endian::native == std::endian::little, "pixel x is byte x of the word");
}  // namespace

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kTextColumns);
}

void Screen::locateColumn(int column) { column_ = std::clamp(column, 1, kTextColumns); }

void Screen::restoreCursor(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kTextColumns + 1);
}

void Screen::drawCharacter(int row, int column, std::uint8_t ch, int fg, int bg) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  const std::uint8_t ink = pageColour(fg), paper = pageColour(bg);
  Page& p = pages_[active_];
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  bool changed = false;
  const std::uint64_t inkBytes = ink * kEveryByte, paperBytes = paper * kEveryByte;
  const std::uint8_t* glyph = glyphRows(ch);
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint64_t mask = kBitBytes[glyph[y]];
    const std::uint64_t cells = (inkBytes & mask) | (paperBytes & ~mask);
    std::uint8_t* px = &p[static_cast<std::size_t>((y0 + y) * kScreenWidth + x0)];
    std::uint64_t old;
    std::memcpy(&old, px, sizeof old);
    if (old != cells) {
      std::memcpy(px, &cells, sizeof cells);
      changed = true;
    }
  }
  if (changed) touch();
}

// The whole page moves up one text row; the freed bottom row is colour 0.
void Screen::scrollUp() {
  Page& p = pages_[active_];
  constexpr std::size_t rowBytes = static_cast<std::size_t>(kScreenWidth) * kCellHeight;
  std::memmove(p.data(), p.data() + rowBytes, p.size() - rowBytes);
  std::memset(p.data() + p.size() - rowBytes, 0, rowBytes);
  touch();
}

void Screen::newLine() {
  if (row_ >= kTextRows) {
    row_ = kTextRows;
    scrollUp();
  } else {
    ++row_;
  }
  column_ = 1;
}

void Screen::printCharacter(std::uint8_t ch) {
  if (column_ > kTextColumns) newLine();  // the wrap left pending by the last character
  drawCharacter(row_, column_, ch, foreground_, 0);
  ++column_;
}

void Screen::printText(const std::string& s, bool endLine) {
  for (char c : s) printCharacter(static_cast<std::uint8_t>(c));
  if (endLine) newLine();
}

void Screen::printNumber(float x, bool endLine) { printText(formatNumber(x) + " ", endLine); }

void Screen::endLine() { newLine(); }

}  // namespace vastaron
