// UTF-8, both ways.
#include "screen/utf8.h"

namespace vastaron {

// Turns one code point into one to four bytes and reads it back. characterLength runs
// nextCodePoint on a copy of the position, so both agree on where a character ends, malformed
// bytes included.
std::string toUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  // Read unchecked, so `at` must be below text.size().
  const auto lead = static_cast<unsigned char>(text[at]);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0)
    cp = lead & 0x1F, extra = 1;
  else if ((lead & 0xF0) == 0xE0)
    cp = lead & 0x0F, extra = 2;
  else if ((lead & 0xF8) == 0xF0)
    cp = lead & 0x07, extra = 3;
  else {
    ++at;
    return kNotUtf8;
  }
  // `at` stays on the lead byte until the sequence has passed every check, so the byte that broke
  // it is read afresh as a possible lead.
  std::size_t next = at + 1;
  for (int i = 0; i < extra; ++i, ++next) {
    if (next >= text.size()) {
      ++at;
      return kNotUtf8;
    }
    const auto b = static_cast<unsigned char>(text[next]);
    if ((b & 0xC0) != 0x80) {
      ++at;
      return kNotUtf8;
    }
    // E2 96 91 gives 0x2, then 0x96, then 0x2591.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by extra: C0 80 decodes to 0, below 0x80, so it is refused as overlong.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++at;
    return kNotUtf8;
  }
  at = next;
  return cp;
}

std::size_t characterLength(std::string_view text, std::size_t at) {
  std::size_t next = at;
  nextCodePoint(text, next);
  return next - at;
}

}  // namespace vastaron
