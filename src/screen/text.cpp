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

namespace {

// Paints the cell of code page 437 code ch with its top left pixel at `at`;
// returns nonzero when a pixel changed.
std::uint64_t paintCell(std::uint8_t* at, std::uint8_t ch, std::uint64_t inkBytes, std::uint64_t paperBytes) {
  std::uint64_t diff = 0;
  const std::uint8_t* glyph = glyphRows(ch);
  for (int y = 0; y < kCellHeight; ++y, at += kScreenWidth) {
    const std::uint64_t mask = kBitBytes[glyph[y]];
    const std::uint64_t cells = (inkBytes & mask) | (paperBytes & ~mask);
    std::uint64_t old;
    std::memcpy(&old, at, sizeof old);
    diff |= old ^ cells;
    std::memcpy(at, &cells, sizeof cells);
  }
  return diff;
}

std::uint8_t* cellAt(Page& p, int row, int column) {
  return p.data() + static_cast<std::size_t>((row - 1) * kCellHeight * kScreenWidth + (column - 1) * kCellWidth);
}

}  // namespace

void Screen::drawCharacter(int row, int column, std::uint8_t ch, int fg, int bg) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  if (paintCell(cellAt(pages_[active_], row, column), ch, pageColour(fg) * kEveryByte, pageColour(bg) * kEveryByte))
    touch();
}

// The whole page moves up one text row; the freed bottom row is colour 0.
// Row by row with memcpy (a row and the one below it never overlap): the same
// speed as one memmove, and many times faster under AddressSanitizer, whose
// memmove is a byte loop.
void Screen::scrollUp() {
  Page& p = pages_[active_];
  constexpr std::size_t rowBytes = static_cast<std::size_t>(kScreenWidth) * kCellHeight;
  for (std::size_t at = 0; at + rowBytes < p.size(); at += rowBytes)
    std::memcpy(p.data() + at, p.data() + at + rowBytes, rowBytes);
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

// Character by character as printCharacter, with the colours worked out once
// and one change counted for the lot.
void Screen::printText(const std::string& s, bool endLine) {
  const std::uint64_t inkBytes = pageColour(foreground_) * kEveryByte, paperBytes = 0;
  std::uint64_t diff = 0;
  for (char c : s) {
    if (column_ > kTextColumns) newLine();               // the wrap left pending by the last character
    if (row_ >= 1 && row_ <= kTextRows && column_ >= 1)  // as drawCharacter would check
      diff |= paintCell(cellAt(pages_[active_], row_, column_), static_cast<std::uint8_t>(c), inkBytes, paperBytes);
    ++column_;
  }
  if (diff) touch();
  if (endLine) newLine();
}

void Screen::printNumber(float x, bool endLine) { printText(formatNumber(x) + " ", endLine); }

void Screen::endLine() { newLine(); }

}  // namespace vastaron
