#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/function_keys.h"
#include "flow/turn_loop.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::panelText;
using testing::SnapHost;
using testing::TestGame;
using testing::trimRight;

// Both players with a standing StarPort and one ship each, everything at
// y = 200, where neither the warper (-170 ... 70) nor a black hole can reach.
struct LoopFixture : TestGame {
  SnapHost snap;
  LoopFixture() {
    screen.setHost(&snap);
    state.player[1] = {100, 200, 36000, 20};
    state.player[2] = {140, 200, 36000, 20};
    for (int w = 1; w <= kPlanets; ++w) state.planet[w] = {-600, -600, 0, 0, 0};
    for (int b = 1; b <= kBlackHoles; ++b) state.blackHole[b] = {-800, -800};
    addShip(1, 1, 104, 200);
    addShip(2, 1, 136, 200);
  }
  Ship& addShip(int p, int slot, float x, float y) {
    Ship& s = state.ship[p][slot];
    s.active = 1;
    s.x = x;
    s.y = y;
    s.podCount = 2;
    s.pod[1] = "C";
    s.pod[2] = "M";
    s.armor = 8;
    s.name = "S.S. Loop";
    return s;
  }
  void script(const std::string& text) { testing::queueKeys(snap, text); }
  std::string shownRow(std::size_t snapIndex, int r) const { return trimRight(snap.snaps.at(snapIndex).shown[r - 1]); }
};

TEST(TurnLoop, EveryTurnPaysIncomeAndPlacesTheWarperXThenY) {
  LoopFixture f;
  // Player 1 has nothing left; player 2 has a ship but no StarPort. Neither
  // opens a shipyard, so the draws are the two warpers and one map's dust.
  f.state.ship[1][1].active = 0;
  f.state.player[1].portArmor = 0;
  f.state.player[2].portArmor = 0;
  Random predicted = f.screen.random();
  f.script("0");
  RoundEnd end = RoundEnd::NextRound;
  ASSERT_TRUE(f.run([&] { end = runRound(f.game); }));
  predicted.next();
  predicted.next();
  float warperX = static_cast<float>(static_cast<int>(predicted.next() * 241) - 170);
  float warperY = static_cast<float>(static_cast<int>(predicted.next() * 241) - 170);
  EXPECT_EQ(f.state.warperX, warperX);
  EXPECT_EQ(f.state.warperY, warperY);
  EXPECT_EQ(f.screen.random().draws(), 4u + 180u);
  // The player with nothing still had a turn with income before the game ends.
  EXPECT_EQ(f.state.player[1].credits, 36500);
  EXPECT_EQ(f.state.player[2].credits, 36500);
  EXPECT_EQ(f.state.liveCount[1], 0);
  EXPECT_EQ(f.state.liveCount[2], 1);
  EXPECT_EQ(end, RoundEnd::GameOver);
}

TEST(TurnLoop, FirstTurnStartsWith36500Credits) {
  LoopFixture f;
  f.script("0Q0Q");
  ASSERT_TRUE(f.run([&] { runRound(f.game); }));
  // The first snapshot is player 1's first ship's menu.
  EXPECT_EQ(panelText(f.snap.snaps.at(0).shown[1]), "Player 1");
  EXPECT_EQ(f.state.player[1].credits, 36500);
  EXPECT_EQ(f.state.player[2].credits, 36500);
}

TEST(TurnLoop, PlayerWithOnlyAStarPortIsAliveAndGetsTheShipyard) {
  LoopFixture f;
  f.state.ship[1][1].active = 0;
  // Player 1's shipyard: buy the empty design, the key after the message,
  // then quit; player 2's ship skips and its shipyard quits.
  f.script("5 Q0Q");
  RoundEnd end = RoundEnd::GameOver;
  ASSERT_TRUE(f.run([&] { end = runRound(f.game); }));
  EXPECT_EQ(end, RoundEnd::NextRound);
  const Ship& bought = f.state.ship[1][1];
  EXPECT_EQ(bought.active, 1);
  EXPECT_EQ(bought.x, 100);
  EXPECT_EQ(bought.y, 200);
  EXPECT_LT(f.state.player[1].credits, 36500);
  EXPECT_EQ(f.state.liveCount[1], 2);
  EXPECT_EQ(f.state.liveCount[2], 2);
}

TEST(TurnLoop, NoShipyardWithoutAStandingStarPort) {
  LoopFixture f;
  f.state.player[1].portArmor = -1;
  f.script(
      "0"
      "0Q");  // player 1's ship, then player 2's ship and shipyard
  ASSERT_TRUE(f.run([&] { runRound(f.game); }));
  EXPECT_TRUE(f.snap.keys.empty());
  EXPECT_EQ(f.state.liveCount[1], 1);
}

TEST(TurnLoop, ShipsMoveInSlotOrderAndEmptySlotsAreSkipped) {
  LoopFixture f;
  f.addShip(1, 5, 110, 200);
  f.addShip(1, 30, 120, 200);
  f.script(
      "2{Right} "
      "2{Down} "
      "2{Up} "
      "Q"
      "0Q");
  ASSERT_TRUE(f.run([&] { runRound(f.game); }));
  EXPECT_EQ(f.state.ship[1][1].x, 105);
  EXPECT_EQ(f.state.ship[1][5].y, 201);
  EXPECT_EQ(f.state.ship[1][30].y, 199);
  EXPECT_FALSE(f.state.shipTurnActive);
}

TEST(TurnLoop, ShipDestroyedBeforeItsSlotComesUpGetsNoTurn) {
  LoopFixture f;
  Ship& gunner = f.state.ship[1][1];
  for (int k = 1; k <= 4; ++k) gunner.pod[k] = "L";
  gunner.podCount = 4;
  gunner.control = 1;  // hit score 7: every shot hits
  Ship& target = f.state.ship[2][1];
  target.x = 105;
  target.armor = 1;
  f.addShip(2, 2, 136, 200);
  // Player 1 shoots the enemy next door and quits the shipyard; player 2's
  // only turn is slot 2's.
  f.script(
      "3{Right} Q"
      "0Q");
  RoundEnd end = RoundEnd::GameOver;
  ASSERT_TRUE(f.run([&] { end = runRound(f.game); }));
  EXPECT_EQ(target.active, 0);
  EXPECT_TRUE(f.snap.keys.empty());
  EXPECT_EQ(end, RoundEnd::NextRound);
  EXPECT_EQ(f.state.liveCount[2], 2);
}

TEST(TurnLoop, EndOfActionSparesALostShipAndClosesTheTurn) {
  LoopFixture f;
  f.state.currentPlayer = 1;
  f.state.currentShip = 1;
  Ship& ship = f.state.ship[1][1];
  ship.active = 0;  // lost during its action, say to mines
  f.state.warperX = ship.x;
  f.state.warperY = ship.y;
  f.state.blackHole[1] = {ship.x, ship.y};
  f.state.shipTurnActive = true;
  ASSERT_TRUE(f.run([&] { endOfAction(f.game); }));
  EXPECT_EQ(f.screen.random().draws(), 0u);
  EXPECT_FALSE(f.state.shipTurnActive);
  EXPECT_EQ(ship.active, 0);
}

TEST(TurnLoop, EndOfActionRunsTheWarperBeforeTheBlackHoles) {
  LoopFixture f;
  f.state.currentPlayer = 2;
  f.state.currentShip = 1;
  Ship& ship = f.state.ship[2][1];
  f.state.warperX = ship.x;
  f.state.warperY = ship.y;
  f.state.blackHole[5] = {ship.x + 1, ship.y + 1};
  f.state.shipTurnActive = true;
  Random predicted = f.screen.random();
  f.script("  ");
  f.run([&] { endOfAction(f.game); });
  ASSERT_FALSE(f.snap.snaps.empty());
  EXPECT_EQ(f.shownRow(0, 1), "You encounter the warper!");
  predicted.next();  // retros
  predicted.next();  // repair
  bool sucked = static_cast<int>(predicted.next() * 2) == 1;
  EXPECT_EQ(ship.active, sucked ? 0 : 1);
  EXPECT_EQ(f.screen.random().draws(), 3u);
  EXPECT_FALSE(f.state.shipTurnActive);
}

TEST(TurnLoop, RegrowthNeedsRobotsAndStopsAtTheCeiling) {
  TestGame t;
  struct Case {
    float robots, minerals;
    bool grows;
  } cases[] = {{0, 0, false}, {0, 100, false}, {1, 32000, false}, {1, 40000, false}, {1, 31999, true},
               {1, 0, true},  {1, 700, true},  {0, 31999, false}, {1, 31999, true},  {1, 31999, true}};
  for (int w = 1; w <= kPlanets; ++w) {
    t.state.planet[w].robots = cases[w - 1].robots;
    t.state.planet[w].minerals = cases[w - 1].minerals;
  }
  Random predicted = t.screen.random();
  regrowMinerals(t.game);
  for (int w = 1; w <= kPlanets; ++w) {
    const Case& c = cases[w - 1];
    float expected = c.minerals;
    if (c.grows) expected += 500 + static_cast<float>(static_cast<int>(predicted.next() * 500) + 1);
    EXPECT_EQ(t.state.planet[w].minerals, expected) << "planet " << w;
    if (c.grows) {
      EXPECT_GE(t.state.planet[w].minerals - c.minerals, 501);
      EXPECT_LE(t.state.planet[w].minerals - c.minerals, 1000);
    }
  }
  EXPECT_EQ(t.screen.random().draws(), 5u);
}

TEST(TurnLoop, LiveCountsAddAStandingStarPortToTheLiveShips) {
  TestGame t;
  struct Case {
    float armor;
    int ships;
    int count;
  } cases[] = {{20, 0, 1}, {0, 0, 0}, {-2, 3, 3}, {1, 30, 31}, {0, 1, 1}};
  for (const Case& c : cases) {
    t.state.player[1].portArmor = c.armor;
    for (int s = 1; s <= kMaxShips; ++s) t.state.ship[1][s].active = s <= c.ships ? 1 : 0;
    // Stale slots of the other player count for nothing but their own.
    t.state.player[2].portArmor = 5;
    t.state.ship[2][7].active = 0;
    countLive(t.game);
    EXPECT_EQ(t.state.liveCount[1], c.count) << c.armor << " " << c.ships;
    EXPECT_EQ(t.state.liveCount[2], 1);
  }
}

TEST(TurnLoop, AutoOptionsDuringPlayerOnesTurnOpensTheMenuAfterTheRound) {
  LoopFixture f;
  registerFunctionKeys(f.game);
  f.screen.keyOn(1);
  f.state.planet[9] = {-600, -600, 0, 100, 1};  // robots: it regrows
  // F1 "5" and the key for the confirmation box at player 1's menu; then both
  // players play on; the script runs out in the save/restore menu.
  f.script("{F1}5 0Q0Q");
  EXPECT_FALSE(f.run([&] { runRound(f.game); }));
  EXPECT_EQ(f.state.currentPlayer, 2);
  EXPECT_GT(f.state.planet[9].minerals, 100);
  EXPECT_FALSE(f.state.optionsPending);
  const auto& last = f.snap.snaps.back();
  EXPECT_EQ(trimRight(last.shown[0]), "1-SAVE");
  EXPECT_EQ(trimRight(last.shown[3]), "CHOICE:");
  // Player 2's menu came before it, without the save menu.
  bool sawPlayer2 = false;
  for (const auto& s : f.snap.snaps) sawPlayer2 |= panelText(s.shown[1]) == "Player 2";
  EXPECT_TRUE(sawPlayer2);
}

TEST(TurnLoop, CancelledSaveMenuGoesOnToTheLiveCount) {
  LoopFixture f;
  f.state.optionsPending = true;
  f.state.ship[2][1].active = 0;
  f.state.player[2].portArmor = 0;
  f.script(
      "0Q"
      "3");
  RoundEnd end = RoundEnd::NextRound;
  ASSERT_TRUE(f.run([&] { end = runRound(f.game); }));
  EXPECT_EQ(end, RoundEnd::GameOver);
  EXPECT_FALSE(f.state.optionsPending);
}

TEST(TurnLoop, AutoOptionsAskedInsideTheSaveMenuBringsItBackOnce) {
  LoopFixture f;
  registerFunctionKeys(f.game);
  f.screen.keyOn(1);
  f.state.optionsPending = true;
  // Both turns; in the menu F1 "5" and its box, then cancel; the menu comes
  // back for the new request and is cancelled again.
  f.script(
      "0Q0Q"
      "{F1}5 3"
      "3");
  RoundEnd end = RoundEnd::GameOver;
  ASSERT_TRUE(f.run([&] { end = runRound(f.game); }));
  EXPECT_EQ(end, RoundEnd::NextRound);
  EXPECT_FALSE(f.state.optionsPending);
  EXPECT_TRUE(f.snap.keys.empty());
  EXPECT_EQ(trimRight(f.snap.snaps.back().shown[0]), "1-SAVE");
}

TEST(TurnLoop, AbandonedRestoreStartsAgainWithTheOverviewAndPlayerOne) {
  LoopFixture f;
  registerFunctionKeys(f.game);
  f.state.optionsPending = true;
  // Overview, a round, the menu's restore with the slot prompt abandoned, the
  // overview again, then player 1's ship once more.
  f.script(
      " "
      "0Q0Q"
      "2x"
      " ");
  EXPECT_FALSE(f.run([&] { startOfPlay(f.game); }));
  const auto& snaps = f.snap.snaps;
  ASSERT_GE(snaps.size(), 3u);
  EXPECT_EQ(trimRight(snaps[0].shown[22]), "Press any key to continue...");
  EXPECT_EQ(trimRight(snaps[snaps.size() - 2].shown[0]), "Cyan(light blue)=Current ship    Blue=stars");
  EXPECT_EQ(panelText(snaps.back().shown[1]), "Player 1");
  EXPECT_EQ(f.state.currentPlayer, 1);
  EXPECT_EQ(f.state.player[1].credits, 37000);
  EXPECT_TRUE(f.screen.keyArmed(1));
}

TEST(GameOver, NamesThePlayersWhoseStarPortIsGoneThenShowsTheEndPicture) {
  struct Case {
    float armor1, armor2;
    std::vector<std::string> lines;
  } cases[] = {
      {0, 20, {"Player 1 is dead.", "", "Press any key to continue..."}},
      {20, -4, {"Player 2 is dead.", "", "Press any key to continue..."}},
      {0, 0, {"Player 1 is dead.", "Player 2 is dead.", "", "Press any key to continue..."}},
  };
  for (const Case& c : cases) {
    LoopFixture f;
    f.state.player[1].portArmor = c.armor1;
    f.state.player[2].portArmor = c.armor2;
    f.screen.printText("old text");
    f.script("  ");
    try {
      gameOver(f.game);
      FAIL() << "gameOver returned";
    } catch (const ProgramEnd& e) {
      EXPECT_EQ(e.reason, ProgramEnd::Reason::GameOver);
    }
    ASSERT_EQ(f.snap.snaps.size(), 2u);
    const auto& first = f.snap.snaps[0];
    EXPECT_EQ(first.visible, 0);
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(trimRight(first.shown[i]), c.lines[i]) << i;
    EXPECT_EQ(trimRight(first.shown[c.lines.size()]), "");
    const auto& second = f.snap.snaps[1];
    EXPECT_EQ(second.visible, 1);
    EXPECT_EQ(trimRight(second.page0[c.lines.size()]), "");
    EXPECT_EQ(trimRight(second.page0[c.lines.size() + 1]), "One moment...");
    EXPECT_FALSE(f.screen.inGraphicsMode());
    EXPECT_EQ(f.screen.activePage(), 0);
    EXPECT_EQ(f.screen.visiblePageNumber(), 0);
    EXPECT_TRUE(f.snap.keys.empty());
  }
}

TEST(GameOver, EndPictureIsDrawnOnPageOneBehindThePlayScreen) {
  LoopFixture f;
  f.state.player[2].portArmor = 0;
  Page page1{};
  f.script(" ");
  // The script ends while the end picture waits for its key.
  EXPECT_FALSE(f.run([&] { gameOver(f.game); }));
  page1 = f.screen.page(1);
  int lit = 0;
  for (std::uint8_t c : page1) lit += c != 0;
  EXPECT_GT(lit, 300);  // the starfield at least, and the ship picture
  EXPECT_EQ(f.screen.visiblePageNumber(), 1);
  EXPECT_EQ(f.screen.activePage(), 1);
}

}  // namespace
}  // namespace vastaron
