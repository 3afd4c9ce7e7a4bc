/*
 * Plays whole landings through landOnPlanet with scripted keys and then reads the screen rows and
 * the game state. A test sets up ship and planet, fixes the random draws if the outcome hangs on
 * them, queues the keys and calls land(). The keys follow the order of the visit: mines first,
 * then the menu, then the waits after messages. Whether the turn counts as used is checked nearly
 * throughout, since refusals and cancelling must leave the player the action while loading,
 * planting, repairing and Q spend it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play/planet_landing.h"
#include "screen/text_reader.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::placeShip;
using testing::TestGame;

// Player 1's StarPort at (-30, 0); ship 1 on planet 3 at (10, 0), 40 from it,
// with two cargo pods and full armor 8.
struct LandedGame : TestGame {
  // The planets are first put in a row at y = -50, out of the way, and then planet 3 is moved
  // under the ship. placePlanet must agree with that position, as it tells the landing which
  // planet the ship is on.
  LandedGame() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    state.player[1] = {-30, 0, 36000, 20};
    state.player[2] = {30, 0, 36000, 20};
    for (int w = 1; w <= kPlanets; ++w) state.planet[w] = {static_cast<float>(100 + w), -50, 0, 0, 0};
    state.planet[3].x = 10;
    state.planet[3].y = 0;
    state.placePlanet = 3;
    placeShip(state, 1, 1, 10, 0, {"C", "C"}, 8);
  }
  Ship& ship() { return state.ship[1][1]; }
  Planet& planet() { return state.planet[3]; }
  bool land() {
    return run([&] { landOnPlanet(game); });
  }
  // Seeds the game's stream with the first seed whose draws satisfy `wanted`,
  // found by drawing from a second screen with the same generator.
  void seedSoThat(const std::function<bool(Screen&)>& wanted) {
    // The predicate has to make its draws in the same order and with the same ranges as the
    // landing will, or the seed found says nothing about the game. rndInt(n) gives 0 to n - 1, so
    // a die is rndInt(6) + 1.
    Screen probe;
    for (std::uint64_t seed = 1; seed < 20000; ++seed) {
      probe.randomize(seed);
      if (wanted(probe)) {
        // The game's stream starts afresh from the seed, so the draws the probe has used up are
        // still to come in the game.
        screen.randomize(seed);
        return;
      }
    }
    // Reached after seeds 1 to 19999 have failed; the test is then marked as failed instead of
    // running on unsuitable draws unnoticed.
    FAIL() << "no seed gives the wanted draws";
  }
  int rowOf(const std::string& s) const {  // first row (1-25) holding s, 0 if none
    const auto l = lines();
    for (int r = 0; r < kTextRows; ++r)
      if (l[r].find(s) != std::string::npos) return r + 1;
    return 0;
  }
  bool shows(const std::string& s) const { return rowOf(s) > 0; }
};

// The first "1" finds no robots and sends them down, the space answers the wait, and the second
// "1" finds that nothing has been mined yet. Neither load spends the action, so "c" leaves with
// the turn still free.
TEST(PlanetLanding, FirstLoadOnAFreshPlanetDeploysRobotsThenThereIsNothingToTake) {
  LandedGame t;
  t.seedSoThat([](Screen& s) { return s.rndInt(10) != 1; });  // no derelict found
  t.keys("1 1 c");
  EXPECT_TRUE(t.land());
  const int choice = t.rowOf("CHOICE:1");
  ASSERT_GT(choice, 0);
  // rowOf counts from 1 and lines() from 0, so using a row number as an index gives the row just
  // below the one found. Here that is the blank row under the choice.
  EXPECT_EQ(t.lines()[choice], "");
  EXPECT_EQ(t.lines()[choice + 1], "Mining robots deployed...");
  EXPECT_TRUE(t.shows("THERE'S NOTHING TO TAKE RIGHT NOW!!!"));
  EXPECT_EQ(t.rowOf("(you'll have to let the mining robots do their job first)"),
            t.rowOf("THERE'S NOTHING TO TAKE RIGHT NOW!!!") + 1);
  EXPECT_FALSE(t.shows("You found"));
  EXPECT_EQ(t.planet().robots, 1);
  EXPECT_EQ(t.ship().cargo, 0);
  EXPECT_FALSE(t.state.turnUsed);
  EXPECT_TRUE(t.host.keys.empty());
}

// With both C pods replaced the ship can hold nothing, so the 100 units aboard are cut to 0. The
// refusal must not end the choice early, because the robots are still sent down after it.
TEST(PlanetLanding, NoCargoSpaceStillDeploysTheRobots) {
  LandedGame t;
  t.seedSoThat([](Screen& s) { return s.rndInt(10) != 1; });
  t.ship().pod[1] = "L";
  t.ship().pod[2] = "M";
  t.ship().cargo = 100;
  t.keys("1  c");
  EXPECT_TRUE(t.land());
  const int refusal = t.rowOf("YOU DON'T HAVE ANY CARGO SPACE!!!");
  ASSERT_GT(refusal, 0);
  EXPECT_EQ(t.rowOf("Mining robots deployed..."), refusal + 1);
  EXPECT_EQ(t.ship().cargo, 0);
  EXPECT_EQ(t.planet().robots, 1);
  EXPECT_FALSE(t.state.turnUsed);
}

// The amount moved is the smaller of the free space and the minerals, with two C pods holding
// 3000. With 1000 aboard and 5000 on the planet, 2000 are moved and 3000 stay behind; with 1500 on
// the planet all go aboard, making 2500. The third case is the exact fit, which leaves the planet
// at 0.
TEST(PlanetLanding, LoadingFillsTheHoldsOrEmptiesThePlanet) {
  struct Case {
    float cargo, minerals, cargoAfter, mineralsAfter;
  };
  for (const Case c : {Case{1000, 5000, 3000, 3000}, Case{1000, 1500, 2500, 0}, Case{0, 3000, 3000, 0}}) {
    SCOPED_TRACE(std::to_string(c.cargo) + " aboard, " + std::to_string(c.minerals) + " on the planet");
    LandedGame t;
    // Robots must be there already, or the choice would deploy them instead of loading.
    t.planet().robots = 1;
    t.planet().minerals = c.minerals;
    t.ship().cargo = c.cargo;
    // There is no "c" after the wait: a successful load ends the visit.
    t.keys("1 ");
    EXPECT_TRUE(t.land());
    EXPECT_EQ(t.ship().cargo, c.cargoAfter);
    EXPECT_EQ(t.planet().minerals, c.mineralsAfter);
    EXPECT_TRUE(t.state.turnUsed);
    const int loaded = t.rowOf("Cargo loaded..");
    ASSERT_GT(loaded, 0);
    EXPECT_EQ(t.lines()[loaded], "Your load will return 2.05 credits per unit..");
    EXPECT_EQ(t.lines()[loaded + 1], "Press any key to continue...");
  }
}

// The price depends on distance alone. The StarPort is at (-30, 0), so planets at (10, 0) and
// (-30, 40) are both 40 away and both give 2.05, while 20 away gives 1.24 and 0 away gives 0.
TEST(PlanetLanding, CargoValueFollowsTheDistanceToTheOwnStarPortsPlace) {
  struct Case {
    float planetX, planetY;
    float portArmor;
    float value;
    const char* shown;
  };
  const Case cases[] = {
      {10, 0, 20, 2.05f, " 2.05 "},   {-10, 0, 20, 1.24f, " 1.24 "},
      {-30, 40, 20, 2.05f, " 2.05 "}, {-30, 20, 0, 1.24f, " 1.24 "},  // a destroyed StarPort still counts by its place
      {-30, 0, 20, 0, " 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.planetX) + "," + std::to_string(c.planetY));
    LandedGame t;
    t.state.player[1].portArmor = c.portArmor;
    t.planet().x = c.planetX;
    t.planet().y = c.planetY;
    t.planet().robots = 1;
    t.planet().minerals = 700;
    t.ship().cargoValue = 9.99f;  // an earlier load's value gives way
    t.keys("1 ");
    EXPECT_TRUE(t.land());
    // Compared exactly, so the stored value must itself be rounded to two decimals, not just the
    // printed one.
    EXPECT_EQ(t.ship().cargoValue, c.value);
    EXPECT_TRUE(t.shows(std::string("Your load will return") + c.shown + "credits per unit.."));
  }
}

// The 4000 aboard are more than the 3000 the pods hold. The surplus is lost, not put back on the
// planet, and the refusal leaves the action unspent.
TEST(PlanetLanding, FullHoldsAreCutToCapacityAndNothingIsLoaded) {
  LandedGame t;
  t.planet().robots = 1;
  t.planet().minerals = 5000;
  t.ship().cargo = 4000;
  t.keys("1 c");
  EXPECT_TRUE(t.land());
  EXPECT_TRUE(t.shows("YOUR HOLDS ARE ALREADY FULL!!!"));
  EXPECT_FALSE(t.shows("Cargo loaded.."));
  EXPECT_EQ(t.ship().cargo, 3000);
  EXPECT_EQ(t.planet().minerals, 5000);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(PlanetLanding, AShipDestroyedByMinesNeverSeesTheMenu) {
  LandedGame t;
  t.planet().mines = 3;
  t.ship().armor = 2;  // every mine does at least 2
  t.keys(" ");
  EXPECT_TRUE(t.land());
  EXPECT_EQ(t.text(1), "Your ship was destroyed by mines!");
  EXPECT_EQ(t.text(2), "Press any key to continue...");
  EXPECT_FALSE(t.shows("CHOICE:"));
  EXPECT_EQ(t.ship().active, 0);
  // One of the three mines went off. The rest are kept, because the explosions stop as soon as the
  // ship is lost.
  EXPECT_EQ(t.planet().mines, 2);
  EXPECT_TRUE(t.state.turnUsed);
}

// Each pass draws the damage, then the stop draw; the remaining mines wait
// for the next landing, which may be the same ship's after a cancel.
TEST(PlanetLanding, MinesDamageFirstStopByChanceAndGoOffAgainOnTheNextLanding) {
  LandedGame t;
  // The damage is the first draw plus 2, so a 3 takes armor from 100 to 95, and the 1 in the
  // second draw stops the explosions after one mine.
  t.seedSoThat([](Screen& s) { return s.rndInt(4) == 3 && s.rndInt(8) == 1; });
  t.planet().mines = 3;
  t.ship().armor = 100;
  t.keys(" c");
  EXPECT_TRUE(t.land());
  EXPECT_EQ(t.ship().armor, 95);
  EXPECT_EQ(t.planet().mines, 2);
  EXPECT_EQ(t.text(1), "Your ship was damaged by mines!");
  EXPECT_EQ(t.text(2), "Press any key to continue...");
  EXPECT_EQ(t.text(3), "Remaining mines: 2");
  EXPECT_EQ(t.text(4), "Available minerals: 0");
  EXPECT_FALSE(t.state.turnUsed);

  t.keys(" c");
  EXPECT_TRUE(t.land());
  // The second landing's draws are not fixed, so these are bounds: at least one mine goes off, and
  // it takes at least 2 from 95. Two mines can do 10 at most, so the ship surely survives.
  EXPECT_LT(t.planet().mines, 2);
  EXPECT_LE(t.ship().armor, 93);
  EXPECT_EQ(t.ship().active, 1);
}

TEST(PlanetLanding, RobotsMayFindAShipOnlyWhenASlotIsFree) {
  struct Case {
    int freeSlot;  // 0: all 30 in use
  };
  for (const Case c : {Case{0}, Case{7}}) {
    SCOPED_TRACE(c.freeSlot);
    LandedGame t;
    int pods = 0, kind = 0;
    // Repeats the landing's draws in order: 1 in 10 for a find, then the number of pods, then a
    // kind for the pod. The search stops at the first match, so pods and kind keep the values the
    // game will draw, and kind can be used below to tell which pod to expect.
    t.seedSoThat([&](Screen& s) {
      if (s.rndInt(10) != 1) return false;
      pods = s.rndInt(2);
      kind = pods == 1 ? s.rndInt(3) : -1;
      return pods == 1;
    });
    // Fills the slots from 2 up, as slot 1 holds the lander.
    for (int k = 2; k <= kMaxShips; ++k) t.state.ship[1][k] = {1, 50, 50, 0, {}, "-", "S.S. Busy", "Scout", 0, 4};
    if (c.freeSlot != 0) {
      Ship& stale = t.state.ship[1][c.freeSlot];
      // A slot counts as free when its ship is not active, yet it keeps the old ship's texts. They
      // are set here to show which of them a found ship takes over.
      stale = Ship{};
      stale.name = "S.S. Ghost";
      stale.typeName = "Freighter";
      stale.pod = {"", "X", "C", "C", "C"};
    }
    const auto before = t.state.ship[1];
    t.keys("1 c");
    EXPECT_TRUE(t.land());
    EXPECT_TRUE(t.shows("Mining robots deployed..."));
    if (c.freeSlot == 0) {
      EXPECT_FALSE(t.shows("You found"));
      for (int k = 1; k <= kMaxShips; ++k) EXPECT_EQ(t.state.ship[1][k].x, before[k].x);
      continue;
    }
    EXPECT_EQ(t.rowOf("You found a fully functional ship!"), t.rowOf("Mining robots deployed...") + 1);
    const Ship& found = t.state.ship[1][c.freeSlot];
    EXPECT_EQ(found.active, 1);
    EXPECT_EQ(found.x, 10);
    EXPECT_EQ(found.y, 0);
    EXPECT_EQ(found.podCount, 1);
    const std::string kinds[] = {"C", "M", "L"};
    EXPECT_EQ(found.pod[1], kinds[kind]);
    EXPECT_EQ(found.pod[2], "C");  // positions above the pod count untouched
    EXPECT_EQ(found.armor, 6);
    EXPECT_EQ(found.retros, "-");
    EXPECT_EQ(found.control, 0);
    EXPECT_EQ(found.name, "S.S. Ghost");  // the slot's old name
    EXPECT_EQ(found.typeName, "Freighter");
    EXPECT_EQ(t.ship().cargo, 0);  // the lander is not changed
  }
}

// The five mines do not remember who laid them. Landing the same ship again must set them off.
TEST(PlanetLanding, PlantedMinesHitTheNextShipToLandItsPlanterIncluded) {
  LandedGame t;
  Ship& s = t.ship();
  s.podCount = 4;
  s.pod = {"", "C", "C", "L", "M"};
  s.armor = 12;
  t.keys("2y ");
  EXPECT_TRUE(t.land());
  EXPECT_EQ(t.planet().mines, 5);
  EXPECT_TRUE(t.state.turnUsed);
  const int asked = t.rowOf("Plant nuclear mines? Are you sure? Y");
  ASSERT_GT(asked, 0);
  const auto l = t.lines();
  EXPECT_EQ(l[asked], "");
  EXPECT_EQ(l[asked + 1], "Mines planted...");
  EXPECT_EQ(l[asked + 2], "");
  EXPECT_EQ(l[asked + 3], "Press any key to continue...");

  // The first visit spent the action, so it is given back by hand. Five mines do at most 25
  // damage, so armor 100 keeps the ship alive and the menu reachable for the "c".
  t.state.turnUsed = false;
  s.armor = 100;
  t.keys(" c");
  EXPECT_TRUE(t.land());
  EXPECT_LT(t.planet().mines, 5);
  EXPECT_LT(s.armor, 100);
}

TEST(PlanetLanding, DecliningToPlantChangesNothing) {
  LandedGame t;
  // After "n" the menu is back without a wait, so no space comes before the "c".
  t.keys("2nc");
  EXPECT_TRUE(t.land());
  EXPECT_TRUE(t.shows("Plant nuclear mines? Are you sure? N"));
  EXPECT_EQ(t.planet().mines, 0);
  EXPECT_FALSE(t.state.turnUsed);
}

// A 1 costs a point of armor, a 2 or 4 changes nothing and a 5 or 6 adds a point. Trying spends
// the action whatever the outcome. At armor 1 a roll of 1 leaves 0, and the ship is no longer
// active.
TEST(PlanetLanding, MakeshiftRepairOutcomes) {
  struct Case {
    int roll;  // the die, 1 to 6
    float armorBefore, armorAfter, activeAfter;
  };
  const Case cases[] = {
      {1, 5, 4, 1}, {2, 5, 5, 1}, {4, 5, 5, 1},
      {5, 5, 6, 1}, {6, 7, 8, 1}, {1, 1, 0, 0},  // the repair can lose the ship
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    LandedGame t;
    t.seedSoThat([&](Screen& s) { return s.rndInt(6) + 1 == c.roll; });
    t.ship().armor = c.armorBefore;
    t.keys("3 ");
    EXPECT_TRUE(t.land());
    EXPECT_EQ(t.ship().armor, c.armorAfter);
    EXPECT_EQ(t.ship().active, c.activeAfter);
    EXPECT_TRUE(t.state.turnUsed);
    EXPECT_TRUE(t.shows("Press any key to continue..."));
  }
}

TEST(PlanetLanding, MakeshiftRepairAtFullArmorIsRefused) {
  LandedGame t;
  t.keys("3 c");
  EXPECT_TRUE(t.land());
  EXPECT_TRUE(t.shows("YOU DON'T NEED ANY REPAIRS!!!"));
  EXPECT_EQ(t.ship().armor, 8);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(PlanetLanding, MenuFromTheTopAndQSpendsTheActionWithoutTheWait) {
  LandedGame t;
  t.planet().minerals = 4500;
  t.keys("q");
  EXPECT_TRUE(t.land());
  const auto l = t.lines();
  const std::vector<std::string> menu = {"Available minerals: 4500",
                                         "",
                                         "1-LOAD CARGO (mine)",
                                         "2-PLANT MINES (next ship to arrive will be damaged)",
                                         "3-ATTEMPT MAKESHIFT REPAIRS",
                                         "Q-DONE",
                                         "C-CANCEL",
                                         "CHOICE:Q",
                                         "",
                                         ""};
  // The first ten rows are compared whole, so nothing may stand above the menu, and the two blank
  // rows at the end show that Q prints nothing after its echo.
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 10), menu);
  EXPECT_FALSE(t.shows("Press any key to continue..."));
  EXPECT_TRUE(t.state.turnUsed);
}

}  // namespace
}  // namespace vastaron
