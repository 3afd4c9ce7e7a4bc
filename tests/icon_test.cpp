/*
 * Checks that icon art is parsed from rows of 13 comma-separated colour numbers, that bad art is
 * refused with a message saying why, and that drawIcon turns good art into RGBA pixels. The art is
 * built as text in the tests, and the last check reads the real data file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common/icon.h"
#include "platform/common/page_image.h"

namespace vastaron {
namespace {

std::string rows(int count, const std::string& row) {
  std::string text;
  for (int i = 0; i < count; ++i) text += row + "\r\n";
  return text;
}

const std::string kBlack = "0,0,0,0,0,0,0,0,0,0,0,0,0";

TEST(Icon, RefusesWhatIsNotAPictureFile) {
  const struct {
    std::string text;
    const char* said;
  } cases[] = {
      {rows(27, kBlack), "too few rows"},
      {rows(40, kBlack) + "0,0,0\n", "not 13 colours wide"},
      {rows(40, kBlack) + "0,0,0,0,0,0,0,0,0,0,0,0,16\n", "'16' is not 0 to 15"},
      {rows(40, kBlack) + "0,0,0,0,0,0,0,0,0,0,0,0,x\n", "'x' is not 0 to 15"},
      {rows(40, kBlack) + "0,0,0,0,0,0,0,0,0,0,0,0,3z\n", "'3z' is not 0 to 15"},
      {"", "too few rows"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseIconArt(c.text, error)) << c.said;
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(readIconArt("/nonexistent/VASTARON.DAT", error));
  EXPECT_NE(error.find("/nonexistent/VASTARON.DAT"), std::string::npos);
}

// The StarPort's pixels in the middle of a dark square with clear corners.
TEST(Icon, DrawsTheStarPortOnADarkRoundedSquare) {
  // Colour 14 fills columns 6 to 8 of rows 16 to 28, the middle of the picture.
  std::string text = rows(15, kBlack) + rows(13, "0,0,0,0,0,14,14,14,0,0,0,0,0") + rows(13, kBlack);
  std::string error;
  const auto art = parseIconArt(text, error);
  ASSERT_TRUE(art) << error;
  for (int size : {16, 64}) {
    const auto rgba = drawIcon(*art, size);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size * size * 4));
    // Four bytes per pixel, row by row: red, green, blue, alpha.
    const auto at = [&](int x, int y) { return &rgba[static_cast<std::size_t>((y * size + x) * 4)]; };
    EXPECT_EQ(at(0, 0)[3], 0) << size;  // a clear corner
    const std::uint8_t* middle = at(size / 2, size / 2);
    EXPECT_EQ(middle[0], kEgaPalette[14].r);
    EXPECT_EQ(middle[1], kEgaPalette[14].g);
    EXPECT_EQ(middle[2], kEgaPalette[14].b);
    // Left of the yellow block: x 2 at size 16, x 8 at size 64. It must be opaque, with red and
    // green both zero; blue is left open.
    const std::uint8_t* side = at(size / 8, size / 2);
    EXPECT_EQ(side[3], 0xFF);
    EXPECT_EQ(side[0] + side[1], 0);  // the dark square
  }
  ASSERT_TRUE(readIconArt(VASTARON_SOURCE_DIR "/data/VASTARON.DAT", error)) << error;
}

}  // namespace
}  // namespace vastaron
