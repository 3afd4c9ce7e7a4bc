// A page as a picture file: 640x350 in the 16 EGA colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/screen.h"

namespace vastaron {

struct Rgb {
  std::uint8_t r, g, b;
};

// The 16 EGA colours by colour number.
constexpr std::array<Rgb, 16> kEgaPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Writes the page as a palette PNG; false (with `error` set) when the file
// cannot be written.
bool writePagePng(const Page& page, const std::string& path, std::string& error);
// The same into a new file: never replaces one. When `path` exists already,
// returns false with `existed` set.
bool writeNewPagePng(const Page& page, const std::string& path, bool& existed, std::string& error);

}  // namespace vastaron
