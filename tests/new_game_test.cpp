// A new galaxy: ranges and distance rules over many seeds, the starting fleets,
// and the order of the random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rules/new_game.h"
#include "rules/ship_names.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

float distance(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

bool whole(float v) { return v == std::floor(v); }

struct NewGame : TestGame {
  explicit NewGame(std::uint64_t seed) {
    screen.randomize(seed);
    startNewGame(game);
  }
};

TEST(NewGameGalaxy, RangesAndDistancesHoldOverManySeeds) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NewGame t(seed);
    const GameState& s = t.state;
    const Player& p1 = s.player[1];
    const Player& p2 = s.player[2];
    ASSERT_TRUE(whole(p1.portX) && whole(p1.portY) && whole(p2.portX) && whole(p2.portY));
    ASSERT_TRUE(p1.portX >= -44 && p1.portX <= -10);
    ASSERT_TRUE(p2.portX >= 10 && p2.portX <= 44);
    for (const Player* p : {&p1, &p2}) {
      ASSERT_TRUE(p->portY >= -30 && p->portY <= 30);
      ASSERT_EQ(p->credits, 36000);
      ASSERT_EQ(p->portArmor, 20);
    }
    // Home planets lie 20 columns from their StarPort, towards the middle.
    ASSERT_EQ(s.planet[1].x, p1.portX + 20);
    ASSERT_EQ(s.planet[1].y, p1.portY);
    ASSERT_EQ(s.planet[2].x, p2.portX - 20);
    ASSERT_EQ(s.planet[2].y, p2.portY);
    for (int w = 1; w <= kPlanets; ++w) {
      const Planet& pl = s.planet[w];
      ASSERT_EQ(pl.mines, 0);
      ASSERT_EQ(pl.minerals, 0);
      ASSERT_EQ(pl.robots, 0);
      if (w < 3) continue;
      ASSERT_TRUE(whole(pl.x) && whole(pl.y));
      ASSERT_TRUE(pl.x >= -45 && pl.x <= 45 && pl.y >= -45 && pl.y <= 45);
      ASSERT_GE(distance(pl.x, pl.y, p1.portX, p1.portY), 12) << "planet " << w;
      ASSERT_GE(distance(pl.x, pl.y, p2.portX, p2.portY), 12) << "planet " << w;
    }
    for (int b = 1; b <= kBlackHoles; ++b) {
      const BlackHole& h = s.blackHole[b];
      ASSERT_TRUE(whole(h.x) && whole(h.y));
      ASSERT_TRUE(h.x >= -50 && h.x <= 50 && h.y >= -50 && h.y <= 50);
      ASSERT_GT(distance(h.x, h.y, p1.portX, p1.portY), 5);
      ASSERT_GT(distance(h.x, h.y, p2.portX, p2.portY), 5);
      for (int w = 1; w <= kPlanets; ++w)
        ASSERT_GT(distance(h.x, h.y, s.planet[w].x, s.planet[w].y), 5) << "black hole " << b;
      ASSERT_GE(distance(h.x, h.y, 0, 0), 10);
    }
    for (int p = 1; p <= kPlayers; ++p)
      for (int slot = 1; slot <= 4; ++slot) {
        const Ship& sh = s.ship[p][slot];
        ASSERT_TRUE(whole(sh.x) && whole(sh.y));
        ASSERT_LE(std::fabs(sh.x - s.player[p].portX), 5);
        ASSERT_LE(std::fabs(sh.y - s.player[p].portY), 5);
      }
  }
}

TEST(NewGameFleet, StartingShipsAndEmptySlots) {
  struct Slot {
    float podCount;
    const char* pod1;
    const char* pod2;
    float armor;
  };
  const Slot table[] = {{2, "C", "M", 8}, {2, "C", "L", 8}, {2, "C", "C", 8}, {1, "C", "", 6}};
  NewGame t(42);
  for (int p = 1; p <= kPlayers; ++p) {
    for (int slot = 1; slot <= 4; ++slot) {
      SCOPED_TRACE("player " + std::to_string(p) + " slot " + std::to_string(slot));
      const Ship& sh = t.state.ship[p][slot];
      const Slot& want = table[slot - 1];
      EXPECT_EQ(sh.active, 1);
      EXPECT_EQ(sh.podCount, want.podCount);
      EXPECT_EQ(sh.pod[1], want.pod1);
      EXPECT_EQ(sh.pod[2], want.pod2);
      EXPECT_EQ(sh.pod[3], "");
      EXPECT_EQ(sh.pod[4], "");
      EXPECT_EQ(sh.armor, want.armor);
      EXPECT_EQ(sh.name.substr(0, 5), "S.S. ");
      EXPECT_GT(sh.name.size(), 5u);
      EXPECT_EQ(sh.retros, "");
      EXPECT_EQ(sh.typeName, "");
      EXPECT_EQ(sh.control, 0);
      EXPECT_EQ(sh.cargo, 0);
      EXPECT_EQ(sh.cargoValue, 0);
    }
    for (int slot = 5; slot <= kMaxShips; ++slot) {
      const Ship& sh = t.state.ship[p][slot];
      EXPECT_EQ(sh.active, 0);
      EXPECT_EQ(sh.name, "");
      EXPECT_EQ(sh.podCount, 0);
    }
  }
  EXPECT_EQ(t.state.warperX, 0);
  EXPECT_EQ(t.state.warperY, 0);
}

// Replays the stream on a second screen seeded alike, drawing in the order the
// rules give: per player port x, port y, then per ship x, y and its name; then
// the planets; then the black holes. The name draw is taken from the names'
// own routine, so however many draws it uses, only the order is tested. The
// boundaries are counted, so the seeds are known to exercise them: a planet at
// exactly 12 from a StarPort is kept, a black hole at exactly 5 from a port or
// planet is drawn again, one at exactly 10 from the centre is kept.
TEST(NewGameDraws, OrderOfDrawsAndTheBoundaries) {
  int planetAt12 = 0, holeAt5 = 0, holeAt10 = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    NewGame t(seed);
    TestGame r;
    r.screen.randomize(seed);
    Screen& s = r.screen;
    float portX[3], portY[3];
    for (int p = 1; p <= 2; ++p) {
      portX[p] = static_cast<float>(s.rndInt(35) + 10) * (p == 1 ? -1 : 1);
      portY[p] = static_cast<float>(s.rndInt(61) - 30);
      ASSERT_EQ(t.state.player[p].portX, portX[p]) << seed;
      ASSERT_EQ(t.state.player[p].portY, portY[p]) << seed;
      for (int slot = 1; slot <= 4; ++slot) {
        const float x = static_cast<float>(s.rndInt(11) - 5) + portX[p];
        const float y = static_cast<float>(s.rndInt(11) - 5) + portY[p];
        const std::string name = randomShipName(r.game);
        ASSERT_EQ(t.state.ship[p][slot].x, x) << seed;
        ASSERT_EQ(t.state.ship[p][slot].y, y) << seed;
        ASSERT_EQ(t.state.ship[p][slot].name, name) << seed;
      }
    }
    float px[11], py[11];
    px[1] = portX[1] + 20, py[1] = portY[1];
    px[2] = portX[2] - 20, py[2] = portY[2];
    for (int w = 3; w <= 10; ++w) {
      for (;;) {
        px[w] = static_cast<float>(s.rndInt(91) - 45);
        py[w] = static_cast<float>(s.rndInt(91) - 45);
        const float d1 = distance(px[w], py[w], portX[1], portY[1]);
        const float d2 = distance(px[w], py[w], portX[2], portY[2]);
        if (d1 >= 12 && d2 >= 12) {
          planetAt12 += (d1 == 12) + (d2 == 12);
          break;
        }
      }
      ASSERT_EQ(t.state.planet[w].x, px[w]) << seed;
      ASSERT_EQ(t.state.planet[w].y, py[w]) << seed;
    }
    for (int b = 1; b <= 5; ++b) {
      float x = 0, y = 0;
      for (;;) {
        x = static_cast<float>(s.rndInt(101) - 50);
        y = static_cast<float>(s.rndInt(101) - 50);
        bool fits = distance(x, y, 0, 0) >= 10;
        for (int p = 1; p <= 2; ++p) {
          const float d = distance(x, y, portX[p], portY[p]);
          fits = fits && d > 5;
          holeAt5 += d == 5;
        }
        for (int w = 1; w <= 10; ++w) {
          const float d = distance(x, y, px[w], py[w]);
          fits = fits && d > 5;
          holeAt5 += d == 5;
        }
        if (fits) {
          holeAt10 += distance(x, y, 0, 0) == 10;
          break;
        }
      }
      ASSERT_EQ(t.state.blackHole[b].x, x) << seed;
      ASSERT_EQ(t.state.blackHole[b].y, y) << seed;
    }
    ASSERT_EQ(t.screen.random().draws(), s.random().draws()) << seed;
  }
  EXPECT_GT(planetAt12, 0);
  EXPECT_GT(holeAt5, 0);
  EXPECT_GT(holeAt10, 0);
}

}  // namespace
}  // namespace vastaron
