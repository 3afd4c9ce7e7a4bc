/*
 * Tests the pieces the port screens share: reading a menu or yes/no key, ending a visit,
 * repairing, buying retros and entering a port location. Each test queues keys, runs one of these
 * calls and reads back the screen, the ship, the credits and turnUsed. An empty key queue
 * afterwards proves that a wait really took its key. The last test checks how refused input looks
 * when the screen is already full.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play/port_menu.h"
#include "play/starport_replacement.h"
#include "screen/text_reader.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

// Ship 1 of player 1: two pods, full armor 8, with the given damage.
struct PortMenuGame : TestGame {
  // The ship starts undamaged, so a test that wants repairs lowers the armor first; armor 6 means
  // 2 points are needed.
  PortMenuGame() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    Ship& s = ship();
    s.active = 1;
    s.podCount = 2;
    s.pod[1] = "C";
    s.pod[2] = "L";
    s.armor = 8;
    state.player[1].credits = 36000;
  }
  Ship& ship() { return state.ship[1][1]; }
  float& credits() { return state.player[1].credits; }
};

// Letters come back in upper case so that menus need to compare one form. An extended key such as
// Left must not be altered, since its code could otherwise turn into another key's.
TEST(PortMenu, MenuKeyIsUpperCasedAndExtendedKeysPassThrough) {
  PortMenuGame t;
  t.keys("q{Left}7");
  std::vector<std::string> got;
  EXPECT_TRUE(t.run([&] {
    for (int i = 0; i < 3; ++i) got.push_back(readMenuKey(t.game, WaitPlace::StarPortMenu));
  }));
  EXPECT_EQ(got, (std::vector<std::string>{"Q", extendedKey(scan::Left), "7"}));
}

TEST(PortMenu, YesNoKeyIgnoresOtherKeysWithoutEchoAndEndsTheLine) {
  PortMenuGame t;
  t.keys("xq{Enter}y");
  std::string answer;
  // "x", "q" and Enter are swallowed without a trace on the screen. The "y" is echoed as "Y", and
  // the cursor at the start of row 2 shows that the line was ended.
  EXPECT_TRUE(t.run([&] {
    t.screen.printText("Sure? ", false);
    answer = readYesNoKey(t.game, WaitPlace::BuyRetros);
  }));
  EXPECT_EQ(answer, "Y");
  EXPECT_EQ(t.text(1), "Sure? Y");
  EXPECT_EQ(t.screen.cursorRow(), 2);
  EXPECT_EQ(t.screen.cursorColumn(), 1);
}

// The wait depends on turnUsed as it was on entry. Q with the action unspent sets it but skips the
// wait, while a spent action brings the wait whichever key was chosen.
TEST(PortMenu, FinishVisitWaitsOnlyWhenTheActionIsSpentAndQAlwaysSpendsIt) {
  struct Case {
    bool turnUsed;
    const char* key;
    bool waits;
    bool turnUsedAfter;
  };
  const Case cases[] = {
      {false, "Q", false, true},   // leaving with Q spends the action, without the wait
      {false, "C", false, false},  // cancelled
      {true, "1", true, true},    {true, "Q", true, true}, {true, "C", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("key ") + c.key + ", turnUsed " + std::to_string(c.turnUsed));
    PortMenuGame t;
    t.state.turnUsed = c.turnUsed;
    // The key is queued just for the cases that wait, so the empty queue at the end holds for both
    // kinds.
    if (c.waits) t.keys(" ");
    EXPECT_TRUE(t.run([&] { finishVisit(t.game, c.key); }));
    EXPECT_EQ(t.shows("Press any key to continue..."), c.waits);
    EXPECT_EQ(t.state.turnUsed, c.turnUsedAfter);
    EXPECT_TRUE(t.host.keys.empty());
  }
}

// The need is full armor less present armor, 8 - 5 = 3, and the cost is the count times the price
// passed in, 3 * 600 = 1800.
TEST(PortMenu, RepairShowsTheNeedAndPriceAndTakesAnAcceptableCount) {
  PortMenuGame t;
  t.ship().armor = 5;
  t.keys("3{Enter}");
  EXPECT_TRUE(t.run([&] { repairShip(t.game, 600); }));
  const auto l = t.lines();
  EXPECT_EQ(l[0], "The ship needs 3 points of armor.");
  EXPECT_EQ(l[1], "Each point will cost 600.");
  EXPECT_EQ(l[2], "How many will you repair? 3");
  EXPECT_EQ(l[3], "Done..");
  EXPECT_EQ(t.ship().armor, 8);
  EXPECT_EQ(t.credits(), 36000 - 1800);
  EXPECT_TRUE(t.state.turnUsed);
}

// One point is within the need of 2 but costs 400 with 300 in hand. The whole question is then
// printed again, which puts the second need line at l[4]. Zero is an acceptable count: it costs
// nothing, yet it spends the action.
TEST(PortMenu, RepairRefusesWhatCannotBePaidThenTakesZero) {
  PortMenuGame t;
  t.credits() = 300;
  t.ship().armor = 6;
  t.keys("1{Enter}0{Enter}");
  EXPECT_TRUE(t.run([&] { repairShip(t.game, 400); }));
  const auto l = t.lines();
  EXPECT_EQ(l[3], "YOU CAN'T AFFORD THAT!!!");
  EXPECT_EQ(l[4], "The ship needs 2 points of armor.");
  EXPECT_EQ(l[6], "How many will you repair? 0");
  EXPECT_EQ(l[7], "Done..");
  EXPECT_FALSE(t.shows("YOU CAN'T DO THAT!!!"));
  EXPECT_EQ(t.ship().armor, 6);
  EXPECT_EQ(t.credits(), 300);
  EXPECT_TRUE(t.state.turnUsed);
}

// Each bad answer is asked again; the final "2" then repairs the ship in full.
TEST(PortMenu, RepairAsksAgainAfterEveryBadCount) {
  struct Case {
    const char* typed;
    bool tooMany;
    bool tooDear;
    bool redo;
  };
  // The ship needs 2 points at 400 each and has 36000 credits. A 3 is too many but affordable,
  // 1e30 fails both tests and shows both messages, and "1,1" is refused because the prompt takes a
  // single number.
  const Case cases[] = {
      {"3", true, false, false},      {"-1", false, false, false},  // asked again without a message
      {"-1e30", false, false, false}, {"1e30", true, true, false},
      {"2.5", true, false, false},    {"two", false, false, true},  // the line editor's own refusal
      {"1,1", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PortMenuGame t;
    t.ship().armor = 6;
    t.keys(std::string(c.typed) + "{Enter}2{Enter}");
    EXPECT_TRUE(t.run([&] { repairShip(t.game, 400); }));
    EXPECT_EQ(t.shows("YOU CAN'T DO THAT!!!"), c.tooMany);
    EXPECT_EQ(t.shows("YOU CAN'T AFFORD THAT!!!"), c.tooDear);
    EXPECT_EQ(t.shows("Redo from start"), c.redo);
    // The editor's "Redo from start" repeats only the prompt; the program's
    // own refusals repeat the need and the price too.
    EXPECT_EQ(t.rowsContaining("The ship needs 2 points of armor."), c.redo ? 1 : 2);
    EXPECT_EQ(t.ship().armor, 8);
    // Just the final 2 points are paid for, 2 * 400 = 800; the bad answer before them costs
    // nothing.
    EXPECT_EQ(t.credits(), 36000 - 800);
  }
}

// The count is not rounded: half a point at 400 costs 200 and brings armor 6 to 6.5.
TEST(PortMenu, RepairTakesAFractionAsTyped) {
  PortMenuGame t;
  t.ship().armor = 6;
  t.keys(".5{Enter}");
  EXPECT_TRUE(t.run([&] { repairShip(t.game, 400); }));
  EXPECT_EQ(t.ship().armor, 6.5f);
  EXPECT_EQ(t.credits(), 36000 - 200);
}

// Exactly full armor gets the message and a wait. Armor above full gets neither, so no key is
// queued for the second game.
TEST(PortMenu, RepairAtOrAboveFullArmorAsksNothing) {
  PortMenuGame full;
  full.keys(" ");
  EXPECT_TRUE(full.run([&] { repairShip(full.game, 400); }));
  EXPECT_EQ(full.text(1), "YOU DON'T NEED REPAIRS!!!");
  EXPECT_TRUE(full.host.keys.empty());  // it waited for the key
  EXPECT_FALSE(full.state.turnUsed);

  PortMenuGame above;
  above.ship().armor = 9;
  EXPECT_TRUE(above.run([&] { repairShip(above.game, 400); }));
  EXPECT_EQ(above.text(1), "");
  EXPECT_EQ(above.ship().armor, 9);
  EXPECT_EQ(above.credits(), 36000);
  EXPECT_FALSE(above.state.turnUsed);
}

TEST(PortMenu, RetrosBoughtOnYesWithThePriceLine) {
  PortMenuGame t;
  t.keys("xy ");
  // The price and its wording are passed separately, so a caller has to keep the two in step; the
  // credits in hand are added to the end of the line. The "x" is ignored, "y" buys and the space
  // answers the wait.
  EXPECT_TRUE(t.run([&] { buyRetros(t.game, 3000, "It will cost 3,000 credits, you have"); }));
  EXPECT_EQ(t.text(1), "It will cost 3,000 credits, you have 36000");
  EXPECT_EQ(t.text(2), "Are you sure you want them? Y");
  EXPECT_EQ(t.text(3), "Retros installed..");
  EXPECT_EQ(t.ship().retros, "R");
  EXPECT_EQ(t.credits(), 33000);
  // Unlike a repair, buying retros leaves the action to the player.
  EXPECT_FALSE(t.state.turnUsed);
  EXPECT_TRUE(t.host.keys.empty());
}

TEST(PortMenu, RetrosRefusedOrDeclinedChangeNothing) {
  PortMenuGame no;
  no.keys("n");
  EXPECT_TRUE(no.run([&] { buyRetros(no.game, 3000, "It will cost 3,000 credits, you have"); }));
  EXPECT_EQ(no.text(2), "Are you sure you want them? N");
  EXPECT_EQ(no.ship().retros, "");
  EXPECT_EQ(no.credits(), 36000);

  // With 2999 credits, one short of the price, and retros already fitted, both reasons are shown
  // before a single wait, and the price line and question are left out.
  PortMenuGame both;
  both.credits() = 2999;
  both.ship().retros = "R";
  both.keys(" ");
  EXPECT_TRUE(both.run([&] { buyRetros(both.game, 3000, "It will cost 3,000 credits, you have"); }));
  EXPECT_EQ(both.text(1), "YOU CAN'T AFFORD THAT!!!");
  EXPECT_EQ(both.text(2), "YOU ALREADY HAVE THEM!!!");
  EXPECT_EQ(both.text(3), "");
  EXPECT_EQ(both.credits(), 2999);
  EXPECT_TRUE(both.host.keys.empty());
}

// The port screens are text printed line after line, which scrolls at the
// bottom row by design. A refused line at the bottom scrolls like any other
// line: the screen reads as the run of lines printed, nothing stale mixed in.
TEST(PortMenu, RefusedLinesAtTheBottomScrollLikeEveryLine) {
  struct Case {
    const char* name;
    std::function<void(Game&)> ask;
    const char* keys;
    std::vector<std::string> printed;  // after the screenful of old lines
  };
  const std::vector<Case> cases = {
      {"repair",
       [](Game& g) { repairShip(g, 400); },
       "x{Enter}2{Enter}",
       {"The ship needs 4 points of armor.", "Each point will cost 400.", "How many will you repair? x",
        "Redo from start", "How many will you repair? 2", "Done..", ""}},
      {"location",
       [](Game& g) { enterPortLocation(g); },
       "5{Enter}60,0{Enter}",
       {"", "Enter new location:  (in the format: #,#)", "(Note- must be within a distance of 60 from 0,0 and",
        "cannot be placed at a location containing a star or another base)", "Location? 5", "Redo from start",
        "Location? 60,0", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortMenuGame t;
    t.ship().armor = 4;
    // Keeps all lines printed since the start, including those that have scrolled away. The
    // expected screen is simply its last 25 entries.
    std::vector<std::string> transcript;
    for (int r = 1; r <= 25; ++r) {
      transcript.push_back("old line " + std::to_string(r));
      // The last line is left open, so the full screen does not scroll before the test proper
      // begins.
      t.screen.printText(transcript.back(), r < 25);
    }
    t.screen.endLine();  // the next line scrolls in
    t.keys(c.keys);
    ASSERT_TRUE(t.run([&] { c.ask(t.game); }));
    transcript.insert(transcript.end(), c.printed.begin(), c.printed.end());
    const std::vector<std::string> want(transcript.end() - 25, transcript.end());
    EXPECT_EQ(t.lines(), want);
  }
}

}  // namespace
}  // namespace vastaron
