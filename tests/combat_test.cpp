/*
 * Plays scripted key presses through attack() and checks target choice, range, dice, damage,
 * sounds and the random numbers used. CombatGame holds the shared board: a test fits pods, places
 * enemies, may line up the dice, then calls fire() and compares armor, turnUsed, the recorded
 * tones and drawsTaken(). Dice are lined up before fire(), because fire() plays the whole attack
 * and takes the starting draw count. Tests that need a certain hit without choosing dice fit four
 * lasers, which bring the hit score to 6, the highest roll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "play/combat.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::fitPods;
using testing::placeShip;
using testing::TestGame;

// Player 1's ship in slot 1 at (50, 50) has chosen "3-ATTACK". Both StarPorts
// stand far away unless a test moves one; player 2 has no ships yet.
struct CombatGame : TestGame {
  CombatGame() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    // Starts out true so that a cancelled attack is seen to clear it; a shot, hit or miss, has to
    // leave it set.
    state.turnUsed = true;
    placeShip(state, 1, 1, 50, 50, {}, 4).name = "S.S. Attacker";
    // The first two values are portX and portY, the last is portArmor.
    state.player[1] = {40, 40, 0, 10};
    state.player[2] = {-100, -100, 0, 20};
  }
  Ship& attacker() { return state.ship[1][1]; }
  void fit(const std::vector<std::string>& pods, float control = 0) {
    fitPods(attacker(), pods);
    attacker().control = control;
  }
  Ship& enemy(int slot, float x, float y, float armor = 5) {
    Ship& s = placeShip(state, 2, slot, x, y, {"C"}, armor);
    // Filled in so that a test can see whether destroying the ship wipes the rest of its record.
    s.cargo = 300;
    s.retros = "R";
    s.name = "S.S. Target";
    return s;
  }
  // Moves the stream on until the next two die rolls are the ones asked for.
  void nextRolls(int first, int second) {
    for (int tries = 0; tries < 100000; ++tries) {
      // Looks ahead on a copy, so peeking takes nothing from the game's own stream.
      Random peek = screen.random();
      const int a = static_cast<int>(std::floor(double(peek.next()) * 6)) + 1;
      const int b = static_cast<int>(std::floor(double(peek.next()) * 6)) + 1;
      if (a == first && b == second) return;
      // Steps by one draw, not two, so that pairs starting at odd positions are tried as well.
      screen.rnd();
    }
    // FAIL() leaves only this helper; the calling test records the failure and runs on.
    FAIL() << "no such rolls";
  }
  bool fire(const std::string& script) {
    keys(script);
    // Taken after any nextRolls() search, so drawsTaken() counts just what the attack uses.
    draws = screen.random().draws();
    return run([&] { attack(game); });
  }
  std::uint64_t drawsTaken() { return screen.random().draws() - draws; }
  int countTones(float f, float ticks) const {
    int n = 0;
    for (const auto& [tf, tt] : host.tones) n += tf == f && tt == ticks;
    return n;
  }
  // A sweep passes 3000 once, at its start, so this is the number of shots fired.
  int sweeps() const { return countTones(3000, 0.05f); }
  // The sweep moves in steps of 40 and so skips 60; none of its tones can pass for a hit.
  int hits() const { return countTones(60, 5); }
  std::uint64_t draws = 0;
};

// Records a beep on a fresh game as the reference, so the tests need not know its pitch or length.
std::vector<std::pair<float, float>> oneBeep() {
  TestGame t;
  t.screen.beep();
  return t.host.tones;
}

// Everything combat could touch on the attacker.
void expectUnchangedAttacker(const Ship& before, const Ship& after) {
  EXPECT_EQ(after.active, before.active);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.armor, before.armor);
  EXPECT_EQ(after.podCount, before.podCount);
  EXPECT_EQ(after.pod, before.pod);
  EXPECT_EQ(after.retros, before.retros);
  EXPECT_EQ(after.cargo, before.cargo);
  EXPECT_EQ(after.control, before.control);
}

TEST(Combat, AShotSoundsTheFallingSweep) {
  CombatGame t;
  t.fit({});
  t.enemy(1, 51, 50);
  t.nextRolls(6, 6);  // a miss
  EXPECT_TRUE(t.fire("{Right} "));
  std::vector<std::pair<float, float>> sweep;
  // From 3000 down to 40 in steps of 40 makes 75 tones. Comparing the whole list also shows that a
  // miss adds no hit tone.
  for (int f = 3000; f >= 40; f -= 40) sweep.emplace_back(float(f), 0.05f);
  EXPECT_EQ(sweep.size(), 75u);
  EXPECT_EQ(t.host.tones, sweep);
  EXPECT_TRUE(t.state.turnUsed);
  EXPECT_EQ(t.drawsTaken(), 2u);
}

TEST(Combat, LowestLiveEnemySlotOnTheCellIsTheTarget) {
  CombatGame t;
  t.fit({"L", "L", "L", "L"});
  Ship& gone = t.enemy(2, 51, 50);
  gone.active = 0;
  Ship& low = t.enemy(4, 51, 50);
  Ship& high = t.enemy(9, 51, 50);
  // Has to be a copy: attacker() returns a reference, which would follow any change and hide it.
  const Ship before = t.attacker();
  EXPECT_TRUE(t.fire("{Right} "));
  EXPECT_EQ(low.armor, 4);
  EXPECT_EQ(high.armor, 5);
  EXPECT_EQ(gone.armor, 5);
  EXPECT_EQ(t.hits(), 1);
  EXPECT_EQ(t.drawsTaken(), 2u);
  expectUnchangedAttacker(before, t.attacker());
}

TEST(Combat, EnemyStarPortPositionTakesTheShotOverAShip) {
  CombatGame t;
  t.fit({"L", "L", "L", "L"});
  t.state.player[2] = {50, 52, 0, 5};
  Ship& guard = t.enemy(1, 50, 52);
  // y grows downwards, so two steps from (50, 50) reach (50, 52).
  EXPECT_TRUE(t.fire("{Down*2} "));
  EXPECT_EQ(t.state.player[2].portArmor, 4);
  EXPECT_EQ(guard.armor, 5);
  EXPECT_EQ(guard.active, 1);
}

// The port still claims the cell at armor 0 or below: the shot sounds and uses its two draws, but
// is not passed on to the ship standing there.
TEST(Combat, ShotAtADestroyedStarPortIsAcceptedAndDoesNothing) {
  for (float armor : {0.0f, -3.0f}) {
    CombatGame t;
    t.fit({"L", "L", "L", "L"});
    t.state.player[2] = {49, 49, 0, armor};
    Ship& guard = t.enemy(1, 49, 49);
    EXPECT_TRUE(t.fire("{Home} "));
    EXPECT_TRUE(t.state.turnUsed);
    EXPECT_EQ(t.sweeps(), 1);
    EXPECT_EQ(t.hits(), 0);
    EXPECT_EQ(t.state.player[2].portArmor, armor);
    EXPECT_EQ(guard.armor, 5);
    EXPECT_EQ(guard.active, 1);
    EXPECT_EQ(t.drawsTaken(), 2u);
  }
}

TEST(Combat, ShipArmorGoesBelowZeroButStarPortArmorStopsAtZero) {
  {
    CombatGame t;
    t.fit({"M", "L", "M", "L"});  // hit score 4, damage 3
    Ship& target = t.enemy(3, 52, 51, 2);
    // The first roll decides for the ship here and the second for the port below; 1 is within the
    // hit score of 4 in both blocks.
    t.nextRolls(1, 1);
    EXPECT_TRUE(t.fire("{Right}{PgDn} "));
    EXPECT_EQ(target.armor, -1);
    EXPECT_EQ(target.active, 0);
    // A destroyed ship keeps the rest of its record.
    EXPECT_EQ(target.x, 52);
    EXPECT_EQ(target.pod[1], "C");
    EXPECT_EQ(target.cargo, 300);
    EXPECT_EQ(target.retros, "R");
    EXPECT_EQ(target.name, "S.S. Target");
  }
  {
    CombatGame t;
    t.fit({"M", "L", "M", "L"});
    t.state.player[2] = {52, 51, 0, 2};
    t.nextRolls(1, 1);
    EXPECT_TRUE(t.fire("{Right}{PgDn} "));
    // Damage 3 against armor 2 would give -1, as it did for the ship, but the port is held at 0.
    EXPECT_EQ(t.state.player[2].portArmor, 0);
    EXPECT_EQ(t.hits(), 1);
  }
  {
    CombatGame t;
    t.fit({"L", "L", "L", "L"});
    Ship& target = t.enemy(3, 51, 50, 1);
    EXPECT_TRUE(t.fire("{Right} "));
    EXPECT_EQ(target.armor, 0);  // exactly 0 is destroyed too
    EXPECT_EQ(target.active, 0);
  }
}

// Space on a refused cell gives one beep and no draw, and the cursor stays live; the closing "q"
// then cancels, which is why turnUsed ends up false.
TEST(Combat, RefusedCellsBeepAndTheSelectionGoesOn) {
  struct Case {
    const char* what;
    std::string keys;
  } cases[] = {
      {"empty cell", "{Right}"},
      {"own ship", "{Left}"},
      {"own StarPort", "{Up}"},
      {"enemy ship at (2,3), 3.61 away", "{PgDn*2}{Down}"},
      {"enemy ship at (3,1), 3.16 away", "{PgDn}{Right*2}"},
      {"enemy StarPort at (-3,-1)", "{Home}{Left*2}"},
  };
  for (const Case& c : cases) {
    CombatGame t;
    t.fit({"L", "L", "L", "L"});
    t.state.ship[1][2].active = 1;
    t.state.ship[1][2].x = 49;
    t.state.ship[1][2].y = 50;
    t.state.player[1].portX = 50;
    t.state.player[1].portY = 49;
    t.state.player[2] = {47, 49, 0, 20};
    Ship& far1 = t.enemy(1, 52, 53);
    Ship& far2 = t.enemy(2, 53, 51);
    EXPECT_TRUE(t.fire(c.keys + " q")) << c.what;
    EXPECT_FALSE(t.state.turnUsed) << c.what;
    EXPECT_EQ(t.host.tones, oneBeep()) << c.what;
    EXPECT_EQ(t.drawsTaken(), 0u) << c.what;
    EXPECT_EQ(far1.armor, 5);
    EXPECT_EQ(far2.armor, 5);
    EXPECT_EQ(t.state.player[2].portArmor, 20);
    // This ship's armor was never set, so a hit on it would show as a negative value.
    EXPECT_EQ(t.state.ship[1][2].armor, 0);
  }
}

TEST(Combat, AfterABeepTheCursorMovesOnToATarget) {
  CombatGame t;
  t.fit({"L", "L", "L", "L"});
  Ship& target = t.enemy(1, 52, 50);
  // The cursor stays at (51, 50) after the refused Space, so one more step right reaches the
  // target at (52, 50).
  EXPECT_TRUE(t.fire("{Right} {Right} "));
  EXPECT_EQ(t.host.tones.front(), oneBeep().front());
  EXPECT_EQ(t.sweeps(), 1);
  EXPECT_EQ(target.armor, 4);
  EXPECT_TRUE(t.state.turnUsed);
}

// The limit is straight-line distance with 3 itself included: three cells along a row count, and
// so does (2, 2), 2.83 away, while the (3, 1) refused above is 3.16 away.
TEST(Combat, CellsWithinThreeUnitsCanBeAttacked) {
  struct Case {
    const char* keys;
    float x, y;
  } cases[] = {
      {"{Right*3}", 53, 50},         {"{Up*3}", 50, 47}, {"{PgDn*2}", 52, 52},
      {"{End}{Left}{Down}", 48, 52}, {"", 50, 50},  // an enemy ship sharing the attacker's own cell
  };
  for (const Case& c : cases) {
    CombatGame t;
    t.fit({"L", "L", "L", "L"});
    Ship& target = t.enemy(1, c.x, c.y);
    EXPECT_TRUE(t.fire(std::string(c.keys) + " ")) << c.keys;
    EXPECT_EQ(target.armor, 4) << c.keys;
    EXPECT_EQ(t.host.tones.size(), 76u) << c.keys;  // sweep and hit, no beep
  }
  CombatGame t;
  t.fit({"L", "L", "L", "L"});
  t.state.player[2] = {50, 50, 0, 20};
  EXPECT_TRUE(t.fire(" "));
  EXPECT_EQ(t.state.player[2].portArmor, 19);
}

TEST(Combat, CancellingChangesNothing) {
  CombatGame t;
  Ship& target = t.enemy(1, 51, 50);
  // No Space is pressed, so even the beep of a refused cell must be absent.
  EXPECT_TRUE(t.fire("{Right}q"));
  EXPECT_FALSE(t.state.turnUsed);
  EXPECT_TRUE(t.host.tones.empty());
  EXPECT_EQ(t.drawsTaken(), 0u);
  EXPECT_EQ(target.armor, 5);
}

// The first roll decides a shot at a ship, the second a shot at a StarPort;
// the hit score is 2 + lasers + Robot control, the damage 1 + missiles.
TEST(Combat, RollsAgainstTheHitScoreDecideTheShot) {
  struct Case {
    const char* what;
    std::vector<std::string> pods;
    float control;
    bool atPort;
    int first, second;
    float damageDone;
  } cases[] = {
      {"scout hits on 2", {}, 0, false, 2, 6, 1},
      {"scout misses on 3", {}, 0, false, 3, 1, 0},
      {"robot scout hits on 3", {}, 1, false, 3, 6, 1},
      {"robot scout misses on 4", {}, 1, false, 4, 1, 0},
      {"four lasers hit on 6", {"L", "L", "L", "L"}, 0, false, 6, 6, 1},
      {"four missiles hit on 2 for 5", {"M", "M", "M", "M"}, 0, false, 2, 6, 5},
      {"four missiles miss on 3", {"M", "M", "M", "M"}, 0, false, 3, 1, 0},
      {"lost pods count as nothing", {"L", "-", "M", "-"}, 0, false, 3, 6, 2},
      {"lost pods count as nothing, miss", {"L", "-", "M", "-"}, 0, false, 4, 1, 0},
      {"empty fitted code counts as nothing", {"", "L"}, 0, false, 4, 1, 0},
      {"port: second roll hits", {}, 0, true, 6, 1, 1},
      {"port: second roll misses", {}, 0, true, 1, 6, 0},
      {"port: three lasers and robot hit on 6", {"L", "L", "L", "C"}, 1, true, 1, 6, 1},
  };
  for (const Case& c : cases) {
    CombatGame t;
    t.fit(c.pods, c.control);
    // Armor 10 outlasts the largest damage, 5, so the subtraction below is never affected by
    // destruction or the port's stop at 0.
    Ship& ship = t.enemy(1, 51, 51, 10);
    if (c.atPort) {
      // Takes the ship out of play so that the port is the only live target on the cell.
      ship.active = 0;
      t.state.player[2] = {51, 51, 0, 10};
    }
    const Ship before = t.attacker();
    t.nextRolls(c.first, c.second);
    EXPECT_TRUE(t.fire("{PgDn} ")) << c.what;
    const float armor = c.atPort ? t.state.player[2].portArmor : ship.armor;
    EXPECT_EQ(armor, 10 - c.damageDone) << c.what;
    EXPECT_EQ(t.hits(), c.damageDone > 0 ? 1 : 0) << c.what;
    EXPECT_EQ(t.drawsTaken(), 2u) << c.what;
    EXPECT_EQ(t.attacker().x, before.x);
    EXPECT_EQ(t.attacker().armor, before.armor);
    EXPECT_EQ(t.attacker().podCount, before.podCount);
  }
}

}  // namespace
}  // namespace vastaron
