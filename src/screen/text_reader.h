// Reads a page back as text: each 8x14 cell matched against the font (any
// non-black pixel counts as ink). Used by the headless runner's screen.txt and
// by tests.
#pragma once

#include <string>
#include <vector>

#include "screen/screen.h"
#include "screen/utf8.h"

namespace vastaron {

// The code page 437 code whose glyph matches the cell's ink exactly, -1 when no
// glyph matches. Where several codes share a glyph the printable ASCII one is
// given, so a blank cell reads as 32.
int readCell(const Page& page, int row, int column);
// 25 lines of 80 characters in UTF-8: box-drawing characters as their Unicode
// forms, a cell that is neither blank nor a glyph as U+2591.
std::vector<std::string> readTextGrid(const Page& page);
// The same grid as one text: 25 lines, each ended by '\n' (screen.txt).
std::string pageText(const Page& page);
// Unicode code point shown for a code page 437 code.
char32_t cp437ToUnicode(std::uint8_t ch);

}  // namespace vastaron
