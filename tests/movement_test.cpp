/*
 * Drives moveShip with scripted keys and checks where the ship ends up, whether the turn stays
 * used and what the player hears. MoveGame sets up one ship; its move() queues a key script and
 * runs the selection, and the tests then read the ship, turnUsed and the host's tones. Together
 * they pin the reach by speed, cancelling, refusal with a beep, and the absence of bounds or
 * collisions.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "play/movement.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::fitPods;
using testing::placeShip;
using testing::TestGame;

// Player 1's ship in slot 1 at (10, 20), chosen "2-MOVE" (turnUsed 1, cursor on
// the ship's own cell).
struct MoveGame : TestGame {
  // turnUsed starts out true so that a cancel, which clears it, can be told apart from a move,
  // which leaves it alone.
  MoveGame() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    state.turnUsed = true;
    placeShip(state, 1, 1, 10, 20, {}, 4);
  }
  Ship& ship() { return state.ship[1][1]; }
  void fit(const std::vector<std::string>& pods) { fitPods(ship(), pods); }
  // The whole script is queued before moveShip starts, so it has to end with a key that closes the
  // selection: Space on a reachable cell, or q.
  bool move(const std::string& script) {
    keys(script);
    return run([&] { moveShip(game); });
  }
  // Exact float comparison is fine here, since the coordinates are small whole numbers.
  std::pair<float, float> position() { return {ship().x, ship().y}; }
};

// What one beep sounds like on the scripted host.
std::vector<std::pair<float, float>> oneBeep() {
  // A game of its own, so the list holds this beep alone; comparing against it proves exactly one
  // beep, not just some sound.
  TestGame t;
  t.screen.beep();
  return t.host.tones;
}

TEST(Movement, SpaceOnTheOwnCellSpendsTheTurnWithoutMoving) {
  MoveGame t;
  EXPECT_TRUE(t.move(" "));
  EXPECT_EQ(t.position(), (std::pair<float, float>{10, 20}));
  EXPECT_TRUE(t.state.turnUsed);
  EXPECT_TRUE(t.host.tones.empty());
}

TEST(Movement, QCancelsWithoutTouchingTheShip) {
  for (const std::string script : {"{Right*2}q", "{PgDn}Q"}) {
    MoveGame t;
    EXPECT_TRUE(t.move(script));
    EXPECT_FALSE(t.state.turnUsed) << script;
    EXPECT_EQ(t.position(), (std::pair<float, float>{10, 20})) << script;
  }
}

// Home steps diagonally up and left: x is 10 - 3 - 1 = 6 and y is 20 - 2 - 1 = 17.
TEST(Movement, MoveAddsTheChosenOffset) {
  MoveGame t;
  EXPECT_TRUE(t.move("{Left*3}{Up*2}{Home} "));
  EXPECT_EQ(t.position(), (std::pair<float, float>{6, 17}));
  EXPECT_TRUE(t.state.turnUsed);
}

// Reach is straight-line distance with the edge included: at speed 5, (3,4) is 9 + 16 = 25 and
// passes, while (4,4) is 32 against 25 and is refused. At speed 9, (9,1) is 82 against 81, just
// outside.
TEST(Movement, SpeedDecidesTheReachableDisc) {
  struct Case {
    const char* what;
    std::vector<std::string> pods;
    float control, cargo;
    std::string keys;  // to the destination, before Space
    bool reached;
  } cases[] = {
      {"speed 5 to (3,4)", {"L", "L", "L", "L"}, 0, 0, "{PgDn*3}{Down}", true},
      {"speed 5 to (4,4)", {"L", "L", "L", "L"}, 0, 0, "{PgDn*4}", false},
      {"speed 9 to (-9,0)", {}, 0, 0, "{Left*9}", true},
      {"speed 9 to (9,1)", {}, 0, 0, "{Right*8}{PgDn}", false},
      {"robot speed 10 to (6,-8)", {}, 1, 0, "{PgUp*6}{Up*2}", true},
      {"robot speed 10 to (0,11)", {}, 1, 0, "{Down*11}", false},
      {"cargo without a pod, speed 8, to (8,0)", {}, 0, 1, "{Right*8}", true},
      {"cargo without a pod, speed 8, to (9,0)", {}, 0, 1, "{Right*9}", false},
      {"overloaded freighter, speed 4, to (0,-4)", {"C", "C", "C", "C"}, 0, 3001, "{Up*4}", true},
      {"overloaded freighter, speed 4, to (3,3)", {"C", "C", "C", "C"}, 0, 3001, "{PgDn*3}", false},
      {"the corner cell is beyond every speed", {}, 0, 0, "{PgDn*12}", false},
  };
  for (const Case& c : cases) {
    MoveGame t;
    t.fit(c.pods);
    t.ship().control = c.control;
    t.ship().cargo = c.cargo;
    // A refused cell beeps and the selection goes on; q then cancels it.
    EXPECT_TRUE(t.move(c.keys + " q")) << c.what;
    // When the cell is accepted, Space ends the selection and turnUsed keeps its starting value.
    if (c.reached) {
      EXPECT_TRUE(t.state.turnUsed) << c.what;
      EXPECT_NE(t.position(), (std::pair<float, float>{10, 20})) << c.what;
      EXPECT_TRUE(t.host.tones.empty()) << c.what;
      EXPECT_EQ(t.host.keys.size(), 1u) << c.what;  // the q was never needed
    } else {
      // False here comes from the closing q, not from the refusal itself.
      EXPECT_FALSE(t.state.turnUsed) << c.what;
      EXPECT_EQ(t.position(), (std::pair<float, float>{10, 20})) << c.what;
      EXPECT_EQ(t.host.tones, oneBeep()) << c.what;
    }
  }
}

// The cursor stays at offset (4,4) after the refusal, so one Up gives (4,3), exactly distance 5,
// and the second Space lands on (14,23).
TEST(Movement, RefusedCellKeepsTheCursorSoThePlayerCanStepBack) {
  MoveGame t;
  t.fit({"M", "L", "M", "L"});  // speed 5
  EXPECT_TRUE(t.move("{PgDn*4} {Up} "));
  EXPECT_EQ(t.host.tones, oneBeep());
  EXPECT_EQ(t.position(), (std::pair<float, float>{14, 23}));
  EXPECT_TRUE(t.state.turnUsed);
  EXPECT_EQ(t.text(17).substr(44), "SPACE BAR=SELECT");
  EXPECT_EQ(t.text(18).substr(44), "Q=CANCEL");
}

// Starting from false shows that an accepted move doesn't set turnUsed itself; it keeps what the
// caller put there.
TEST(Movement, RetrosMoveKeepsTheShipsAction) {
  MoveGame t;
  t.state.turnUsed = false;
  EXPECT_TRUE(t.move("{Right*2} "));
  EXPECT_EQ(t.position(), (std::pair<float, float>{12, 20}));
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(Movement, NothingAtTheDestinationBlocksOrActs) {
  MoveGame t;
  GameState& s = t.state;
  // A planet, both players' positions, a black hole, the warper and an enemy ship all share (11,
  // 20), the cell one step right of the ship.
  s.planet[3] = {11, 20, 5, 100, 0};
  s.player[1] = {11, 20, 0, 10};
  s.player[2] = {11, 20, 0, 10};
  s.blackHole[1] = {11, 20};
  s.warperX = 11;
  s.warperY = 20;
  Ship& enemy = s.ship[2][1];
  enemy.active = 1;
  enemy.x = 11;
  enemy.y = 20;
  enemy.armor = 4;
  EXPECT_TRUE(t.move("{Right} "));
  EXPECT_EQ(t.position(), (std::pair<float, float>{11, 20}));
  EXPECT_EQ(t.ship().armor, 4);
  EXPECT_EQ(t.ship().active, 1);
  EXPECT_EQ(enemy.armor, 4);
  EXPECT_EQ(enemy.active, 1);
  EXPECT_EQ(s.planet[3].mines, 5);
  EXPECT_EQ(s.player[2].portArmor, 10);
}

// Six Home steps are about 8.5 cells, within speed 9, so range doesn't interfere: -170 - 6 = -176
// and 5000 - 6 = 4994, with no clamping or wrapping.
TEST(Movement, PositionsHaveNoBounds) {
  MoveGame t;
  t.ship().x = -170;
  t.ship().y = 5000;
  EXPECT_TRUE(t.move("{Home*6} "));
  EXPECT_EQ(t.position(), (std::pair<float, float>{-176, 4994}));
}

}  // namespace
}  // namespace vastaron
