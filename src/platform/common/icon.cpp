// Drawing the icon from the picture file's StarPort.
#include "platform/common/icon.h"

#include <sstream>

#include "platform/common/page_image.h"
#include "platform/common/read_file.h"

namespace vastaron {
namespace {

// The picture sheet: 13 pixels wide; the StarPort is its 13 rows from row 16.
constexpr std::size_t kSheetWidth = 13;
// Counted from 0, the art is rows 15 to 27, so a sheet needs at least 28 rows.
constexpr std::size_t kStarPortTop = 15, kStarPortRows = 13;
constexpr double kPixelShape = 480.0 / 350.0;  // how much taller than wide
constexpr Rgb kSpace{0x00, 0x00, 0x22};        // the square behind

}  // namespace

// Reads comma-separated numbers, one row a line. Blank lines are skipped and don't count as rows;
// the first bad cell or row ends the reading with a reason in `error`.
std::optional<IconArt> parseIconArt(const std::string& text, std::string& error) {
  IconArt rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<int> row;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) {
      std::size_t used = 0;
      // Stays -1 when stoi throws, on an empty cell or a number too big for an int, so the range
      // check below refuses those too.
      int v = -1;
      try {
        v = std::stoi(cell, &used);
      } catch (const std::exception&) {
      }
      // stoi stops at the first character it can't use, so the rest of the cell is checked as
      // well: "7 " passes, "7x" does not.
      if (v < 0 || v > 15 || cell.find_first_not_of(" \t", used) != std::string::npos) {
        error = "colour '" + cell + "' is not 0 to 15";
        return std::nullopt;
      }
      row.push_back(v);
    }
    if (row.size() != kSheetWidth) {
      error = "a row is not 13 colours wide";
      return std::nullopt;
    }
    rows.push_back(row);
  }
  if (rows.size() < kStarPortTop + kStarPortRows) {
    error = "too few rows for the StarPort";
    return std::nullopt;
  }
  return rows;
}

std::optional<IconArt> readIconArt(const std::string& path, std::string& error) {
  std::string text, problem;
  if (!readWholeFile(path, text, problem)) {
    error = path + ": " + problem;
    return std::nullopt;
  }
  auto art = parseIconArt(text, error);
  if (!art) error = path + ": " + error;
  return art;
}

// Needs art that parseIconArt accepted: rows and colours are indexed here without a further check.
std::vector<std::uint8_t> drawIcon(const IconArt& art, int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
  const double radius = size / 6.0;
  // The art fills 80% of the height; its pixels keep their tall shape.
  const double unitY = size * 0.8 / kStarPortRows;
  const double unitX = unitY / kPixelShape;
  const double left = (size - unitX * kSheetWidth) / 2, top = (size - unitY * kStarPortRows) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Outside the rounded corners the icon is clear.
      const double cx = x + 0.5 < radius ? radius : x + 0.5 > size - radius ? size - radius : x + 0.5;
      const double cy = y + 0.5 < radius ? radius : y + 0.5 > size - radius ? size - radius : y + 0.5;
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > radius * radius) continue;
      Rgb colour = kSpace;
      // Tested before the casts, which would round a small negative offset up to column or row 0.
      if (x + 0.5 >= left && y + 0.5 >= top) {
        const auto ax = static_cast<std::size_t>((x + 0.5 - left) / unitX);
        const auto ay = static_cast<std::size_t>((y + 0.5 - top) / unitY);
        if (ax < kSheetWidth && ay < kStarPortRows) {
          const int c = art[kStarPortTop + ay][ax];
          // Colour 0 counts as see-through: the square shows there.
          if (c != 0) colour = kEgaPalette[static_cast<std::size_t>(c)];
        }
      }
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = 0xFF;
    }
  }
  return rgba;
}

}  // namespace vastaron
