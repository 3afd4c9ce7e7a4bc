// Glyph rows from the PSF1 console font compiled into the program.
#include "screen/font.h"

#include <cstddef>

namespace vastaron {

extern const std::uint8_t kFontPsf[];
extern const std::size_t kFontPsfSize;

namespace {
constexpr std::size_t kHeaderSize = 4;  // magic 0x36 0x04, mode, bytes per glyph
constexpr std::size_t kGlyphHeight = 14;
}  // namespace

// A font that is not 256 glyphs of 14 rows draws, and reads back, as blanks.
const std::uint8_t* glyphRows(std::uint8_t ch) {
  static const std::uint8_t blank[kGlyphHeight] = {};
  const bool usable = kFontPsfSize >= kHeaderSize + 256u * kGlyphHeight && kFontPsf[3] == kGlyphHeight;
  return usable ? kFontPsf + kHeaderSize + ch * kGlyphHeight : blank;
}

// Reading a page back uses the very rows that drawing uses.
std::uint8_t glyphRow(std::uint8_t ch, int y) {
  if (y < 0 || static_cast<std::size_t>(y) >= kGlyphHeight) return 0;
  return glyphRows(ch)[y];
}

}  // namespace vastaron
