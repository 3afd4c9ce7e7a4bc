#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "play/map_view.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

Picture solid(int w, int h, int colour) {
  Picture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<std::size_t>(w * h), static_cast<std::uint8_t>(colour));
  return p;
}

// Pictures whose colours tell the objects apart: planets 9, StarPorts 4 and 6,
// ship icons of player 1 in colour 8 + k and of player 2 in colour k + 1.
void givePictures(Game& g) {
  g.pictures.worldPicture = solid(13, 13, 9);
  g.pictures.portPicture[1] = solid(13, 13, 4);
  g.pictures.portPicture[2] = solid(13, 13, 6);
  for (int k = 0; k <= 4; ++k) {
    g.pictures.shipIcon[1][k] = solid(13, 3, 8 + k);
    g.pictures.shipIcon[2][k] = solid(13, 3, k + 1);
  }
}

// An empty galaxy seen from (0, 0) far from every object but the Space Port.
struct MapFixture : TestGame {
  MapFixture() {
    givePictures(game);
    state.currentPlayer = 1;
    state.viewX = 500;
    state.viewY = 500;
    for (int p = 1; p <= 2; ++p) state.player[p].portX = -900;
    for (int w = 1; w <= kPlanets; ++w) state.planet[w].x = -900;
    for (int b = 1; b <= kBlackHoles; ++b) state.blackHole[b].x = -900;
    state.warperX = -900;
  }
  int pixel(int x, int y) const { return screen.page(0)[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  // The page drawn with the random stream at a fixed point, so two drawings
  // differ only by what the state puts on the map.
  Page drawn(std::uint64_t seed = 7) {
    screen.randomize(seed);
    drawMapView(game);
    return screen.page(0);
  }
};

bool sameIn(const Page& a, const Page& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (a[static_cast<std::size_t>(y * kScreenWidth + x)] != b[static_cast<std::size_t>(y * kScreenWidth + x)])
        return false;
  return true;
}

TEST(MapView, InViewIncludesBothBoundsOnEachAxis) {
  GameState s;
  s.viewX = 10;
  s.viewY = -4;
  struct Case {
    float dx, dy;
    bool in;
  } cases[] = {{0, 0, true},    {12, 12, true}, {-12, -12, true}, {12, -12, true}, {13, 0, false},
               {-13, 0, false}, {0, 13, false}, {0, -13, false},  {12, 13, false}, {-13, 12, false}};
  for (const Case& c : cases) EXPECT_EQ(inView(s, s.viewX + c.dx, s.viewY + c.dy), c.in) << c.dx << "," << c.dy;
}

TEST(MapView, DustIsSixtyDotsDrawnXThenYThenColourInTheMapSquare) {
  MapFixture f;
  f.screen.randomize(3);
  Random predicted = f.screen.random();
  drawMapView(f.game);
  std::set<std::pair<int, int>> dots;
  Page expected{};
  for (int i = 0; i < 60; ++i) {
    int x = static_cast<int>(predicted.next() * 350);
    int y = static_cast<int>(predicted.next() * 350);
    int colour = static_cast<int>(predicted.next() * 2) + 7;
    expected[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(colour);
    dots.insert({x, y});
  }
  // Nothing but dust in the map square, away from the Space Port at 500 cells.
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 350; ++x)
      ASSERT_EQ(f.pixel(x, y), expected[static_cast<std::size_t>(y * kScreenWidth + x)]) << x << "," << y;
  EXPECT_GT(dots.size(), 50u);
}

TEST(MapView, ClearsTheWholeScreenAndFramesThePanelInThePlayerColour) {
  for (int player : {1, 2}) {
    MapFixture f;
    f.state.currentPlayer = player;
    f.screen.line(0, 0, 639, 349, 5, LineShape::FilledBox);
    drawMapView(f.game);
    int frame = player == 1 ? 12 : 2;
    EXPECT_EQ(f.pixel(350, 0), frame);
    EXPECT_EQ(f.pixel(639, 349), frame);
    EXPECT_EQ(f.pixel(350, 200), frame);
    EXPECT_EQ(f.pixel(500, 0), frame);
    EXPECT_EQ(f.pixel(500, 200), 0);  // inside the panel, cleared
    for (std::uint8_t c : f.screen.page(0)) ASSERT_NE(c, 5);
  }
}

TEST(MapView, CornerCellsTwelveAwayAreDrawnAndThirteenAwayAreNot) {
  MapFixture f;
  Page empty = f.drawn();
  struct Case {
    float dx, dy;
    int cx, cy;  // the cell centre when drawn
  } corners[] = {{-12, -12, 7, 7}, {12, 12, 343, 343}, {12, -12, 343, 7}, {-12, 12, 7, 343}};
  for (const Case& c : corners) {
    f.state.planet[3].x = f.state.viewX + c.dx;
    f.state.planet[3].y = f.state.viewY + c.dy;
    f.drawn();
    // The planet replaces the 13 x 13 block around the centre, dust included.
    EXPECT_EQ(f.pixel(c.cx - 6, c.cy - 6), 9);
    EXPECT_EQ(f.pixel(c.cx + 6, c.cy + 6), 9);
  }
  for (auto [dx, dy] : {std::pair{13, 0}, {-13, 0}, {0, 13}, {0, -13}, {13, 13}}) {
    f.state.planet[3].x = f.state.viewX + dx;
    f.state.planet[3].y = f.state.viewY + dy;
    EXPECT_EQ(f.drawn(), empty) << dx << "," << dy;
  }
}

TEST(MapView, DestroyedStarPortIsMissingAndAStandingOneIsOredIn) {
  MapFixture f;
  Page empty = f.drawn();
  f.state.player[2].portX = f.state.viewX + 1;
  f.state.player[2].portY = f.state.viewY;
  for (float armor : {0.0f, -3.0f}) {
    f.state.player[2].portArmor = armor;
    EXPECT_EQ(f.drawn(), empty) << armor;
  }
  f.state.player[2].portArmor = 1;
  f.state.planet[4].x = f.state.viewX + 1;
  f.state.planet[4].y = f.state.viewY;
  f.drawn();
  // Planet 9 OR StarPort 6 = 15 over the whole block: the port lies over the planet.
  EXPECT_EQ(f.pixel(189 - 6, 175 - 6), 15);
  EXPECT_EQ(f.pixel(189 + 6, 175 + 6), 15);
}

TEST(MapView, SpacePortIsAlwaysDrawnWithItsYellowCross) {
  MapFixture f;
  f.state.viewX = 2;  // the Space Port two cells left of the centre: (147, 175)
  f.state.viewY = 0;
  f.state.player[1].portArmor = 0;
  f.state.player[2].portArmor = 0;
  f.drawn();
  for (auto [x, y] : {std::pair{147, 170}, {147, 180}, {142, 175}, {152, 175}, {147, 175}})
    EXPECT_EQ(f.pixel(x, y), 14) << x << "," << y;
  // Player 1's picture OR-ed, then player 2's AND-ed: 4 AND 6 = 4 off the cross.
  EXPECT_EQ(f.pixel(141, 169), 4);
  EXPECT_EQ(f.pixel(153, 181), 4);
}

TEST(MapView, WarperIsAWhiteDiscWithAGreyRimOnAGreyCross) {
  MapFixture f;
  f.state.warperX = f.state.viewX - 1;  // centre (161, 175)
  f.state.warperY = f.state.viewY;
  f.drawn();
  EXPECT_EQ(f.pixel(161, 175), 15);
  EXPECT_EQ(f.pixel(162, 176), 15);
  EXPECT_EQ(f.pixel(164, 175), 7);  // rim, radius 3 with aspect 1
  EXPECT_EQ(f.pixel(161, 178), 7);
  EXPECT_EQ(f.pixel(155, 169), 7);  // cross ends
  EXPECT_EQ(f.pixel(167, 181), 7);
  EXPECT_EQ(f.pixel(155, 181), 7);
}

TEST(MapView, BlackHoleSpeckleLiesOverPlanetsAndUnderShips) {
  MapFixture f;
  f.state.planet[5].x = f.state.viewX;
  f.state.planet[5].y = f.state.viewY;
  f.state.blackHole[2] = {f.state.viewX, f.state.viewY};
  f.game.pictures.shipIcon[1][2] = solid(13, 3, 15);
  Ship& ship = f.state.ship[1][1];
  ship.active = 1;
  ship.podCount = 2;
  ship.x = f.state.viewX;
  ship.y = f.state.viewY;
  f.drawn();
  int speckled = 0;
  for (int y = 169; y <= 181; ++y)
    for (int x = 169; x <= 181; ++x) {
      int c = f.pixel(x, y);
      if (y >= 174 && y <= 176) {
        EXPECT_EQ(c, 15) << x << "," << y;  // the icon row, OR-ed over anything
      } else {
        EXPECT_TRUE(c == 9 || c == 8 || c == 7) << x << "," << y << " " << c;
        speckled += c != 9;
      }
    }
  EXPECT_GT(speckled, 10);  // the ring of colour 8 and up to 20 speckle dots
}

TEST(MapView, ShipsUseTheirOwnersIconForThePodCountAndOthersDrawNothing) {
  MapFixture f;
  Page empty = f.drawn();
  Ship& ship = f.state.ship[2][30];
  ship.active = 1;
  ship.x = f.state.viewX + 3;  // centre (217, 175)
  ship.y = f.state.viewY;
  for (int k = 0; k <= 4; ++k) {
    ship.podCount = static_cast<float>(k);
    f.drawn();
    EXPECT_EQ(f.pixel(211, 174), k + 1);
    EXPECT_EQ(f.pixel(223, 176), k + 1);
  }
  for (float odd : {5.0f, -1.0f, 2.5f}) {
    ship.podCount = odd;
    EXPECT_EQ(f.drawn(), empty) << odd;
  }
  ship.podCount = 1;
  ship.active = 0;
  EXPECT_EQ(f.drawn(), empty);
}

TEST(MapView, ShipsOnOneCellAreOredTogether) {
  MapFixture f;
  // A black planet under the ships wipes the dust from their cell.
  f.game.pictures.worldPicture = solid(13, 13, 0);
  f.state.planet[6].x = f.state.viewX;
  f.state.planet[6].y = f.state.viewY;
  Ship& first = f.state.ship[1][2];
  Ship& second = f.state.ship[2][1];
  for (Ship* s : {&first, &second}) {
    s->active = 1;
    s->x = f.state.viewX;
    s->y = f.state.viewY;
  }
  first.podCount = 0;   // colour 8
  second.podCount = 2;  // colour 3
  f.drawn();
  EXPECT_EQ(f.pixel(169, 174), 8 | 3);
  EXPECT_EQ(f.pixel(181, 176), 8 | 3);
  first.active = 0;
  f.drawn();
  EXPECT_EQ(f.pixel(175, 175), 3);
}

TEST(MapView, TwoCallsGiveTheSameObjectsButDifferentDust) {
  MapFixture f;
  f.state.viewX = 0;
  f.state.viewY = 0;
  f.state.planet[1] = {3, 3, 0, 0, 0};
  Ship& ship = f.state.ship[1][1];
  ship.active = 1;
  ship.podCount = 1;
  ship.x = -4;
  f.screen.randomize(11);
  drawMapView(f.game);
  Page first = f.screen.page(0);
  drawMapView(f.game);
  Page second = f.screen.page(0);
  EXPECT_NE(first, second);
  EXPECT_TRUE(sameIn(first, second, 217 - 6, 217 - 6, 217 + 6, 217 + 6));  // the planet
  EXPECT_TRUE(sameIn(first, second, 350, 0, 639, 349));                    // panel and frame
  for (const Page* page : {&first, &second})
    for (int x = 119 - 6; x <= 119 + 6; ++x)  // the ship's icon, dust OR-ed under it
      EXPECT_EQ((*page)[static_cast<std::size_t>(175 * kScreenWidth + x)] & 9, 9) << x;
}

}  // namespace
}  // namespace vastaron
