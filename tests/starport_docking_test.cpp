/*
 * Drives a whole StarPort visit from scripted keys and checks the text left on the screen together
 * with the ship, the credits and the turn flag. Each test builds a fresh DockedGame, changes what
 * its case needs, queues the keys and then calls visit(). That result is true only when the visit
 * returned by itself; a script that is too short leaves it waiting for a key. Selling, repairing
 * and Q spend the action, while buying retros and C do not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/starport_docking.h"
#include "screen/text_reader.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::placeShip;
using testing::TestGame;

// Ship 1 of player 1 docked at its StarPort: a cargo pod and a laser pod.
struct DockedGame : TestGame {
  DockedGame() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    state.player[1] = {-30, 5, 36000, 20};
    placeShip(state, 1, 1, -30, 5, {"C", "L"}, 8);
  }
  Ship& ship() { return state.ship[1][1]; }
  float& credits() { return state.player[1].credits; }
  bool visit() {
    return run([&] { visitStarPort(game); });
  }
};

TEST(StarPortDocking, MenuFromTheTopAndQAtOnceSpendsTheActionWithoutTheWait) {
  DockedGame t;
  t.keys("q");
  EXPECT_TRUE(t.visit());
  const auto l = t.lines();
  const std::vector<std::string> expected = {"",       "1-UNLOAD CARGO", "2-REPAIR", "3-INSTALL RETROS",
                                             "Q-DONE", "C-CANCEL",       "CHOICE:Q", ""};
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 8), expected);
  EXPECT_FALSE(t.shows("Press any key to continue..."));
  EXPECT_TRUE(t.state.turnUsed);
  EXPECT_EQ(t.credits(), 36000);
}

TEST(StarPortDocking, OtherKeysBringTheMenuBackBelowTheOldText) {
  DockedGame t;
  t.keys("x8c");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsContaining("1-UNLOAD CARGO"), 3);
  EXPECT_TRUE(t.shows("CHOICE:X"));
  EXPECT_TRUE(t.shows("CHOICE:8"));
  // The first menu has its CHOICE row at index 6 and each new menu starts 8 rows further down, so
  // the third one stands at 6 + 8 + 8 = 22.
  EXPECT_EQ(t.lines()[22], "CHOICE:C");
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(StarPortDocking, SellingRoundsTheSumDownAndSpendsTheAction) {
  DockedGame t;
  t.ship().cargo = 3;
  t.ship().cargoValue = 1.5f;
  // The sum is 3 * 1.5 = 4.5, of which 4 is paid. The space answers the closing wait, so an empty
  // key queue at the end proves that the wait took place.
  t.keys("1 ");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.credits(), 36004);
  EXPECT_EQ(t.ship().cargo, 0);
  EXPECT_EQ(t.ship().cargoValue, 1.5f);  // left for the status panel to clear
  const auto l = t.lines();
  EXPECT_EQ(l[8], "Cargo unloaded..");
  EXPECT_EQ(l[9], "Press any key to continue...");
  EXPECT_TRUE(t.state.turnUsed);
  EXPECT_TRUE(t.host.keys.empty());
}

TEST(StarPortDocking, CargoWithoutACargoPodIsLostNotSold) {
  DockedGame t;
  t.ship().pod[1] = "M";
  t.ship().cargo = 1200;
  t.ship().cargoValue = 2;
  // A sale would have added 1200 * 2 = 2400 credits. The space is taken by the pause after the
  // message, and c then leaves from the new menu.
  t.keys("1 c");
  EXPECT_TRUE(t.visit());
  EXPECT_TRUE(t.shows("YOU DON'T HAVE ANY CARGO!!!"));
  EXPECT_EQ(t.ship().cargo, 0);
  EXPECT_EQ(t.credits(), 36000);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(StarPortDocking, NoCargoRefusedAndTheVisitGoesOn) {
  DockedGame t;
  t.keys("1 q");
  EXPECT_TRUE(t.visit());
  EXPECT_TRUE(t.shows("YOU DON'T HAVE ANY CARGO!!!"));
  // Only the 1 and the q were read as choices; the space never reached the menu.
  EXPECT_EQ(t.rowsContaining("CHOICE:"), 2);
  EXPECT_FALSE(t.shows("Press any key to continue..."));
  EXPECT_TRUE(t.state.turnUsed);
}

TEST(StarPortDocking, RetrosThenCancelKeepTheRocketsAndTheAction) {
  for (const char* script : {"3Y C", "3y c"}) {
    SCOPED_TRACE(script);
    DockedGame t;
    // Four keys: the menu choice, the yes, a key for the pause, and cancel. The purchase of 3000
    // stands although the visit is cancelled.
    t.keys(script);
    EXPECT_TRUE(t.visit());
    EXPECT_TRUE(t.shows("It will cost 3,000 credits, you have 36000"));
    EXPECT_TRUE(t.shows("Retros installed.."));
    EXPECT_EQ(t.ship().retros, "R");
    EXPECT_EQ(t.credits(), 33000);
    EXPECT_FALSE(t.state.turnUsed);
    EXPECT_FALSE(t.shows("Press any key to continue..."));
  }
}

TEST(StarPortDocking, RepairAt400EndsTheVisit) {
  DockedGame t;
  t.credits() = 300;
  t.ship().armor = 6;
  // One point costs 400 and only 300 is there, so the number is asked for again. Answering 0 is
  // accepted, yet it still ends the visit and uses the turn.
  t.keys("21{Enter}0{Enter} ");
  EXPECT_TRUE(t.visit());
  EXPECT_EQ(t.rowsContaining("Each point will cost 400."), 2);
  EXPECT_TRUE(t.shows("YOU CAN'T AFFORD THAT!!!"));
  const auto l = t.lines();
  EXPECT_EQ(l[11], "YOU CAN'T AFFORD THAT!!!");
  EXPECT_EQ(l[14], "How many will you repair? 0");
  EXPECT_EQ(l[15], "Done..");
  EXPECT_EQ(l[16], "Press any key to continue...");
  EXPECT_EQ(t.rowsContaining("CHOICE:"), 1);
  EXPECT_EQ(t.ship().armor, 6);
  EXPECT_EQ(t.credits(), 300);
  EXPECT_TRUE(t.state.turnUsed);
}

}  // namespace
}  // namespace vastaron
