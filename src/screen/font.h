// The 8x14 code page 437 glyphs (read from the console font at build time).
#pragma once

#include <cstdint>

namespace vastaron {

// Row y (0-13) of the glyph for code ch: bit 7 is the leftmost pixel.
std::uint8_t glyphRow(std::uint8_t ch, int y);
// All 14 rows of the glyph for code ch, top row first.
const std::uint8_t* glyphRows(std::uint8_t ch);

}  // namespace vastaron
