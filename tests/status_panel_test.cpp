/*
 * Draws the ship panel and plays the action menu on a scripted keyboard, then reads the outcome
 * back from the screen's text and pixels and from the game state. PanelFixture supplies one lone
 * ship, and a test changes just what it is about before drawing. The StatusPanel tests draw
 * directly; the ActionMenu tests must queue their keys before running showShipTurn, which ends by
 * itself or when the keys run out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/ship_turn.h"
#include "play/panel.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::placeShip;
using testing::TestGame;

// The map draws 180 random numbers of dust each time the panel is drawn
// (there is no black hole in these views), so the draw count tells how many
// times the panel came up.
constexpr std::uint64_t kDrawsPerPanel = 180;

// One UTF-8 character per text cell.
// A ship of player 1 in slot 1 standing in empty space at (12, -5); the
// planets, black holes and ports are far away.
struct PanelFixture : TestGame {
  // Moving x alone is enough to keep these out of the view around x = 12. portArmor 20 leaves both
  // ports standing, as the player's own port at 0 or below offers no docking.
  PanelFixture() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    for (int p = 1; p <= 2; ++p) {
      state.player[p].portX = -900;
      state.player[p].portArmor = 20;
    }
    for (int w = 1; w <= kPlanets; ++w) state.planet[w].x = 900;
    for (int b = 1; b <= kBlackHoles; ++b) state.blackHole[b].x = -700;
    state.warperX = 800;
    placeShip(state, 1, 1, 12, -5, {"C", "M"}, 6).name = "S.S. Fixture";
  }
  // Stays player 1's slot 1 whoever the current player is, so a test for player 2 has to copy the
  // ship over.
  Ship& ship() { return state.ship[1][1]; }
  int pixel(int x, int y) const { return screen.page(0)[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  // A running total that the tests compare without subtracting a start value, so a random number
  // drawn before the first panel would break their counts.
  std::uint64_t draws() { return screen.random().draws(); }
};

TEST(StatusPanel, PrintsEveryRowOfTheShipRecordAndTheMenu) {
  PanelFixture f;
  f.ship().cargo = 40;
  f.ship().cargoValue = 2.75f;
  drawShipPanel(f.game);
  const std::vector<std::string> expected = testing::joinRows({
      {"Player 1"},
      testing::shipRows({1, "S.S. Fixture", "Ordanance Ship", "C M", " 2", " 40", " 2.75", " 6/ 8", " 12,-5", 7}),
      {""},
      testing::kActionMenuRows,
      {""},
  });
  // Entry i stands on screen row i + 2: "Player 1" on row 2, the twelve ship rows on 3 to 14, the
  // rule on 16, the menu on 17 to 21 and the place line, blank here, on 22.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(f.panel(static_cast<int>(i) + 2), expected[i]) << "row " << i + 2;
  EXPECT_EQ(f.ship().typeName, "Ordanance Ship");
}

TEST(StatusPanel, SetsTheTurnStateAndMarksTheShipsCell) {
  PanelFixture f;
  f.state.turnUsed = true;
  drawShipPanel(f.game);
  EXPECT_TRUE(f.state.shipTurnActive);
  EXPECT_EQ(f.state.viewX, 12);
  EXPECT_EQ(f.state.viewY, -5);
  EXPECT_FALSE(f.state.turnUsed);
  for (auto [x, y] : {std::pair{168, 168}, {182, 182}, {168, 182}, {175, 168}, {182, 175}})
    EXPECT_EQ(f.pixel(x, y), 14) << x << "," << y;
}

TEST(StatusPanel, RuleRowIsMendedByTheRightHandLineInThePlayerColour) {
  for (int player : {1, 2}) {
    PanelFixture f;
    f.state.currentPlayer = player;
    // currentShip stays 1, so player 2 needs a ship in that slot too; for player 1 this copies the
    // ship onto itself.
    f.state.ship[player][1] = f.ship();
    drawShipPanel(f.game);
    int colour = player == 1 ? 12 : 2;
    // Row 16 (pixels 210-223) runs to column 80 and would break the frame.
    for (int y : {0, 100, 210, 216, 223, 349}) EXPECT_EQ(f.pixel(639, y), colour) << y;
    EXPECT_EQ(f.panel(2), player == 1 ? "Player 1" : "Player 2");
  }
}

TEST(StatusPanel, PodsAndCargoEdgeForms) {
  struct Case {
    float podCount, cargo, cargoValue;
    const char* pods;
    const char* podNumber;
    const char* cargoRow;
    const char* valueRow;
    float cargoAfter, valueAfter;
  } cases[] = {
      {0, 0, 2.5f, "Pods:", "Pod #:  0", "Cargo:  0", "Cargo val:  0", 0, 0},
      {2, -3, 1.5f, "Pods: C M", "Pod #:  2", "Cargo: -3", "Cargo val:  0", 0, 0},
      {2, 7, 1.5f, "Pods: C M", "Pod #:  2", "Cargo:  7", "Cargo val:  1.5", 7, 1.5f},
  };
  for (const Case& c : cases) {
    PanelFixture f;
    // The pod entries C and M stay in the record, so the empty list in the first case shows that
    // the count decides how many are printed.
    f.ship().podCount = c.podCount;
    f.ship().cargo = c.cargo;
    f.ship().cargoValue = c.cargoValue;
    drawShipPanel(f.game);
    EXPECT_EQ(f.panel(6), c.pods);
    EXPECT_EQ(f.panel(7), c.podNumber);
    EXPECT_EQ(f.panel(8), c.cargoRow);
    EXPECT_EQ(f.panel(9), c.valueRow);
    // With a cargo of -3 the row still reads -3, but the field ends at 0 and the value row reads
    // 0: the record is cleared after the cargo row is written and before the value row.
    EXPECT_EQ(f.ship().cargo, c.cargoAfter);
    EXPECT_EQ(f.ship().cargoValue, c.valueAfter);
  }
}

TEST(StatusPanel, RetrosAndControlRows) {
  struct Case {
    const char* retros;
    float control;
    const char* retrosRow;
    const char* controlRow;
  } cases[] = {{"R", 1, "Retros: Yes", "Control: Robot"},
               {"-", 0, "Retros: No", "Control: Human"},
               {"", 0, "Retros: No", "Control: Human"}};
  for (const Case& c : cases) {
    PanelFixture f;
    f.ship().retros = c.retros;
    f.ship().control = c.control;
    drawShipPanel(f.game);
    EXPECT_EQ(f.panel(12), c.retrosRow);
    EXPECT_EQ(f.panel(13), c.controlRow);
  }
}

// Later checks override earlier ones, but placePlanet keeps what the planet search found: with
// planet 3 under the player's own port the kind is OwnStarPort and the number still 3, and if that
// port's armor is 0 the kind drops to None, not back to Planet. At (0, 0) SpacePort wins over all
// of these.
TEST(StatusPanel, PlaceKindFollowsPlanetsThenOwnPortThenTheSpacePort) {
  struct Case {
    const char* what;
    float x, y;
    bool planet3Here, planet7Here, ownPortHere, enemyPortHere;
    float ownArmor;
    PlaceKind placeKind;
    int placePlanet;
    const char* line;
  } cases[] = {
      {"empty space", 12, -5, false, false, false, false, 20, PlaceKind::None, 0, ""},
      {"a planet", 12, -5, true, false, false, false, 20, PlaceKind::Planet, 3, "5-LAND ON PLANET"},
      {"two planets, higher wins", 12, -5, true, true, false, false, 20, PlaceKind::Planet, 7, "5-LAND ON PLANET"},
      {"own StarPort over a planet", 12, -5, true, false, true, false, 20, PlaceKind::OwnStarPort, 3,
       "5-DOCK AT STARPORT"},
      {"destroyed own port over a planet", 12, -5, true, false, true, false, 0, PlaceKind::None, 3, ""},
      {"destroyed own port", 12, -5, false, false, true, false, -2, PlaceKind::None, 0, ""},
      {"enemy StarPort", 12, -5, false, false, false, true, 20, PlaceKind::None, 0, ""},
      {"Space Port", 0, 0, false, false, false, false, 20, PlaceKind::SpacePort, 0, "5-DOCK AT GALACTIC SPACE PORT"},
      {"Space Port over everything", 0, 0, true, true, true, false, 20, PlaceKind::SpacePort, 7,
       "5-DOCK AT GALACTIC SPACE PORT"},
      {"Space Port over a destroyed own port", 0, 0, false, false, true, false, 0, PlaceKind::SpacePort, 0,
       "5-DOCK AT GALACTIC SPACE PORT"},
  };
  for (const Case& c : cases) {
    PanelFixture f;
    f.state.placePlanet = 0;
    f.ship().x = c.x;
    f.ship().y = c.y;
    if (c.planet3Here) f.state.planet[3] = {c.x, c.y, 0, 0, 0};
    if (c.planet7Here) f.state.planet[7] = {c.x, c.y, 0, 0, 0};
    if (c.ownPortHere) f.state.player[1] = {c.x, c.y, 0, c.ownArmor};
    if (c.enemyPortHere) f.state.player[2] = {c.x, c.y, 0, 20};
    f.state.player[1].portArmor = c.ownArmor;
    drawShipPanel(f.game);
    EXPECT_EQ(f.state.placeKind, c.placeKind) << c.what;
    EXPECT_EQ(f.state.placePlanet, c.placePlanet) << c.what;
    EXPECT_EQ(f.panel(22), c.line) << c.what;
  }
}

TEST(StatusPanel, PanelLineStartsAtColumn45OfTheCursorRowAndEndsTheLine) {
  TestGame t;
  t.screen.locate(7, 3);
  printPanelLine(t.game, "ABC");
  EXPECT_EQ(t.screen.cursorRow(), 8);
  EXPECT_EQ(t.screen.cursorColumn(), 1);
  EXPECT_EQ(t.text(7), std::string(44, ' ') + "ABC");
}

TEST(ActionMenu, IgnoresOtherKeysAndFiveInEmptySpace) {
  PanelFixture f;
  // Off centre, so that the turn's reset of the cursor to 0, 0 can be seen.
  f.state.mapCursor = {4, -2};
  f.keys("a5x9{Left}{Enter}{Esc}{Up}6 0");
  ASSERT_TRUE(f.run([&] { showShipTurn(f.game); }));
  EXPECT_TRUE(f.state.turnUsed);
  EXPECT_EQ(f.state.mapCursor.dx, 0);
  EXPECT_EQ(f.state.mapCursor.dy, 0);
  EXPECT_EQ(f.draws(), kDrawsPerPanel);  // drawn once, never again
  EXPECT_EQ(f.panel(17), "0-SKIP");
  EXPECT_TRUE(f.host.keys.empty());
}

TEST(ActionMenu, OneWithoutRetrosDoesNothingAndReadsTheNextKey) {
  PanelFixture f;
  f.keys("1");
  // The script runs out while the menu waits again after "1".
  EXPECT_FALSE(f.run([&] { showShipTurn(f.game); }));
  EXPECT_EQ(f.draws(), kDrawsPerPanel);
  // The run was cut short by the end of the script, not by a choice, so the turn is still open.
  EXPECT_FALSE(f.state.turnUsed);
  EXPECT_TRUE(f.host.keys.empty());
  EXPECT_EQ(f.panel(17), "0-SKIP");
  EXPECT_EQ(f.panel(18), "1-FIRE RETROS (If you have them)");
  EXPECT_TRUE(f.host.tones.empty());
}

TEST(ActionMenu, CancelledMoveAndAttackBringThePanelBack) {
  // Q or q calls off the move or attack, and the 0 then skips from the redrawn panel: 2 * 180 =
  // 360 draws.
  for (const char* script : {"2Q0", "3q0"}) {
    PanelFixture f;
    f.keys(script);
    ASSERT_TRUE(f.run([&] { showShipTurn(f.game); })) << script;
    EXPECT_EQ(f.draws(), 2 * kDrawsPerPanel) << script;
    EXPECT_TRUE(f.host.keys.empty()) << script;
    EXPECT_TRUE(f.state.turnUsed);
    EXPECT_EQ(f.ship().x, 12);
    EXPECT_EQ(f.panel(17), "0-SKIP") << script;
  }
}

TEST(ActionMenu, CompletedMoveEndsTheTurnWithoutARedraw) {
  PanelFixture f;
  // Two steps right and one down, with the space to confirm: x goes from 12 to 14 and y from -5 to
  // -4, as down adds to y.
  f.keys("2{Right*2}{Down} ");
  ASSERT_TRUE(f.run([&] { showShipTurn(f.game); }));
  EXPECT_TRUE(f.state.turnUsed);
  EXPECT_EQ(f.ship().x, 14);
  EXPECT_EQ(f.ship().y, -4);
  EXPECT_EQ(f.draws(), kDrawsPerPanel);
}

TEST(ActionMenu, RetroMoveOntoAPlanetOffersLandingInTheSameTurn) {
  PanelFixture f;
  f.ship().retros = "R";
  f.state.planet[4] = {13, -5, 0, 0, 0};
  // 1 picks the retros, Y agrees, Right and space move the ship from x 12 to 13 onto planet 4, and
  // 0 then skips at the second panel, so the retro move itself does not end the turn.
  f.keys("1Y{Right} 0");
  ASSERT_TRUE(f.run([&] { showShipTurn(f.game); }));
  EXPECT_EQ(f.ship().retros, "-");
  EXPECT_EQ(f.ship().x, 13);
  EXPECT_EQ(f.draws(), 2 * kDrawsPerPanel);
  EXPECT_EQ(f.panel(12), "Retros: No");
  EXPECT_EQ(f.panel(22), "5-LAND ON PLANET");
  EXPECT_EQ(f.state.placeKind, PlaceKind::Planet);
  EXPECT_EQ(f.state.placePlanet, 4);
}

TEST(ActionMenu, JettisonRedrawsThePanelWithTheHoldCleared) {
  PanelFixture f;
  f.ship().cargo = 30;
  f.ship().cargoValue = 3.5f;
  // 4 asks to jettison, y confirms and 0 ends the turn from the redrawn panel; unlike a normal
  // move, dumping cargo does not use up the turn.
  f.keys("4y0");
  ASSERT_TRUE(f.run([&] { showShipTurn(f.game); }));
  EXPECT_EQ(f.draws(), 2 * kDrawsPerPanel);
  EXPECT_EQ(f.panel(8), "Cargo:  0");
  EXPECT_EQ(f.panel(9), "Cargo val:  0");
  EXPECT_EQ(f.ship().cargoValue, 0);
  EXPECT_TRUE(f.host.keys.empty());
}

}  // namespace
}  // namespace vastaron
