#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "play/ship_data.h"
#include "screen/text_reader.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

// Ship 3 of player 2, docked at the Space Port.
struct ShipDataGame : TestGame {
  ShipDataGame() {
    state.currentPlayer = 2;
    state.currentShip = 3;
    Ship& s = ship();
    s.active = 1;
    s.name = "S.S. Lantern";
    s.retros = "-";
  }
  Ship& ship() { return state.ship[2][3]; }
  // The page's rows as printed, blanks kept.
  std::vector<std::string> page() {
    keys(" ");
    EXPECT_TRUE(run([&] { showShipData(game); }));
    EXPECT_TRUE(host.keys.empty());
    auto rows = readTextGrid(screen.visiblePage());
    rows.resize(15);
    for (auto& r : rows) r = testing::trimRight(r);
    return rows;
  }
};

TEST(ShipData, ABoughtScoutOnTheSpacePort) {
  ShipDataGame t;
  Ship& s = t.ship();
  s.armor = 4;
  s.typeName = "Battleship";       // a stale type name is worked out afresh
  s.pod = {"", "M", "M", "", ""};  // codes beyond the pod count are ignored
  const std::vector<std::string> expected = testing::joinRows({
      testing::shipRows({3, "S.S. Lantern", "Scout", "", " 0", " 0", " 0", " 4/ 4", " 0, 0", 9}),
      {"", "Press any key to continue...", ""},
  });
  EXPECT_EQ(t.page(), expected);
  EXPECT_EQ(t.ship().typeName, "Scout");
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(ShipData, PodsListedWithTheirCodesAndTheBlankAfterEach) {
  ShipDataGame t;
  Ship& s = t.ship();
  s.podCount = 3;
  s.pod = {"", "L", "-", "C", "M"};
  s.armor = 9;
  s.typeName = "Escort";
  t.page();
  EXPECT_EQ(t.row(4).substr(0, 13), "Pods: L - C  ");
  EXPECT_EQ(t.text(3), "SHIP TYPE:");  // a ship with a lost pod has no type name
  EXPECT_EQ(s.typeName, "");
  EXPECT_EQ(t.text(5), "Pod #:  3");
  EXPECT_EQ(t.text(8), "Armor:  9/ 10");
}

TEST(ShipData, NoCargoClearsTheCargoValueAfterTheCargoLine) {
  struct Case {
    float cargo, cargoValue;
    const char* cargoLine;
    const char* valueLine;
    float cargoAfter, valueAfter;
  };
  const Case cases[] = {
      {0, 2.05f, "Cargo:  0", "Cargo val:  0", 0, 0},
      {-5, 1.5f, "Cargo: -5", "Cargo val:  0", 0, 0},
      {1200, 2.05f, "Cargo:  1200", "Cargo val:  2.05", 1200, 2.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cargo);
    ShipDataGame t;
    t.ship().podCount = 1;
    t.ship().pod[1] = "C";
    t.ship().cargo = c.cargo;
    t.ship().cargoValue = c.cargoValue;
    const auto l = t.page();
    EXPECT_EQ(l[5], c.cargoLine);
    EXPECT_EQ(l[6], c.valueLine);
    EXPECT_EQ(t.ship().cargo, c.cargoAfter);
    EXPECT_EQ(t.ship().cargoValue, c.valueAfter);
  }
}

TEST(ShipData, RetrosRobotControlAndAPlaceAwayFromTheSpacePort) {
  ShipDataGame t;
  Ship& s = t.ship();
  s.podCount = 1;
  s.pod[1] = "L";
  s.armor = 4;
  s.retros = "R";
  s.control = 1;
  s.x = -3;
  s.y = 17;
  const auto l = t.page();
  EXPECT_EQ(l[2], "SHIP TYPE: Destroyer");
  EXPECT_EQ(l[7], "Armor:  4/ 6");
  EXPECT_EQ(l[8], "Location: -3, 17");
  EXPECT_EQ(l[9], "Retros: Yes");
  EXPECT_EQ(l[10], "Control: Robot");
  EXPECT_EQ(l[11], "Speed: 9");
}

// A pod count read from a hand-edited save: every stored position is listed
// for a huge count, none for a negative one or one that is not a number.
TEST(ShipData, PodCountsFromAnEditedSaveListOnlyTheFourPositions) {
  struct Case {
    float podCount;
    const char* podsLine;
  };
  const Case cases[] = {
      {1e30f, "Pods: L - C M"},
      {2.5f, "Pods: L -"},
      {-1e30f, "Pods:"},
      {std::numeric_limits<float>::quiet_NaN(), "Pods:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.podCount);
    ShipDataGame t;
    t.ship().podCount = c.podCount;
    t.ship().pod = {"", "L", "-", "C", "M"};
    EXPECT_EQ(t.page()[3], c.podsLine);
  }
}

}  // namespace
}  // namespace vastaron
