// A page as a picture file: 640x350 in the 16 EGA colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/palette.h"
#include "screen/screen.h"

namespace vastaron {

// Writes the page as a palette PNG; false (with `error` set) when the file
// cannot be written.
bool writePagePng(const Page& page, const std::string& path, std::string& error);
// The same into a new file: never replaces one. When `path` exists already,
// returns false with `existed` set.
bool writeNewPagePng(const Page& page, const std::string& path, bool& existed, std::string& error);

}  // namespace vastaron
