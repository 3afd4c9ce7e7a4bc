/*
 * Plays the retros and jettison prompts with scripted keys and checks what they leave in the
 * panel, the ship and the recorded tones. Each case builds a fresh fixture, queues its keys, then
 * runs the action, so no state carries over. A confirmed fireRetros goes on to read movement keys
 * from the same script, while jettisonCargo needs only the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/ship_turn.h"
#include "play/retros_jettison.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::placeShip;
using testing::TestGame;

// Player 2's ship in slot 3 on a planet at (-20, 8), with the panel drawn,
// so the place line on row 22 shows whether the prompts leave it alone.
struct RetrosFixture : TestGame {
  RetrosFixture() {
    state.currentPlayer = 2;
    state.currentShip = 3;
    for (int p = 1; p <= 2; ++p) state.player[p] = {-900, 0, 0, 20};
    // Other bodies go far off in x, clear of the short moves made here; planet 6 is placed after
    // this loop, which would otherwise move it too.
    for (int w = 1; w <= kPlanets; ++w) state.planet[w].x = 900;
    state.planet[6] = {-20, 8, 0, 0, 0};
    for (int b = 1; b <= kBlackHoles; ++b) state.blackHole[b].x = -700;
    state.warperX = 800;
    Ship& s = placeShip(state, 2, 3, -20, 8, {"C"}, 6);
    s.retros = "R";
    s.name = "S.S. Prompt";
    drawShipPanel(game);
  }
  Ship& ship() { return state.ship[2][3]; }
  // Columns 45 to 78 of row r, blanks kept.
  std::string panel(int r) const { return testing::columnsOf(row(r), 45, 78); }
};

TEST(Retros, PromptCoversTheMenuButNotThePlaceLine) {
  for (auto [action, question] : {std::pair{&fireRetros, "Fire Retros?                    "},
                                  {&jettisonCargo, "Jettison cargo?                 "}}) {
    RetrosFixture f;
    f.keys("N");
    ASSERT_TRUE(f.run([&] { action(f.game); }));
    // The question fills 32 columns and two blanks complete the panel's 34, so old menu text
    // cannot show through.
    EXPECT_EQ(f.panel(17), std::string(question) + "  ");
    EXPECT_EQ(f.panel(18), "Are you sure? (Y/N)               ");
    for (int r = 19; r <= 21; ++r) EXPECT_EQ(f.panel(r), std::string(34, ' ')) << r;
    EXPECT_EQ(f.panel(22).substr(0, 16), "5-LAND ON PLANET");
    EXPECT_EQ(testing::cellsOf(f.row(16))[44], "─");
  }
}

TEST(Retros, AnswerKeysAreUpperCasedAndOthersIgnored) {
  struct Case {
    const char* script;
    // False when the script runs out with the prompt still waiting, as when it holds only ignored
    // keys.
    bool answered;
    const char* retrosAfter;
  } cases[] = {{"n", true, "R"},         {"N", true, "R"},  {"1{Enter}{Esc}x{Up}", false, "R"},
               {"1{Enter}n", true, "R"}, {"yQ", true, "-"}, {"a{Enter}YQ", true, "-"}};
  for (const Case& c : cases) {
    RetrosFixture f;
    f.keys(c.script);
    EXPECT_EQ(f.run([&] { fireRetros(f.game); }), c.answered) << c.script;
    EXPECT_EQ(f.ship().retros, c.retrosAfter) << c.script;
    EXPECT_EQ(f.ship().x, -20);
  }
}

TEST(Retros, ConfirmedMoveKeepsTheShipsAction) {
  RetrosFixture f;
  // Two steps left and one up, then space to confirm: (-20, 8) becomes (-22, 7).
  f.keys("Y{Left*2}{Up} ");
  ASSERT_TRUE(f.run([&] { fireRetros(f.game); }));
  EXPECT_EQ(f.ship().retros, "-");
  EXPECT_EQ(f.ship().x, -22);
  EXPECT_EQ(f.ship().y, 7);
  EXPECT_FALSE(f.state.turnUsed);
}

TEST(Retros, CancelledMoveStillSpendsTheRetros) {
  RetrosFixture f;
  // Y spends the retros before the move starts, so leaving it with Q does not bring them back.
  f.keys("YQ");
  ASSERT_TRUE(f.run([&] { fireRetros(f.game); }));
  EXPECT_EQ(f.ship().retros, "-");
  EXPECT_EQ(f.ship().x, -20);
  EXPECT_FALSE(f.state.turnUsed);
}

TEST(Jettison, YesEmptiesTheHoldWithAFallingSweep) {
  // An empty hold must give the same full sweep as a loaded one.
  for (float cargo : {250.0f, 0.0f}) {
    RetrosFixture f;
    f.ship().cargo = cargo;
    f.ship().cargoValue = 2.5f;
    f.keys("y");
    ASSERT_TRUE(f.run([&] { jettisonCargo(f.game); }));
    EXPECT_EQ(f.ship().cargo, 0);
    EXPECT_EQ(f.ship().cargoValue, 2.5f);  // cleared by the next panel, not here
    // From 1500 down to 40 in steps of 20 is 1460 / 20 + 1 = 74 tones; whole numbers this small
    // are exact in a float, so equality holds.
    ASSERT_EQ(f.host.tones.size(), 74u) << cargo;
    for (std::size_t i = 0; i < f.host.tones.size(); ++i) {
      EXPECT_EQ(f.host.tones[i].first, 1500.0f - 20.0f * static_cast<float>(i));
      EXPECT_EQ(f.host.tones[i].second, 0.05f);
    }
    EXPECT_EQ(f.host.tones.back().first, 40.0f);
  }
}

TEST(Jettison, NoKeepsTheCargoSilently) {
  RetrosFixture f;
  f.ship().cargo = 90;
  f.keys("{Enter}n");
  ASSERT_TRUE(f.run([&] { jettisonCargo(f.game); }));
  EXPECT_EQ(f.ship().cargo, 90);
  EXPECT_TRUE(f.host.tones.empty());
}

}  // namespace
}  // namespace vastaron
