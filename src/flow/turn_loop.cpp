// Play in rounds: player 1 then player 2, each live ship in slot order taking
// one action followed by the hazards; then regrowth, the save/restore request
// and the test for the end of the game.
#include "flow/turn_loop.h"

#include "flow/ship_turn.h"
#include "play/drawing.h"
#include "play/hazards.h"
#include "play/key_readers.h"
#include "play/overview.h"
#include "play/save_menu.h"
#include "play/shipyard.h"
#include "rules/ship_rules.h"
#include "screen/program_end.h"

namespace vastaron {
namespace {

constexpr float kRoundIncome = 500;
constexpr float kMineralCeiling = 32000;

void placeWarper(Game& g) {
  g.state.warperX = static_cast<float>(g.screen.rndInt(241) - 170);
  g.state.warperY = static_cast<float>(g.screen.rndInt(241) - 170);
}

// One player's turn: every live ship in slot order, then the shipyard. A ship
// that appears in a later slot during the turn still gets its action now.
void playTurn(Game& g, int p) {
  GameState& s = g.state;
  s.currentPlayer = p;
  g.screen.keyOn(10);
  s.player[p].credits += kRoundIncome;
  placeWarper(g);
  for (int slot = 1; slot <= s.fleetSlots(); ++slot) {
    s.currentShip = slot;
    if (s.ship[p][slot].active == 1) showShipTurn(g);
    endOfAction(g);
    g.screen.checkTraps();
  }
  // A player who lost everything still passes through here: the income is
  // paid and the warper placed, but nothing moves (intended).
  if (s.player[p].portArmor > 0) runShipyard(g, p);
  g.screen.checkTraps();
}

bool someoneIsOut(const GameState& s) { return s.liveCount[1] == 0 || s.liveCount[2] == 0; }

}  // namespace

void startOfPlay(Game& g) {
  for (;;) {
    showGalaxyOverview(g);
    g.screen.keyOn(1);
    RoundEnd end;
    do end = runRound(g);
    while (end == RoundEnd::NextRound);
    if (end == RoundEnd::GameOver) gameOver(g);
    // Restored: the overview again, then a new round with player 1.
  }
}

RoundEnd runRound(Game& g) {
  GameState& s = g.state;
  for (int p = 1; p <= kPlayers; ++p) playTurn(g, p);
  regrowMinerals(g);
  g.screen.checkTraps();
  // The request is served here and the step run again: a new F1 request made
  // while the menu is open brings it back once more.
  while (s.optionsPending)
    if (runSaveMenu(g)) return RoundEnd::Restored;
  countLive(g);
  return someoneIsOut(s) ? RoundEnd::GameOver : RoundEnd::NextRound;
}

void endOfAction(Game& g) {
  // Both act only on a ship still active, so an empty slot and a ship lost
  // during its own action pass through unchanged. They follow every action,
  // a skip included, so a ship parked by a black hole risks it every turn
  // (intended).
  checkWarper(g);
  checkBlackHoles(g);
  g.state.shipTurnActive = false;
}

void countLive(Game& g) {
  GameState& s = g.state;
  for (int p = 1; p <= kPlayers; ++p) {
    s.liveCount[p] = s.player[p].portArmor > 0 ? 1 : 0;
    for (int slot = 1; slot <= s.fleetSlots(); ++slot)
      if (s.ship[p][slot].active == 1) ++s.liveCount[p];
  }
}

void regrowMinerals(Game& g) {
  for (int w = 1; w <= kPlanets; ++w) {
    Planet& planet = g.state.planet[w];
    if (planet.robots == 0 || !(planet.minerals < kMineralCeiling)) continue;
    // A planet just under the ceiling ends above it and then grows no more.
    planet.minerals += 500 + static_cast<float>(g.screen.rndInt(500) + 1);
  }
}

[[noreturn]] void gameOver(Game& g) {
  Screen& screen = g.screen;
  const GameState& s = g.state;
  // F1 and F10 stay armed through these screens, like everywhere in play
  // (intended): F10 at the end picture shows the overview, then page 0.
  screen.setPages(0, 0);
  screen.clearScreen();
  // The StarPort decides who is named dead, not the live count: a player
  // with ships but no StarPort is named too (intended).
  if (s.player[1].portArmor <= 0) screen.printText("Player 1 is dead.");
  if (s.player[2].portArmor <= 0) screen.printText("Player 2 is dead.");
  screen.printText("");
  screen.printText("Press any key to continue...");
  waitKey(g, WaitPlace::GameOver);
  screen.printText("");
  screen.printText("One moment...");
  screen.setPages(1, 0);
  screen.clearScreen();
  scatterWorldPictures(g);
  drawStarfield(g);
  drawShipPicture(screen, 3, kLaserPod, kMissilePod, kMissilePod, kCargoPod, kRetrosFitted, 1);
  screen.setPages(1, 1);
  waitKey(g, WaitPlace::GameOver);
  screen.setTextMode();
  screen.setPages(0, 0);
  screen.clearScreen();
  throw ProgramEnd{ProgramEnd::Reason::GameOver};
}

}  // namespace vastaron
