#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/drawing.h"
#include "screen/screen.h"

namespace vastaron {
namespace {

struct Design {
  float n;
  std::string pod1, pod2, pod3, pod4;
  std::string retros;
  float control;
};

struct PictureScreen {
  Screen screen;
  PictureScreen() { screen.setGraphicsMode(); }
  void draw(const Design& d) { drawShipPicture(screen, d.n, d.pod1, d.pod2, d.pod3, d.pod4, d.retros, d.control); }
  int at(int x, int y) const { return screen.point(static_cast<float>(x), static_cast<float>(y)); }
};

Page drawnOnBlack(const Design& d) {
  PictureScreen p;
  p.draw(d);
  return p.screen.page(0);
}

int pixel(const Page& page, int x, int y) { return page[y * kScreenWidth + x]; }

struct Extent {
  int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
};

Extent extentOf(const Page& page) {
  Extent e;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (pixel(page, x, y) != 0) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

// Designs the game shows: the title ship, the end-screen ship, the extremes.
const std::vector<Design>& sampleDesigns() {
  static const std::vector<Design> designs = {
      {3, "C", "C", "L", "M", "-", 0}, {3, "L", "M", "M", "", "R", 1},  {0, "", "", "", "", "-", 0},
      {0, "", "", "", "", "R", 1},     {4, "L", "M", "C", "L", "R", 1}, {4, "C", "C", "C", "C", "R", 0},
      {2, "M", "-", "", "", "-", 0},   {1, "C", "", "", "", "R", 2},
  };
  return designs;
}

TEST(ShipPicture, NoPodsLeaveAOnePixelHullWhereNoseMeetsEngine) {
  for (float control : {0.0f, 2.0f}) {
    PictureScreen p;
    p.draw({0, "L", "C", "M", "L", "-", control});
    SCOPED_TRACE(control);
    for (int y = 155; y <= 195; ++y) {
      EXPECT_EQ(p.at(320, y), 8) << y;
      EXPECT_NE(p.at(319, y), 8) << y;
      EXPECT_NE(p.at(321, y), 8) << y;
    }
    // The codes are not drawn: no pod picture left of the engine.
    for (int x = 250; x < 320; ++x) EXPECT_NE(p.at(x, 150), 15) << x;
  }
  // With no nose the hull line has nothing to its left at all.
  PictureScreen bare;
  bare.draw({0, "", "", "", "", "-", 2});
  for (int y = 140; y <= 210; ++y) EXPECT_EQ(bare.at(319, y), 0) << y;
}

TEST(ShipPicture, FourPodsWithRobotAndRetrosSpanFromTheHeadToTheTubes) {
  const Page page = drawnOnBlack({4, "L", "M", "C", "L", "R", 1});
  const Extent e = extentOf(page);
  // The probe's outline starts at x = 61; the head's outline (radius 29 around
  // x = 89) reaches one pixel further, to x = 60.
  EXPECT_EQ(pixel(page, 61, 172), 7);
  EXPECT_EQ(pixel(page, 61, 178), 7);
  EXPECT_EQ(pixel(page, 60, 175), 7);
  EXPECT_EQ(e.left, 60);
  EXPECT_EQ(pixel(page, 600, 130), 8);  // the upper retro tube
  EXPECT_EQ(pixel(page, 600, 175), 8);
  EXPECT_EQ(pixel(page, 600, 220), 8);
  EXPECT_EQ(e.right, 600);
}

TEST(ShipPicture, EveryDesignStaysInsideTheShipyardBand) {
  for (const Design& d : sampleDesigns()) {
    const Extent e = extentOf(drawnOnBlack(d));
    SCOPED_TRACE(std::to_string(d.n) + " pods, control " + std::to_string(d.control));
    EXPECT_GE(e.left, 60);
    EXPECT_LE(e.right, 600);
    EXPECT_GE(e.top, 70);
    EXPECT_LE(e.bottom, 250);
  }
}

TEST(ShipPicture, EachPodKindInItsPlace) {
  // Pods at x = 200, 280, 360, 440 on a four-pod hull.
  PictureScreen p;
  p.draw({4, "C", "L", "M", "-", "-", 0});
  EXPECT_EQ(p.at(200, 175), 15);  // white upper part of the tank
  EXPECT_EQ(p.at(210, 185), 7);   // grey crescent below the arc
  EXPECT_EQ(p.at(284, 175), 7);   // middle laser turret
  EXPECT_EQ(p.at(270, 175), 8);   // its barrel
  EXPECT_EQ(p.at(300, 150), 15);  // weapon base
  EXPECT_EQ(p.at(360, 175), 7);   // middle missile
  EXPECT_EQ(p.at(360, 138), 7);   // top missile
  EXPECT_EQ(p.at(380, 150), 15);
  // The lost pod leaves its stretch of hull bare dark grey.
  for (int x = 401; x <= 479; ++x)
    for (int y = 155; y <= 195; ++y) ASSERT_EQ(p.at(x, y), 8) << x << "," << y;
  EXPECT_EQ(p.at(440, 150), 0);
}

TEST(ShipPicture, NosesAndEngine) {
  PictureScreen human;
  human.draw({2, "L", "L", "", "", "-", 0});  // lx = 240, rx = 400
  EXPECT_EQ(human.at(235, 175), 15);          // white nose
  EXPECT_EQ(human.at(190, 165), 4);           // red window
  EXPECT_EQ(human.at(160, 175), 7);           // tip of the nose outline
  EXPECT_EQ(human.at(460, 175), 15);          // middle exhaust slot
  EXPECT_EQ(human.at(460, 167), 7);           // between slots
  EXPECT_EQ(human.at(410, 195), 7);           // engine block face

  PictureScreen robot;
  robot.draw({2, "L", "L", "", "", "-", 1});
  EXPECT_EQ(robot.at(220, 175), 15);  // neck
  EXPECT_EQ(robot.at(160, 175), 4);   // probe
  EXPECT_EQ(robot.at(141, 172), 7);   // probe outline
  EXPECT_EQ(robot.at(169, 168), 15);  // upper head
  EXPECT_EQ(robot.at(169, 190), 7);   // grey lower head
}

TEST(ShipPicture, OnlyExactCodesDrawRetrosAndNoses) {
  const Page none = drawnOnBlack({2, "L", "C", "", "", "", 0});
  const Page fitted = drawnOnBlack({2, "L", "C", "", "", "R", 0});
  EXPECT_NE(fitted, none);
  for (const char* retros : {"r", "-", " R"}) EXPECT_EQ(drawnOnBlack({2, "L", "C", "", "", retros, 0}), none) << retros;

  // Control other than Human or Robot: nothing left of the hull.
  for (float control : {2.0f, -1.0f, 0.5f}) {
    const Page page = drawnOnBlack({2, "L", "C", "", "", "-", control});
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < 240; ++x) ASSERT_EQ(pixel(page, x, y), 0) << control << ": " << x << "," << y;
  }
  for (float control : {0.0f, 1.0f})
    EXPECT_LT(extentOf(drawnOnBlack({2, "L", "C", "", "", "-", control})).left, 240) << control;
}

TEST(ShipPicture, CodesBeyondThePodCountAreNeverDrawn) {
  EXPECT_EQ(drawnOnBlack({3, "C", "C", "L", "M", "-", 0}), drawnOnBlack({3, "C", "C", "L", "", "-", 0}));
  EXPECT_EQ(drawnOnBlack({1, "M", "L", "L", "L", "R", 1}), drawnOnBlack({1, "M", "", "", "", "R", 1}));
}

TEST(ShipPicture, ChangesOnlyThePixelsItDraws) {
  for (const Design& d : sampleDesigns()) {
    SCOPED_TRACE(std::to_string(d.n) + " pods, control " + std::to_string(d.control));
    const Page onBlack = drawnOnBlack(d);
    PictureScreen p;
    p.screen.line(0, 0, 639, 349, 1, LineShape::FilledBox);
    p.draw(d);
    const Page& onBlue = p.screen.page(0);
    for (std::size_t i = 0; i < onBlue.size(); ++i)
      ASSERT_EQ(onBlue[i], onBlack[i] == 0 ? 1 : onBlack[i]) << "pixel " << i % kScreenWidth << "," << i / kScreenWidth;
  }
}

TEST(ShipPicture, DrawsOnTheActivePageOnly) {
  PictureScreen p;
  p.screen.setPages(1, 0);
  p.draw({3, "L", "M", "C", "", "R", 1});
  EXPECT_EQ(p.screen.page(0), Page{});
  EXPECT_EQ(p.screen.page(1), drawnOnBlack({3, "L", "M", "C", "", "R", 1}));
}

TEST(ShipPicture, PodPictureOfAnUnknownKindDrawsNothing) {
  for (const char* kind : {"-", "", "X", "l"}) {
    PictureScreen p;
    drawPodPicture(p.screen, 320, 175, kind);
    EXPECT_EQ(p.screen.page(0), Page{}) << kind;
  }
}

}  // namespace
}  // namespace vastaron
