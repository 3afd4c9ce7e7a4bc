// The program's icon, drawn from the game's own picture file: its StarPort on
// a dark rounded square, at the 4:3 shape the art was drawn for. The build
// draws the installed icons with it (tools/make-icon.cpp), the window and the
// browser page their own at run time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vastaron {

// The picture file's rows of 13 colour numbers.
using IconArt = std::vector<std::vector<int>>;

// The art in a picture file's text; "" in `error` unless it is not one (a row
// that is not 13 colours of 0-15, or too few rows for the StarPort).
std::optional<IconArt> parseIconArt(const std::string& text, std::string& error);
// The art of the picture file at `path`; none when it cannot be read.
std::optional<IconArt> readIconArt(const std::string& path, std::string& error);

// size x size pixels of red, green, blue and alpha, row by row.
std::vector<std::uint8_t> drawIcon(const IconArt& art, int size);

}  // namespace vastaron
