// The page as a palette PNG through libpng.
#include "platform/common/page_image.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "screen/system_calls.h"

namespace vastaron {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp; this keeps that inside one function with
// nothing on its stack that needs a destructor.
bool encode(std::FILE* file, const std::vector<png_bytep>& rows, const png_color* palette) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes the page into a file just opened for it and closes the file.
bool writeTo(std::FILE* opened, const Page& page, const std::string& path, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(opened);
  // Colour numbers are 0-15 already; mask anyway so a stray value cannot index
  // past the palette.
  std::vector<std::uint8_t> pixels(page.begin(), page.end());
  for (auto& p : pixels) p &= 0x0F;
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) rows[y] = pixels.data() + y * kScreenWidth;
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {kEgaPalette[i].r, kEgaPalette[i].g, kEgaPalette[i].b};
  const bool encoded = encode(file.get(), rows, palette);
  const bool closed = std::fclose(file.release()) == 0;
  if (!encoded || !closed) {
    error = path + ": could not write the picture";
    return false;
  }
  return true;
}

}  // namespace

bool writePagePng(const Page& page, const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return writeTo(file, page, path, error);
}

bool writeNewPagePng(const Page& page, const std::string& path, bool& existed, std::string& error) {
  existed = false;
  int err = 0;
  std::FILE* file = sys::createNewFile(path, err);  // fails when the file exists
  if (!file) {
    existed = err == EEXIST;
    error = path + ": " + std::strerror(err);
    return false;
  }
  return writeTo(file, page, path, error);
}

}  // namespace vastaron
