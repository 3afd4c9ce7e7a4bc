/*
 * Dirties a few ship and player fields, calls reset, then sweeps each player's ship slots from 0
 * through kMaxShips for leftover flags and names.
 */
#include <gtest/gtest.h>

#include "state/game_state.h"

namespace vastaron {
namespace {

TEST(GameStateReset, EverySlotEmptyAndEveryStringEmpty) {
  GameState s;
  s.ship[1][3].active = 1;
  s.ship[2][30].name = "S.S. Hood";
  s.player[1].credits = 5;
  s.reset();
  for (int p = 1; p <= kPlayers; ++p)
    for (int k = 0; k <= kMaxShips; ++k) {
      EXPECT_EQ(s.ship[p][k].active, 0);
      EXPECT_TRUE(s.ship[p][k].name.empty());
    }
  EXPECT_EQ(s.player[1].credits, 0);
}

}  // namespace
}  // namespace vastaron
