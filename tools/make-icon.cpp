// Draws the program's icon from the game's own picture file: the StarPort of
// data/VASTARON.DAT on a dark rounded square, at the 4:3 shape the art was
// drawn for (its pixels 1.37 times as tall as wide). Run by the build:
//   vastaron_make_icon VASTARON.DAT SIZE OUT.png
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/page_image.h"

namespace {

// The picture sheet: 13 pixels wide; the StarPort is its 13 rows from row 16.
constexpr int kSheetWidth = 13;
constexpr int kStarPortTop = 15, kStarPortRows = 13;
constexpr double kPixelShape = 480.0 / 350.0;  // how much taller than wide

using vastaron::kEgaPalette;
constexpr vastaron::Rgb kSpace{0x00, 0x00, 0x22};  // the square behind

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "vastaron_make_icon: %s\n", why.c_str());
  std::exit(1);
}

using Sheet = std::vector<std::vector<int>>;

Sheet readSheet(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) die(std::string(path) + ": cannot be read");
  Sheet rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<int> row;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) {
      const int v = std::atoi(cell.c_str());
      if (v < 0 || v > 15) die(std::string(path) + ": colour " + cell + " out of range");
      row.push_back(v);
    }
    if (row.size() != kSheetWidth) die(std::string(path) + ": a row is not 13 pixels wide");
    rows.push_back(row);
  }
  if (rows.size() < kStarPortTop + kStarPortRows) die(std::string(path) + ": too few rows");
  return rows;
}

// RGBA, row by row.
std::vector<std::uint8_t> drawIcon(const Sheet& sheet, int size) {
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
      auto colour = kSpace;
      const int ax = static_cast<int>((x + 0.5 - left) / unitX), ay = static_cast<int>((y + 0.5 - top) / unitY);
      if (x + 0.5 >= left && y + 0.5 >= top && ax < kSheetWidth && ay < kStarPortRows) {
        const int c = sheet[static_cast<std::size_t>(kStarPortTop + ay)][static_cast<std::size_t>(ax)];
        if (c != 0) colour = kEgaPalette[static_cast<std::size_t>(c)];
      }
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = 0xFF;
    }
  }
  return rgba;
}

void writePng(const char* path, int size, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr))
    die(std::string(path) + ": " + image.message);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) die("usage: vastaron_make_icon VASTARON.DAT SIZE OUT.png");
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) die("the size must be 16 to 1024");
  writePng(argv[3], size, drawIcon(readSheet(argv[1]), size));
  return 0;
}
