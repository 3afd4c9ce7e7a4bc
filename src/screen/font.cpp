// Glyph rows from the PSF1 console font compiled into the program.
#include "screen/font.h"

#include <cstddef>

namespace vastaron {

extern const std::uint8_t kFontPsf[];
extern const std::size_t kFontPsfSize;

namespace {
constexpr std::size_t kHeaderSize = 4;  // magic 0x36 0x04, mode, bytes per glyph
constexpr std::size_t kGlyphHeight = 14;
}

std::uint8_t glyphRow(std::uint8_t ch, int y) {
  const std::size_t height = kFontPsfSize > kHeaderSize ? kFontPsf[3] : 0;
  if (y < 0 || static_cast<std::size_t>(y) >= height) return 0;
  const std::size_t at = kHeaderSize + ch * height + static_cast<std::size_t>(y);
  return at < kFontPsfSize ? kFontPsf[at] : 0;
}

const std::uint8_t* glyphRows(std::uint8_t ch) {
  static const std::uint8_t blank[kGlyphHeight] = {};
  const bool usable = kFontPsfSize >= kHeaderSize + 256u * kGlyphHeight && kFontPsf[3] == kGlyphHeight;
  return usable ? kFontPsf + kHeaderSize + ch * kGlyphHeight : blank;
}

}  // namespace vastaron
