#include <gtest/gtest.h>

#include "play/overview.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

// A small galaxy well inside the screen and below the legend rows.
struct OverviewFixture : TestGame {
  OverviewFixture() {
    state.player[1] = {-30, 20, 36000, 20};
    state.player[2] = {30, -10, 36000, 20};
    for (int w = 1; w <= kPlanets; ++w) state.planet[w] = {-60.0f + 12 * w, 50, 0, 0, 0};
    for (int b = 1; b <= kBlackHoles; ++b) state.blackHole[b] = {-40.0f + 15 * b, 80};
    for (int s = 1; s <= 3; ++s) {
      state.ship[1][s].active = 1;
      state.ship[1][s].x = -20.0f + s;
      state.ship[1][s].y = 10;
      state.ship[2][s].active = 1;
      state.ship[2][s].x = 20.0f + s;
      state.ship[2][s].y = 10;
    }
    state.currentPlayer = 2;
    state.currentShip = 2;
  }
  // The colour at map position (x, y).
  int at(float x, float y) const {
    return screen.page(0)[static_cast<std::size_t>((y + 175) * kScreenWidth + (x + 320))];
  }
  void show() {
    keys(" ");
    ASSERT_TRUE(run([&] { showGalaxyOverview(game); }));
    ASSERT_TRUE(host.keys.empty());  // it waited for the key
  }
};

TEST(Overview, LegendRowsAndTheKeyPrompt) {
  OverviewFixture f;
  f.show();
  EXPECT_EQ(f.text(1), "Cyan(light blue)=Current ship    Blue=stars");
  EXPECT_EQ(f.text(2), "Red=player 1                     Dark grey=Black-Holes");
  EXPECT_EQ(f.text(3), "Green=player 2                   Large white dot=Galactic SpacePort");
  EXPECT_EQ(f.text(4), "Large color dots=Starports");
  EXPECT_EQ(f.text(23), "Press any key to continue...");
  EXPECT_EQ(f.text(24), "");
}

TEST(Overview, ClearsThePageAndDrawsEachKindOfObject) {
  OverviewFixture f;
  f.screen.line(0, 0, 639, 349, 5, LineShape::FilledBox);
  f.show();
  for (std::uint8_t c : f.screen.page(0)) ASSERT_NE(c, 5);
  // Planet: a light-blue ring with a light-grey centre.
  EXPECT_EQ(f.at(-48, 50), 7);
  EXPECT_EQ(f.at(-49, 50), 9);
  EXPECT_EQ(f.at(-47, 50), 9);
  // Space Port: a light-grey ring with a white centre.
  EXPECT_EQ(f.at(0, 0), 15);
  EXPECT_EQ(f.at(1, 0), 7);
  EXPECT_EQ(f.at(-1, 0), 7);
  // StarPorts in their owner's colour with a light-grey centre.
  EXPECT_EQ(f.at(-30, 20), 7);
  EXPECT_EQ(f.at(-31, 20), 12);
  EXPECT_EQ(f.at(30, -10), 7);
  EXPECT_EQ(f.at(29, -10), 2);
  // Black holes.
  EXPECT_EQ(f.at(-25, 80), 8);
  EXPECT_EQ(f.at(35, 80), 8);
}

TEST(Overview, CurrentShipIsLightCyanOnlyWhileItsTurnIsActive) {
  for (bool active : {false, true}) {
    OverviewFixture f;
    f.state.shipTurnActive = active;
    f.show();
    EXPECT_EQ(f.at(-19, 10), 12);
    EXPECT_EQ(f.at(-18, 10), 12);  // same slot number, other player
    EXPECT_EQ(f.at(21, 10), 2);
    EXPECT_EQ(f.at(22, 10), active ? 11 : 2);
    EXPECT_EQ(f.at(23, 10), 2);
  }
}

TEST(Overview, DestroyedShipsAndStarPortsAreMissingAndEverySlotIsVisited) {
  OverviewFixture f;
  f.state.ship[1][2].active = 0;
  f.state.ship[2][30].active = 1;
  f.state.ship[2][30].x = 50;
  f.state.ship[2][30].y = 30;
  f.state.player[2].portArmor = 0;
  f.show();
  EXPECT_EQ(f.at(-18, 10), 0);
  EXPECT_EQ(f.at(50, 30), 2);
  EXPECT_EQ(f.at(30, -10), 0);
  EXPECT_EQ(f.at(29, -10), 0);
  EXPECT_EQ(f.at(-30, 20), 7);  // the other StarPort stands
}

TEST(Overview, LaterDotsCoverEarlierOnes) {
  OverviewFixture f;
  // Ship on a planet's centre, on its own StarPort, on the Space Port, and a
  // black hole on a ship.
  f.state.ship[1][1].x = -48;
  f.state.ship[1][1].y = 50;
  f.state.ship[1][2].x = -30;
  f.state.ship[1][2].y = 20;
  f.state.ship[1][3].x = 0;
  f.state.ship[1][3].y = 0;
  f.state.ship[2][1].x = -25;
  f.state.ship[2][1].y = 80;
  f.show();
  EXPECT_EQ(f.at(-48, 50), 12);
  EXPECT_EQ(f.at(-30, 20), 7);
  EXPECT_EQ(f.at(0, 0), 15);
  EXPECT_EQ(f.at(-25, 80), 8);
}

TEST(Overview, TheLegendHidesDotsUnderItsText) {
  OverviewFixture f;
  f.state.ship[2][3].x = -310;  // pixel (10, 20): under row 2's text
  f.state.ship[2][3].y = -155;
  f.state.ship[2][1].x = 150;  // pixel (470, 20): right of row 2's 54 columns
  f.state.ship[2][1].y = -155;
  f.show();
  int covered = f.at(-310, -155);
  EXPECT_TRUE(covered == 0 || covered == 15) << covered;
  EXPECT_EQ(f.at(150, -155), 2);
}

}  // namespace
}  // namespace vastaron
