#include <gtest/gtest.h>

#include <optional>

#include "platform/common/picture_fit.h"

namespace vastaron {
namespace {

TEST(PictureFit, LetterboxKeepsFourToThree) {
  EXPECT_EQ(letterbox(1280, 960), (FitRect{0, 0, 1280, 960}));
  EXPECT_EQ(letterbox(1000, 500), (FitRect{167, 0, 666, 500}));
  EXPECT_EQ(letterbox(800, 1000), (FitRect{0, 200, 800, 600}));
}

// Whole multiples across and down whose shape is nearest 4:3 (pixels 1.37
// times as tall as wide); equal shapes go to the larger picture.
TEST(PictureFit, IntegerScaleTakesTheMultiplesNearestFourToThree) {
  const struct {
    int w, h;
    std::optional<PixelMultiples> multiples;
    FitRect picture;
  } cases[] = {
      {640, 480, PixelMultiples{1, 1}, {0, 65, 640, 350}},
      {1280, 960, PixelMultiples{2, 2}, {0, 130, 1280, 700}},
      {1280, 700, PixelMultiples{2, 2}, {0, 0, 1280, 700}},        // 1x1 has the same shape
      {1920, 1080, PixelMultiples{2, 3}, {320, 15, 1280, 1050}},   // 1.5 beats 1.0
      {2560, 1440, PixelMultiples{3, 4}, {320, 20, 1920, 1400}},   // 1.33
      {3840, 2160, PixelMultiples{3, 4}, {960, 380, 1920, 1400}},  // shape before size
      {1919, 1400, PixelMultiples{2, 3}, {319, 175, 1280, 1050}},  // 3x4 just misses
      // Smaller than the page: no whole multiple fits, the plain letterbox does.
      {639, 480, std::nullopt, {0, 0, 639, 479}},
      {700, 349, std::nullopt, {117, 0, 465, 349}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(integerMultiples(c.w, c.h), c.multiples) << c.w << "x" << c.h;
    EXPECT_EQ(integerLetterbox(c.w, c.h), c.picture) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace vastaron
