/*
 * Exercises the drawing side of Screen: points, lines, boxes, circles, arcs, flood fills, picture
 * blocks, pages and the switch of modes. A test draws on a fresh ScreenFixture, usually gives the
 * shape a colour of its own, and reads the result back pixel by pixel. That colour picks the shape
 * out as a set of points, which is then checked by its size, its outermost coordinates or whether
 * it hangs together. Page tests index the page buffers directly instead, because they must tell
 * the drawn page from the shown one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "screen_test_host.h"

namespace vastaron {
namespace {

using screentest::ScreenFixture;
constexpr float kPi = 3.14159265f;

using Points = std::set<std::pair<int, int>>;

// Scans the page through point(), so the coordinates in the set are on the page. A shape is
// counted apart from others only while its colour is used for nothing else in that test.
Points pixelsOf(const Screen& s, int colour) {
  Points pts;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (s.point(static_cast<float>(x), static_cast<float>(y)) == colour) pts.emplace(x, y);
  return pts;
}

// Every pixel of the set touches another one (8-neighbourhood) and the set is
// one piece.
bool eightConnected(const Points& pts) {
  // An empty set counts as not connected, so a shape that drew nothing fails; it would also leave
  // begin() with nothing to point at.
  if (pts.empty()) return false;
  Points seen{*pts.begin()};
  std::vector<std::pair<int, int>> todo{*pts.begin()};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        std::pair<int, int> n{x + dx, y + dy};
        // The insert succeeds once per point, so a point is queued at most once and the loop ends.
        // The offset 0,0 yields the point itself, which is already in seen.
        if (pts.count(n) && seen.insert(n).second) todo.push_back(n);
      }
  }
  // Only members of pts enter seen, so equal sizes mean the walk from the first point reached the
  // whole set.
  return seen.size() == pts.size();
}

struct Extent {
  int left, right, top, bottom;
};
Extent extentOf(const Points& pts) {
  // The limits start inside out, so the first point replaces them; an empty set keeps left greater
  // than right.
  Extent e{1 << 20, -(1 << 20), 1 << 20, -(1 << 20)};
  for (auto [x, y] : pts) {
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
  }
  return e;
}

TEST(ScreenGraphics, PointsRoundAndClip) {
  ScreenFixture f;
  f.screen.pset(10.4f, 20.6f, 4);
  EXPECT_EQ(f.screen.point(10, 21), 4);
  f.screen.pset(11, 21, 200);  // colours beyond 15 draw as 15
  EXPECT_EQ(f.screen.point(11, 21), 15);
  f.screen.pset(-1, 5, 4);
  f.screen.pset(640, 5, 4);
  f.screen.pset(5, 350, 4);
  // Only the first pset may have left colour 4. A write that wrapped instead of clipping would
  // show up here: x = -1 in row 5 would land at the end of row 4, and x = 640 at the start of row
  // 6.
  EXPECT_EQ(pixelsOf(f.screen, 4).size(), 1u);
  EXPECT_EQ(f.screen.point(-1, 0), -1);
  EXPECT_EQ(f.screen.point(0, 350), -1);
}

TEST(ScreenGraphics, LinesAndBoxes) {
  ScreenFixture f;
  f.screen.line(2, 3, 12, 7, 1);
  const Points line = pixelsOf(f.screen, 1);
  // The line is wider than it is high (10 across, 4 down), so it has one pixel per column: 2 to 12
  // is 11.
  EXPECT_EQ(line.size(), 11u);
  EXPECT_TRUE(line.count({2, 3}) && line.count({12, 7}));
  EXPECT_TRUE(eightConnected(line));

  f.screen.line(30, 20, 20, 10, 2, LineShape::Box);  // corners in either order
  const Points box = pixelsOf(f.screen, 2);
  // The box is 11 by 11 pixels, and its outline is 4 sides of 10 once the corners are counted
  // once.
  EXPECT_EQ(box.size(), 40u);
  EXPECT_EQ(f.screen.point(25, 15), 0);
  EXPECT_EQ(f.screen.point(20, 10), 2);
  EXPECT_EQ(f.screen.point(30, 20), 2);

  f.screen.line(40, 40, 49, 44, 3, LineShape::FilledBox);
  EXPECT_EQ(pixelsOf(f.screen, 3).size(), 50u);

  // Off the page everything clips quietly.
  f.screen.line(-100, 340, 700, 340, 5);
  // Only columns 630 to 639 and rows 345 to 349 are on the page, which gives the 10 * 5 = 50
  // pixels expected below.
  f.screen.line(630, 345, 700, 400, 6, LineShape::FilledBox);
  EXPECT_EQ(pixelsOf(f.screen, 5).size(), 640u);
  EXPECT_EQ(pixelsOf(f.screen, 6).size(), 50u);
}

// Coordinates far beyond the page still lie on their own side of it: a line or
// box aimed a long way right or down runs to that edge, not back to the left.
TEST(ScreenGraphics, FarOffCoordinatesKeepTheirSide) {
  ScreenFixture f;
  f.screen.line(10, 10, 1e7f, 10, 1);
  // Columns 10 to 639 make 630 pixels. A coordinate that overflowed to a negative number would
  // send the line left and give 11.
  EXPECT_EQ(pixelsOf(f.screen, 1).size(), 630u);
  EXPECT_EQ(f.screen.point(639, 10), 1);
  f.screen.line(10, 100, 20, 1e7f, 2, LineShape::FilledBox);
  EXPECT_EQ(pixelsOf(f.screen, 2).size(), 11u * 250u);
  f.screen.line(600, 5, -1e7f, 5, 3);
  EXPECT_EQ(pixelsOf(f.screen, 3).size(), 601u);
}

// rx and ry are the expected reach from the centre. Up to aspect 1 the radius is horizontal and ry
// is radius * aspect (60 * 0.25 = 15); above 1 it is vertical and rx is radius / aspect (30 / 4 =
// 7.5, drawn as 8).
struct CircleCase {
  float radius, aspect;
  int rx, ry;
};

TEST(ScreenGraphics, CircleRadiiFollowTheAspect) {
  const std::vector<CircleCase> cases = {
      {0, 1, 0, 0},        {1, 1, 1, 1},    {5, 1, 5, 5},   {40, 1, 40, 40}, {100, kDefaultAspect, 100, 73},
      {60, 0.25f, 60, 15}, {50, 2, 25, 50}, {30, 4, 8, 30}, {10, 0, 10, 0},
  };
  for (const auto& c : cases) {
    ScreenFixture f;
    f.screen.circleAspect(320, 175, c.radius, 14, c.aspect);
    const Points pts = pixelsOf(f.screen, 14);
    const Extent e = extentOf(pts);
    EXPECT_EQ(e.left, 320 - c.rx) << c.radius << " " << c.aspect;
    EXPECT_EQ(e.right, 320 + c.rx) << c.radius << " " << c.aspect;
    EXPECT_EQ(e.top, 175 - c.ry) << c.radius << " " << c.aspect;
    EXPECT_EQ(e.bottom, 175 + c.ry) << c.radius << " " << c.aspect;
    EXPECT_TRUE(eightConnected(pts)) << c.radius << " " << c.aspect;
  }
}

TEST(ScreenGraphics, CircleWithoutAspectUsesTheScreenDefault) {
  ScreenFixture a, b;
  a.screen.circle(200, 100, 50, 9);
  b.screen.circleAspect(200, 100, 50, 9, kDefaultAspect);
  EXPECT_EQ(a.screen.page(0), b.screen.page(0));
  // Equal pages only show that both calls agree; this pins the default itself, with radius 50
  // reaching 37 rows up.
  EXPECT_EQ(extentOf(pixelsOf(a.screen, 9)).top, 100 - 37);
}

// A closed outline keeps a flood fill from inside to inside: nothing outside
// the outline's bounding box changes.
TEST(ScreenGraphics, OutlinesAreClosedForPaint) {
  for (const auto& c : std::vector<CircleCase>{{3, 1, 3, 3},
                                               {20, 1, 20, 20},
                                               {100, kDefaultAspect, 100, 73},
                                               {150, 0.25f, 150, 38},
                                               {80, 3, 27, 80},
                                               {170, 1, 170, 170}}) {
    ScreenFixture f;
    f.screen.circleAspect(320, 175, c.radius, 14, c.aspect);
    // The fill starts at the centre and stops at colour 14. Through a gap in the outline it would
    // spread over the page and reach or pass the limits checked below.
    f.screen.paint(320, 175, 4, 14);
    const Extent inside = extentOf(pixelsOf(f.screen, 4));
    EXPECT_GT(inside.left, 320 - c.rx) << c.radius;
    EXPECT_LT(inside.right, 320 + c.rx) << c.radius;
    EXPECT_GT(inside.top, 175 - c.ry) << c.radius;
    EXPECT_LT(inside.bottom, 175 + c.ry) << c.radius;
  }
}

TEST(ScreenGraphics, ArcsRunCounterClockwiseOnScreen) {
  {  // the left half, pi/2 to 3 pi/2, top and bottom included
    ScreenFixture f;
    // Angles are in radians from the right, so pi/2 is the top (100, 70), pi the left (70, 100)
    // and 3 pi/2 the bottom (100, 130). Aspect 1 keeps the reach at 30 both ways.
    f.screen.circle(100, 100, 30, 10, kPi / 2, 3 * kPi / 2, 1);
    const Points pts = pixelsOf(f.screen, 10);
    for (auto [x, y] : pts) EXPECT_LE(x, 100);
    EXPECT_TRUE(pts.count({100, 70}) && pts.count({100, 130}) && pts.count({70, 100}));
    EXPECT_TRUE(eightConnected(pts));
  }
  {  // end before start wraps through 0: the right half
    ScreenFixture f;
    f.screen.circle(100, 100, 30, 10, 3 * kPi / 2, kPi / 2, 1);
    const Points pts = pixelsOf(f.screen, 10);
    for (auto [x, y] : pts) EXPECT_GE(x, 100);
    EXPECT_TRUE(pts.count({130, 100}));
    EXPECT_TRUE(eightConnected(pts));
  }
  {  // 0 to pi/2 is the upper right quarter (y grows downwards)
    ScreenFixture f;
    f.screen.circle(100, 100, 30, 10, 0, kPi / 2);
    for (auto [x, y] : pixelsOf(f.screen, 10)) {
      EXPECT_GE(x, 100);
      EXPECT_LE(y, 100);
    }
  }
}

// A pie slice made of an arc and two radii is closed too.
TEST(ScreenGraphics, ArcAndRadiiCloseAShape) {
  ScreenFixture f;
  const float cx = 300, cy = 170, r = 90, a0 = 0.3f, a1 = 2.2f;
  f.screen.circle(cx, cy, r, 14, a0, a1, 1);
  // The end of the radius must meet the end of the arc, so the sine is subtracted because y grows
  // downwards. It also relies on the arc being drawn with aspect 1; a flatter arc would end
  // elsewhere and leave a gap.
  f.screen.line(cx, cy, cx + r * std::cos(a0), cy - r * std::sin(a0), 14);
  f.screen.line(cx, cy, cx + r * std::cos(a1), cy - r * std::sin(a1), 14);
  f.screen.paint(cx, cy - 40, 2, 14);
  EXPECT_EQ(f.screen.point(cx, cy - 40), 2);
  EXPECT_EQ(f.screen.point(cx, cy + 20), 0);  // below the centre: outside the slice
  // The slice comes to its point at the centre, so the fill must end above row 170; a leak would
  // run below it.
  const Extent e = extentOf(pixelsOf(f.screen, 2));
  EXPECT_GT(e.bottom, 100);
  EXPECT_LT(e.bottom, cy);
}

TEST(ScreenGraphics, PaintStopsAtTheBorderColour) {
  ScreenFixture f;
  f.screen.line(10, 10, 50, 40, 14, LineShape::Box);
  f.screen.line(20, 20, 30, 30, 4, LineShape::Box);  // another colour inside is painted over
  f.screen.paint(15, 15, 2, 14);
  EXPECT_EQ(f.screen.point(25, 25), 2);
  EXPECT_EQ(f.screen.point(20, 20), 2);
  EXPECT_EQ(f.screen.point(10, 10), 14);
  EXPECT_EQ(f.screen.point(51, 20), 0);
  // The inside of the box is columns 11 to 49 and rows 11 to 39, the small box included.
  EXPECT_EQ(pixelsOf(f.screen, 2).size(), 39u * 29u);
}

TEST(ScreenGraphics, PaintWithoutBorderStopsAtItsOwnColour) {
  ScreenFixture f;
  f.screen.line(10, 10, 50, 40, 4, LineShape::Box);
  f.screen.paint(30, 30, 4);
  // With no border given, the fill colour is the border. The outline already has that colour, so
  // it counts too: 41 * 31 pixels.
  EXPECT_EQ(pixelsOf(f.screen, 4).size(), 41u * 31u);
  EXPECT_EQ(f.screen.point(9, 9), 0);
}

TEST(ScreenGraphics, PaintStartingOnTheBorderOrOffThePageDoesNothing) {
  ScreenFixture f;
  f.screen.line(10, 10, 50, 40, 14, LineShape::Box);
  const Page before = f.screen.page(0);
  f.screen.paint(10, 20, 2, 14);
  f.screen.paint(-5, 20, 2, 14);
  f.screen.paint(100, 400, 2, 14);
  EXPECT_EQ(f.screen.page(0), before);
}

TEST(ScreenGraphics, PaintFillsTheWholePage) {
  ScreenFixture f;
  f.screen.pset(5, 5, 3);
  f.screen.paint(320, 175, 9, 14);
  // The pixel of colour 3 is not the border colour, so it is painted over and the count is the
  // full page.
  EXPECT_EQ(pixelsOf(f.screen, 9).size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
}

TEST(ScreenGraphics, BlocksComeBackWithEveryAction) {
  // The results work on the four colour bits: PRESET inverts the picture (15 - 6 = 9), AND gives
  // 0010 = 2, OR gives 1110 = 14 and XOR gives 1100 = 12.
  struct Case {
    PutAction action;
    int result;
  };
  // Screen colour 10 (1010) under picture colour 6 (0110).
  for (const auto& c : {Case{PutAction::Pset, 6}, Case{PutAction::Preset, 9}, Case{PutAction::And, 2},
                        Case{PutAction::Or, 14}, Case{PutAction::Xor, 12}}) {
    ScreenFixture f;
    f.screen.line(0, 0, 4, 4, 6, LineShape::FilledBox);
    f.screen.pset(0, 0, 0);  // one dark pixel in the picture
    const Picture pic = f.screen.getBlock(0, 0, 4, 4);
    f.screen.line(100, 100, 104, 104, 10, LineShape::FilledBox);
    f.screen.putBlock(100, 100, pic, c.action);
    EXPECT_EQ(f.screen.point(102, 103), c.result) << static_cast<int>(c.action);
    const int dark = f.screen.point(100, 100);
    const int darkWanted = c.action == PutAction::Pset     ? 0
                           : c.action == PutAction::Preset ? 15
                           : c.action == PutAction::And    ? 0
                                                           : 10;  // OR and XOR leave dark pixels transparent
    EXPECT_EQ(dark, darkWanted) << static_cast<int>(c.action);
    // The picture is 5 wide and covers columns 100 to 104, so column 105 must stay untouched.
    EXPECT_EQ(f.screen.point(105, 102), 0);
  }
}

TEST(ScreenGraphics, BlocksClipAtThePageEdges) {
  ScreenFixture f;
  f.screen.line(0, 0, 12, 12, 5, LineShape::FilledBox);
  const Picture pic = f.screen.getBlock(12, 12, 0, 0);  // inclusive corners in either order
  EXPECT_EQ(pic.width, 13);
  EXPECT_EQ(pic.height, 13);
  EXPECT_EQ(pic.at(12, 12), 5);
  // A block reaching past the edge is cut to the part on the page, columns 630 to 639 and rows 340
  // to 349, and its size shrinks with it.
  const Picture edge = f.screen.getBlock(630, 340, 700, 400);
  EXPECT_EQ(edge.width, 10);
  EXPECT_EQ(edge.height, 10);

  ScreenFixture g;
  // At -6 the picture's columns and rows 6 to 12 land on 0 to 6, which is 7 by 7. At 634, 344 its
  // first 6 columns and rows fit, which is 6 by 6. At -100 none of it is on the page.
  g.screen.putBlock(-6, -6, pic, PutAction::Pset);
  g.screen.putBlock(634, 344, pic, PutAction::Pset);
  g.screen.putBlock(-100, 100, pic, PutAction::Pset);
  EXPECT_EQ(pixelsOf(g.screen, 5).size(), 7u * 7u + 6u * 6u);
  EXPECT_EQ(g.screen.point(6, 6), 5);
  EXPECT_EQ(g.screen.point(7, 7), 0);
  EXPECT_EQ(g.screen.point(639, 349), 5);
}

TEST(ScreenGraphics, DrawingGoesToTheActivePageAndCountsChanges) {
  ScreenFixture f;
  // The first argument is the page drawn on, the second the page shown.
  f.screen.setPages(1, 0);
  f.screen.line(10, 10, 20, 20, 7, LineShape::Box);
  EXPECT_EQ(f.screen.page(0)[10 * kScreenWidth + 10], 0);
  EXPECT_EQ(f.screen.page(1)[10 * kScreenWidth + 10], 7);
  const auto g = f.screen.drawGeneration();
  f.screen.line(10, 10, 20, 20, 7, LineShape::Box);  // the same box again changes nothing
  f.screen.printText("", false);
  EXPECT_EQ(f.screen.drawGeneration(), g);
  f.screen.pset(15, 15, 1);
  EXPECT_GT(f.screen.drawGeneration(), g);

  const auto beforeSwitch = f.screen.drawGeneration();
  // A page number of -1 leaves that page as it is, so drawing stays on page 1.
  f.screen.setPages(-1, 1);  // showing the other page is a change for the host
  EXPECT_EQ(f.screen.activePage(), 1);
  EXPECT_EQ(f.screen.visiblePageNumber(), 1);
  EXPECT_GT(f.screen.drawGeneration(), beforeSwitch);

  f.screen.copyPage(1, 0);
  EXPECT_EQ(f.screen.page(0), f.screen.page(1));
  f.screen.setPages(0);
  // Both pages hold the pixel at 15, 15 after the copy, so the two checks show that clearing
  // touches the active page alone.
  f.screen.clearScreen();
  EXPECT_EQ(f.screen.page(0)[15 * kScreenWidth + 15], 0);
  EXPECT_EQ(f.screen.page(1)[15 * kScreenWidth + 15], 1);
}

TEST(ScreenGraphics, GraphicsModeStartsClean) {
  ScreenFixture f;
  f.screen.setPages(1, 1);
  f.screen.setColor(3, 2);
  f.screen.pset(1, 1, 5);
  f.screen.locate(9, 9);
  f.screen.setGraphicsMode();
  EXPECT_EQ(f.screen.activePage(), 0);
  EXPECT_EQ(f.screen.visiblePageNumber(), 0);
  EXPECT_EQ(f.screen.foreground(), 15);
  EXPECT_EQ(f.screen.cursorRow(), 1);
  EXPECT_EQ(f.screen.cursorColumn(), 1);
  // The pixel was drawn on page 1, so this shows that entering graphics mode clears the second
  // page as well as the first.
  EXPECT_EQ(f.screen.page(1)[kScreenWidth + 1], 0);
  EXPECT_TRUE(f.screen.inGraphicsMode());
  f.screen.setTextMode();
  EXPECT_EQ(f.host.textModeCalls, 1);
  EXPECT_FALSE(f.screen.inGraphicsMode());
}

}  // namespace
}  // namespace vastaron
