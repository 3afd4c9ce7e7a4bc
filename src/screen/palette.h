// The 16 colours of the screen: their numbers, as the game draws with them,
// and the EGA shades a host shows them in.
#pragma once

#include <array>
#include <cstdint>

namespace vastaron {

// A colour number. Unscoped, so that a colour is an int wherever the screen
// takes one; written Colour::Name.
// clang-format off
enum Colour : int {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
  DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};
// clang-format on

struct Rgb {
  std::uint8_t r, g, b;
};

// The 16 EGA colours by colour number.
// clang-format off
constexpr std::array<Rgb, 16> kEgaPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

}  // namespace vastaron
