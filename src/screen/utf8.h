// UTF-8, both ways: the text read back from the screen, key scripts and record
// files, and the text a window's keyboard types are all UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vastaron {

// What nextCodePoint gives for bytes that are not a well-formed sequence.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

std::string toUtf8(char32_t c);
// The character starting at text[at], and `at` moved past it. A lead byte
// without its continuation bytes, an overlong form, a surrogate or a stray
// continuation byte gives kNotUtf8 and moves one byte on.
char32_t nextCodePoint(std::string_view text, std::size_t& at);
// The bytes of the character starting at text[at]: its whole well-formed
// sequence, or one byte.
std::size_t characterLength(std::string_view text, std::size_t at);

}  // namespace vastaron
