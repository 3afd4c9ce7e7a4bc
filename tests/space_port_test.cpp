/*
 * Plays scripted visits to the space port menu and checks what is left on the text screen and in
 * the game state. Each test builds a fresh game with a docked ship, changes the few fields it
 * cares about, queues the keys and then runs the visit. The queued keys must match the waits
 * exactly, so a key string also tests how many pauses an item makes. Screen text is found by
 * content rather than by row number, because repeated menus scroll the 25 rows. The flag turnUsed
 * tells whether the visit cost the player the action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/space_port.h"
#include "screen/text_reader.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::placeShip;
using testing::TestGame;

// Ship 1 of player 1 docked at (0, 0) with two cargo pods; slot 2 last held
// a battleship that was destroyed.
struct SpacePortGame : TestGame {
  // Slot 2 keeps its default inactive state but gets a recognisable value in many fields, so a
  // purchase test can tell which fields are reset and which survive. The docked ship has two pods
  // and armor 8, which is full: the figures in these tests fit 4 plus 2 for each pod.
  SpacePortGame() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    state.player[1] = {-30, 5, 36000, 20};
    state.player[2] = {30, -5, 36000, 20};
    placeShip(state, 1, 1, 0, 0, {"C", "C"}, 8).name = "S.S. Docked";
    Ship& old = state.ship[1][2];
    old.name = "S.S. Old Timer";
    old.typeName = "Battleship";
    old.podCount = 4;
    // Pods are counted from 1, so element 0 is only a filler and the four codes stand at 1 to 4.
    old.pod = {"", "M", "M", "M", "M"};
    old.cargoValue = 3;
    old.x = 40;
    old.y = 40;
    old.retros = "R";
    old.control = 1;
    old.cargo = 700;
  }
  Ship& ship() { return state.ship[1][1]; }
  float& credits() { return state.player[1].credits; }
  // Starts at 2 because the constructor has already placed ship 1. With 29 only slot 30 stays
  // free, and with 30 the fleet is full.
  void fillSlots(int upTo) {
    for (int k = 2; k <= upTo; ++k) {
      state.ship[1][k].active = 1;
      state.ship[1][k].armor = 4;
    }
  }
  // True when the port returned by itself, false when the keys ran out while it was still waiting
  // for one. It may be called again on the same game, but turnUsed then still holds the value from
  // the earlier visit unless the test resets it.
  bool visit() {
    return run([&] { visitSpacePort(game); });
  }
  int rowOf(const std::string& s) const {  // first row (1-25) holding s, 0 if none
    const auto l = lines();
    // The topmost match wins, so when a text is on the screen twice the older one is found.
    for (int r = 0; r < kTextRows; ++r)
      if (l[r].find(s) != std::string::npos) return r + 1;
    return 0;
  }
  bool shows(const std::string& s) const { return rowOf(s) > 0; }
  // The rows after the one holding s, as many as asked for.
  std::vector<std::string> rowsAfter(const std::string& s, int n) const {
    const int r = rowOf(s);
    // A missing text, or too few rows below it, gives an empty list, so the comparison in the test
    // fails instead of reading past the last row.
    if (r == 0 || r + n > kTextRows) return {};
    const auto l = lines();
    // The row number counts from 1 while the list counts from 0, so r already points at the
    // following row: for a text on row 13, element 13 is row 14.
    return {l.begin() + r, l.begin() + r + n};
  }
};

TEST(SpacePort, ElevenItemsWithoutAnItemEightAndQSpendsTheAction) {
  SpacePortGame t;
  t.keys("q");
  EXPECT_TRUE(t.visit());
  const std::vector<std::string> menu = {"Welcome to the Galactic Space Port!",
                                         "1-UNLOAD CARGO",
                                         "2-REPAIR",
                                         "3-INSTALL RETROS",
                                         "4-UPGRADE TO ROBOT CONTROL",
                                         "5-BUY SCOUT SHIP",
                                         "6-BUY LIGHT TRANSPORT",
                                         "7-BUY DESTROYER (one with lasers)",
                                         "9-REPLACE STARBASE",
                                         "0-DISPLAY SHIP DATA",
                                         "Q-DONE",
                                         "C-CANCEL",
                                         "CHOICE:Q",
                                         "",
                                         ""};
  // Title, eleven items and the choice line fill rows 1 to 13. The two blank rows after them show
  // that Q leaves without printing anything more. The lower-case key is echoed as a capital.
  const auto l = t.lines();
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 15), menu);
  EXPECT_FALSE(t.shows("Press any key to continue..."));
  EXPECT_TRUE(t.state.turnUsed);

  SpacePortGame eight;
  // An unlisted key needs no extra key press: the menu is simply printed again after a blank row,
  // and the q is read by that second menu.
  eight.keys("8q");
  EXPECT_TRUE(eight.visit());
  EXPECT_EQ(eight.rowsAfter("CHOICE:8", 2), (std::vector<std::string>{"", "Welcome to the Galactic Space Port!"}));
  EXPECT_TRUE(eight.state.turnUsed);
}

// The three quarters are of a credit per ton, not of the cargo's value: 3000 tons bring 2250 here
// against 4500 at the starbase. The 3-ton case shows the rounding: 3 x 1.5 = 4.5 is shown as 4,
// and 3 x .75 = 2.25 is paid as 2, giving 36002 credits.
TEST(SpacePort, UnloadingShowsBothPricesAndPaysThreeQuartersRoundedDown) {
  struct Case {
    float cargo, cargoValue, creditsAfter;
    std::vector<std::string> figures;
  };
  const Case cases[] = {
      {3000,
       1.5f,
       38250,
       {"We pay .75 credits per ton, you have 36000 credits and 3000 tons",
        "of minerals that you could sell to your starbase for 4500 .", "We will buy it for a total of 2250"}},
      {3,
       1.5f,
       36002,
       {"We pay .75 credits per ton, you have 36000 credits and 3 tons",
        "of minerals that you could sell to your starbase for 4 .", "We will buy it for a total of 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cargo);
    SpacePortGame t;
    t.ship().cargo = c.cargo;
    t.ship().cargoValue = c.cargoValue;
    // Item, confirmation and the final wait. No Q is needed, since a completed sale ends the
    // visit.
    t.keys("1Y ");
    EXPECT_TRUE(t.visit());
    auto expected = c.figures;
    expected.insert(expected.end(),
                    {"Are you sure you want to sell it? Y", "Cargo unloaded..", "Press any key to continue..."});
    EXPECT_EQ(t.rowsAfter("CHOICE:1", 7), [&] {
      std::vector<std::string> v{""};
      v.insert(v.end(), expected.begin(), expected.end());
      return v;
    }());
    EXPECT_EQ(t.credits(), c.creditsAfter);
    EXPECT_EQ(t.ship().cargo, 0);
    EXPECT_TRUE(t.state.turnUsed);
  }
}

TEST(SpacePort, DecliningTheSaleKeepsTheCargoAndTheAction) {
  SpacePortGame t;
  t.ship().cargo = 3000;
  t.ship().cargoValue = 1.5f;
  // A refusal has no wait after it, so the c goes straight to the menu; a space in between would
  // be taken as a menu choice.
  t.keys("1nc");
  EXPECT_TRUE(t.visit());
  EXPECT_TRUE(t.shows("Are you sure you want to sell it? N"));
  EXPECT_EQ(t.ship().cargo, 3000);
  EXPECT_EQ(t.credits(), 36000);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(SpacePort, CargoWithoutACargoPodIsLost) {
  SpacePortGame t;
  // Neither code is a C, so the 3000 tons set below have no pod to be in. The port then clears
  // them without payment, and the player may still act.
  t.ship().pod = {"", "L", "-", "", ""};
  t.ship().cargo = 3000;
  t.keys("1 c");
  EXPECT_TRUE(t.visit());
  EXPECT_TRUE(t.shows("YOU DON'T HAVE ANY CARGO!!!"));
  EXPECT_FALSE(t.shows("We pay"));
  EXPECT_EQ(t.ship().cargo, 0);
  EXPECT_EQ(t.credits(), 36000);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(SpacePort, RepairCosts600APoint) {
  SpacePortGame t;
  t.ship().armor = 6;
  // The first 2 is the menu item and is read as a single key; the second is the number of points,
  // a typed line that needs Enter. Two points at 600 take 1200 credits.
  t.keys("22{Enter} ");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsAfter("CHOICE:2", 6),
            (std::vector<std::string>{"", "The ship needs 2 points of armor.", "Each point will cost 600.",
                                      "How many will you repair? 2", "Done..", "Press any key to continue..."}));
  EXPECT_EQ(t.ship().armor, 8);
  EXPECT_EQ(t.credits(), 36000 - 1200);
  EXPECT_TRUE(t.state.turnUsed);
}

TEST(SpacePort, RetrosCost4500AndLeaveTheActionFree) {
  SpacePortGame t;
  // The space answers a wait that follows the installation message, after which the menu returns
  // and c leaves. Unlike a sale or a repair, the upgrade neither ends the visit nor uses the
  // action.
  t.keys("3y c");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsAfter("CHOICE:3", 4),
            (std::vector<std::string>{"", "It will cost 4,500 credits, you have 36000", "Are you sure you want them? Y",
                                      "Retros installed.."}));
  EXPECT_EQ(t.ship().retros, "R");
  EXPECT_EQ(t.credits(), 31500);
  EXPECT_FALSE(t.state.turnUsed);

  SpacePortGame poor;
  poor.credits() = 4499;
  poor.keys("3 c");
  EXPECT_TRUE(poor.visit());
  EXPECT_TRUE(poor.shows("YOU CAN'T AFFORD THAT!!!"));
  EXPECT_EQ(poor.ship().retros, "");
  EXPECT_EQ(poor.credits(), 4499);
}

TEST(SpacePort, RobotControlThenCancelKeepsTheUpgradeAndTheAction) {
  SpacePortGame t;
  t.keys("4Y c");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsAfter("CHOICE:4", 4),
            (std::vector<std::string>{"", "It will cost 7,000 credits, you have 36000", "Are you sure you want them? Y",
                                      "Robots installed.."}));
  EXPECT_EQ(t.ship().control, 1);
  EXPECT_EQ(t.credits(), 29000);
  EXPECT_FALSE(t.state.turnUsed);
  // The wait after the installation is silent: a key is needed although no line asks for it.
  EXPECT_FALSE(t.shows("Press any key to continue..."));
}

TEST(SpacePort, RobotControlRefusals) {
  struct Case {
    float credits, control;
    bool tooDear, already;
  };
  // One credit short, already fitted, and both at once. In the last case both messages appear but
  // share one wait, so the same keys serve all three; a second wait would swallow the c and the
  // visit would not return.
  for (const Case c : {Case{6999, 0, true, false}, Case{36000, 1, false, true}, Case{100, 1, true, true}}) {
    SCOPED_TRACE(std::to_string(c.credits) + " credits, control " + std::to_string(c.control));
    SpacePortGame t;
    t.credits() = c.credits;
    t.ship().control = c.control;
    t.keys("4 c");
    EXPECT_TRUE(t.visit());
    std::vector<std::string> expected{""};
    if (c.tooDear) expected.push_back("YOU CAN'T AFFORD THAT!!!");
    if (c.already) expected.push_back("YOU ALREADY HAVE IT!!!");
    expected.push_back("Welcome to the Galactic Space Port!");
    EXPECT_EQ(t.rowsAfter("CHOICE:4", static_cast<int>(expected.size())), expected);
    EXPECT_EQ(t.credits(), c.credits);
    EXPECT_EQ(t.ship().control, c.control);
    EXPECT_TRUE(t.host.keys.empty());
  }
}

// A bought ship takes the lowest free slot; the slot keeps its old name, type
// name, cargo value and the pod codes above the new pod count.
TEST(SpacePort, BoughtShipsArriveInTheFreeSlotOnTheSpacePort) {
  struct Case {
    const char* key;
    const char* priceLine;
    float price, podCount;
    // The code expected in pod 1 afterwards. A scout has no pods, so the M of the old battleship
    // stays there, beyond the pod count of 0.
    const char* pod1;
  };
  const Case cases[] = {
      {"5", "The scout will cost 4,000 credits, you have 36000", 4000, 0, "M"},
      {"6", "The light transport will cost 7,500 credits, you have 36000", 7500, 1, "C"},
      {"7", "The destroyer will cost 8,500 credits, you have 36000", 8500, 1, "L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SpacePortGame t;
    t.keys(std::string(c.key) + "Y ");
    EXPECT_TRUE(t.visit());
    EXPECT_EQ(t.rowsAfter(std::string("CHOICE:") + c.key, 4),
              (std::vector<std::string>{"", c.priceLine, "Do you want it? Y", "Press any key to continue..."}));
    const Ship& s = t.state.ship[1][2];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    // Armor starts at 4 whatever the ship carries, so the two types with one pod arrive 2 points
    // below their full 6.
    EXPECT_EQ(s.armor, 4);
    EXPECT_EQ(s.cargo, 0);
    EXPECT_EQ(s.podCount, c.podCount);
    EXPECT_EQ(s.pod[1], c.pod1);
    EXPECT_EQ(s.pod[2], "M");
    EXPECT_EQ(s.retros, "-");
    EXPECT_EQ(s.control, 0);
    EXPECT_EQ(s.name, "S.S. Old Timer");
    EXPECT_EQ(s.typeName, "Battleship");
    EXPECT_EQ(s.cargoValue, 3);
    EXPECT_EQ(t.credits(), 36000 - c.price);
    EXPECT_TRUE(t.state.turnUsed);
  }
}

TEST(SpacePort, ABoughtTransportCanBeRepairedByTwoPoints) {
  SpacePortGame t;
  t.keys("6Y ");
  EXPECT_TRUE(t.visit());
  t.state.currentShip = 2;
  // The purchase used the action, so it is given back by hand before the new ship in slot 2 visits
  // the port.
  t.state.turnUsed = false;
  // Asking for 3 points when only 2 are missing is refused, and the number is asked again at once,
  // without a wait or a return to the menu.
  t.keys("23{Enter}2{Enter} ");
  EXPECT_TRUE(t.visit());
  EXPECT_TRUE(t.shows("The ship needs 2 points of armor."));
  EXPECT_TRUE(t.shows("YOU CAN'T DO THAT!!!"));
  EXPECT_EQ(t.state.ship[1][2].armor, 6);
  EXPECT_EQ(t.credits(), 36000 - 7500 - 1200);
}

TEST(SpacePort, DecliningAShipChangesNothing) {
  SpacePortGame t;
  t.keys("7nc");
  EXPECT_TRUE(t.visit());
  EXPECT_TRUE(t.shows("Do you want it? N"));
  EXPECT_EQ(t.state.ship[1][2].active, 0);
  EXPECT_EQ(t.credits(), 36000);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(SpacePort, TheThirtiethShipIsTheLast) {
  SpacePortGame t;
  t.fillSlots(29);
  t.state.ship[1][2].name = "S.S. Old Timer";
  t.keys("5Y ");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.state.ship[1][30].active, 1);
  EXPECT_EQ(t.credits(), 32000);

  t.state.turnUsed = false;
  t.keys("5 c");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsAfter("CHOICE:5", 4),
            (std::vector<std::string>{"", "YOU CAN'T GET ANY MORE SHIPS!!!", "(you already have the maximum number)",
                                      "Welcome to the Galactic Space Port!"}));
  EXPECT_FALSE(t.shows("The scout will cost"));
  EXPECT_EQ(t.credits(), 32000);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(SpacePort, NoMoneyAndNoSlotGiveBothRefusalsEachWithItsOwnWait) {
  SpacePortGame oneKey;
  oneKey.fillSlots(30);
  oneKey.credits() = 100;
  // The single space is used up by the wait after the money refusal, which leaves the wait after
  // the fleet refusal without a key. The second game gives two spaces and gets back to the menu.
  oneKey.keys("6 ");
  EXPECT_FALSE(oneKey.visit());  // still waiting after the second refusal

  SpacePortGame t;
  t.fillSlots(30);
  t.credits() = 100;
  t.keys("6  c");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsAfter("CHOICE:6", 4),
            (std::vector<std::string>{"", "YOU CAN'T AFFORD THAT!!!", "YOU CAN'T GET ANY MORE SHIPS!!!",
                                      "(you already have the maximum number)"}));
  EXPECT_EQ(t.credits(), 100);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(SpacePort, TooLittleMoneyWithAFreeSlotIsRefusedOnce) {
  SpacePortGame t;
  // One credit below the destroyer's 8500.
  t.credits() = 8499;
  t.keys("7 c");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsAfter("CHOICE:7", 3),
            (std::vector<std::string>{"", "YOU CAN'T AFFORD THAT!!!", "Welcome to the Galactic Space Port!"}));
  EXPECT_EQ(t.state.ship[1][2].active, 0);
}

TEST(SpacePort, StarbaseItemRebuildsAndSpendsTheAction) {
  SpacePortGame standing;
  standing.keys("9 c");
  EXPECT_TRUE(standing.visit());
  EXPECT_TRUE(standing.shows("YOU STILL HAVE ONE!!!"));
  EXPECT_FALSE(standing.state.turnUsed);

  SpacePortGame t;
  t.state.player[1].portArmor = 0;
  t.credits() = 120000;
  // The rebuilding takes 100000 of the 120000 credits. The check for an empty key queue at the end
  // proves that both answers and both spaces were really read.
  t.keys("9yn  ");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsAfter("Construction complete (we work quickly).", 1),
            (std::vector<std::string>{"Press any key to continue..."}));
  EXPECT_EQ(t.state.player[1].portArmor, 20);
  EXPECT_EQ(t.credits(), 20000);
  EXPECT_TRUE(t.state.turnUsed);
  EXPECT_TRUE(t.host.keys.empty());
}

TEST(SpacePort, ShipDataComesBackToTheMenuWithoutSpendingTheAction) {
  SpacePortGame t;
  t.keys("0 c");
  EXPECT_TRUE(t.visit());
  EXPECT_TRUE(t.shows("Control: Human"));
  EXPECT_EQ(t.ship().typeName, "Cargo Transport");
  // This holds only because the first menu's title has scrolled off the top by now; otherwise the
  // search would find that one, above the data, instead of the new menu.
  EXPECT_EQ(t.rowOf("Welcome to the Galactic Space Port!"), t.rowOf("Press any key to continue...") + 1);
  EXPECT_FALSE(t.state.turnUsed);
}

}  // namespace
}  // namespace vastaron
