/*
 * Sets one ship beside the warper or a black hole and holds each meeting to its messages, its
 * changes to the ship's record, its wait for a key and its number of random draws. A fixture
 * builds the game with the hazards out of reach; a test moves one in, queues a key and runs the
 * check. Where the outcome is random, the test seeds the generator first and then copies it, so
 * the copy foretells the draws the check will make.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "play/hazards.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::placeShip;
using testing::TestGame;

// Player 1's ship in slot 2 at (10, 10); the warper and the black holes are
// far away unless a test brings them near.
struct HazardFixture : TestGame {
  // The ship stands at (10, 10) with full armor 8. The warper is 160 cells off on both axes and
  // the nearest hole is at (70, -60), so a draw or message can come only from what a test moves.
  HazardFixture() {
    state.currentPlayer = 1;
    state.currentShip = 2;
    placeShip(state, 1, 2, 10, 10, {"C", "L"}, 8);
    state.warperX = -150;
    state.warperY = -150;
    for (int b = 1; b <= kBlackHoles; ++b) state.blackHole[b] = {60.0f + 10 * b, -60};
  }
  Ship& ship() { return state.ship[1][2]; }
  std::uint64_t draws() { return screen.random().draws(); }
  // Runs f with one key for its wait; true when it used the key and returned.
  bool runWithOneKey(void (*f)(Game&)) {
    keys(" ");
    // Both halves are needed: a check that never waits would also return, but with the key still
    // queued.
    bool returned = run([&] { f(game); });
    return returned && host.keys.empty();
  }
};

TEST(Warper, MeetsShipsWithinThreeCells) {
  // The reach is a straight-line distance with 3 itself included: (2, 2) is 2.83 away and meets,
  // (3, 1) is 3.16 away and does not, though neither offset exceeds 3.
  struct Case {
    float dx, dy;
    bool meets;
  } cases[] = {{0, 0, true},  {3, 0, true},  {0, -3, true},  {-3, 0, true}, {2, 2, true},
               {-2, 2, true}, {3, 1, false}, {1, -3, false}, {2, 3, false}, {4, 0, false}};
  for (const Case& c : cases) {
    HazardFixture f;
    f.state.warperX = f.ship().x + c.dx;
    f.state.warperY = f.ship().y + c.dy;
    f.keys(" ");
    ASSERT_TRUE(f.run([&] { checkWarper(f.game); }));
    EXPECT_EQ(f.text(1) == "You encounter the warper!", c.meets) << c.dx << "," << c.dy;
    EXPECT_EQ(f.host.keys.empty(), c.meets) << "the wait for a key";
    EXPECT_EQ(f.draws() > 0, c.meets);
  }
}

// The draws in their order: retros, repair, cargo value (only with cargo).
TEST(Warper, DrawsRetrosThenRepairThenCargoValue) {
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    for (float cargo : {0.0f, 12.0f}) {
      HazardFixture f;
      f.screen.randomize(seed);
      // A copy, so drawing from it moves neither the game's generator nor its count of draws. It
      // must be taken after the seeding and before the check.
      Random predicted = f.screen.random();
      f.state.warperX = f.ship().x + 1;
      f.state.warperY = f.ship().y;
      f.ship().armor = 3;
      f.ship().cargo = cargo;
      f.ship().cargoValue = 2;
      ASSERT_TRUE(f.runWithOneKey(checkWarper));
      // These lines must draw in the game's order. A draw of 0.5 or more doubles and truncates to
      // 1, which is lucky; for the repair, 0.5 gives 3 + floor(2.5) = 5.
      bool lucky = static_cast<int>(predicted.next() * 2) == 1;
      float armor = 3 + std::floor(predicted.next() * (8 - 3));
      float value = cargo > 0 ? 2 + predicted.next() : 2;
      EXPECT_EQ(f.ship().retros, lucky ? "R" : "") << seed;
      EXPECT_EQ(f.ship().armor, armor) << seed;
      EXPECT_EQ(f.ship().cargoValue, value) << seed;
      EXPECT_EQ(f.draws(), cargo > 0 ? 3u : 2u);
      EXPECT_EQ(f.text(1), "You encounter the warper!");
      EXPECT_EQ(f.text(2), "Some damage repaired,");
      EXPECT_EQ(f.text(3), lucky ? "Retros installed," : "");
    }
  }
}

TEST(Warper, FullArmorGetsNoRepairLineButStillTheRetrosChance) {
  bool sawRetros = false;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    HazardFixture f;
    f.screen.randomize(seed);
    f.state.warperX = f.ship().x;
    f.state.warperY = f.ship().y;
    f.ship().cargo = 5;
    ASSERT_TRUE(f.runWithOneKey(checkWarper));
    EXPECT_EQ(f.ship().armor, 8);
    EXPECT_EQ(f.draws(), 3u);  // the repair draw is made even with nothing to repair
    bool lucky = f.ship().retros == "R";
    sawRetros |= lucky;
    // With no repair line before it, the retros line moves up to row 2.
    EXPECT_EQ(f.text(2), lucky ? "Retros installed," : "") << seed;
  }
  EXPECT_TRUE(sawRetros);
}

TEST(Warper, ExistingRetrosGiveNoInstalledLineAndStay) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    HazardFixture f;
    f.screen.randomize(seed);
    f.state.warperX = f.ship().x;
    f.state.warperY = f.ship().y + 2;
    f.ship().retros = "R";
    // One point below full: the repair line depends on damage being there, not on points gained,
    // since floor(draw * 1) is 0.
    f.ship().armor = 7;
    ASSERT_TRUE(f.runWithOneKey(checkWarper));
    EXPECT_EQ(f.ship().retros, "R");
    EXPECT_EQ(f.text(2), "Some damage repaired,");
    EXPECT_EQ(f.text(3), "");
  }
}

TEST(Warper, NeverRepairsFullyInOneMeetingAndLeavesAnEmptyHoldsValue) {
  int best = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    HazardFixture f;
    f.screen.randomize(seed);
    f.state.warperX = f.ship().x;
    f.state.warperY = f.ship().y;
    f.ship().armor = 1;
    f.ship().cargoValue = 1.25f;
    ASSERT_TRUE(f.runWithOneKey(checkWarper));
    EXPECT_GE(f.ship().armor, 1);
    // From armor 1 the gain is floor(draw * 7), at most 6, so 7 is the ceiling. The check on the
    // best result after the loop shows that large repairs do occur.
    EXPECT_LE(f.ship().armor, 7);
    best = std::max(best, static_cast<int>(f.ship().armor));
    EXPECT_EQ(f.ship().cargoValue, 1.25f);
  }
  EXPECT_GE(best, 6);
}

TEST(Warper, EmptyFittedPodIsMarkedLost) {
  HazardFixture f;
  f.state.warperX = f.ship().x;
  f.state.warperY = f.ship().y;
  // The ship was placed with two pods, so blanking the second leaves a fitted pod with nothing in
  // it.
  f.ship().pod[2] = "";
  ASSERT_TRUE(f.runWithOneKey(checkWarper));
  EXPECT_EQ(f.ship().pod[2], "-");
}

TEST(BlackHoles, CaptureOnlyWithinOnePointFiveCells) {
  struct Case {
    float dx, dy;
    bool inReach;
  } cases[] = {{0, 0, true}, {1, 0, true}, {1, 1, true}, {-1, 1, true}, {2, 0, false}, {2, 1, false}};
  for (const Case& c : cases) {
    bool captured = false, spared = false;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
      HazardFixture f;
      f.screen.randomize(seed);
      Random predicted = f.screen.random();
      f.state.blackHole[3] = {f.ship().x + c.dx, f.ship().y + c.dy};
      f.keys(" ");
      ASSERT_TRUE(f.run([&] { checkBlackHoles(f.game); }));
      // Out of reach, the && stops before the copy draws, matching the expected count of 0.
      bool expectCapture = c.inReach && static_cast<int>(predicted.next() * 2) == 1;
      EXPECT_EQ(f.ship().active, expectCapture ? 0 : 1);
      EXPECT_EQ(f.draws(), c.inReach ? 1u : 0u);
      EXPECT_EQ(f.text(1), expectCapture ? "Your ship is sucked into the hole!!!" : "");
      EXPECT_EQ(f.host.keys.empty(), expectCapture);
      (expectCapture ? captured : spared) = true;
    }
    // Guards against seeds that all fall one way: within reach, the 16 must include both a capture
    // and an escape.
    if (c.inReach) {
      EXPECT_TRUE(captured && spared) << c.dx << "," << c.dy;
    }
  }
}

TEST(BlackHoles, TwoHolesInReachAreTwoChancesAndALostShipIsLeftAlone) {
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    HazardFixture f;
    f.screen.randomize(seed);
    Random predicted = f.screen.random();
    f.state.blackHole[1] = {f.ship().x + 1, f.ship().y};
    f.state.blackHole[4] = {f.ship().x, f.ship().y - 1};
    f.keys(" ");
    ASSERT_TRUE(f.run([&] { checkBlackHoles(f.game); }));
    bool first = static_cast<int>(predicted.next() * 2) == 1;
    // Hole 1 is tried before hole 4, and a capture ends the draws: 0.7 loses the ship after one,
    // while 0.2 then 0.9 loses it after two.
    bool second = !first && static_cast<int>(predicted.next() * 2) == 1;
    EXPECT_EQ(f.ship().active, first || second ? 0 : 1) << seed;
    EXPECT_EQ(f.draws(), first ? 1u : 2u) << seed;
    EXPECT_EQ(f.ship().x, 10);  // nothing else of the record changes
    EXPECT_EQ(f.ship().armor, 8);
  }
}

TEST(Hazards, AnInactiveShipMeetsNeither) {
  HazardFixture f;
  f.ship().active = 0;
  f.state.warperX = f.ship().x;
  f.state.warperY = f.ship().y;
  f.state.blackHole[2] = {f.ship().x, f.ship().y};
  // Damage leaves something to repair, so the unchanged armor and the zero draws come from the
  // ship being inactive.
  f.ship().armor = 2;
  f.keys(" ");
  ASSERT_TRUE(f.run([&] {
    checkWarper(f.game);
    checkBlackHoles(f.game);
  }));
  EXPECT_EQ(f.draws(), 0u);
  EXPECT_EQ(f.ship().armor, 2);
  EXPECT_EQ(f.text(1), "");
  EXPECT_FALSE(f.host.keys.empty());
}

}  // namespace
}  // namespace vastaron
