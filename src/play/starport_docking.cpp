// Docking at the player's own StarPort: sell the cargo at its loading price,
// repair armor at 400 a point, fit retro rockets for 3000.
#include "play/starport_docking.h"

#include <cmath>

#include "play/key_readers.h"
#include "play/port_menu.h"
#include "rules/prices.h"
#include "rules/ship_rules.h"

namespace vastaron {

namespace {

void printStarPortMenu(Game& g) {
  Screen& s = g.screen;
  s.endLine();
  s.printText("1-UNLOAD CARGO", true);
  s.printText("2-REPAIR", true);
  s.printText("3-INSTALL RETROS", true);
  s.printText("Q-DONE", true);
  s.printText("C-CANCEL", true);
  s.printText("CHOICE:", false);
}

// Intended: cargo held without any cargo pod is lost, not sold.
void sellCargoAtStarPort(Game& g) {
  Ship& ship = g.state.currentShipRecord();
  Player& owner = g.state.currentPlayerRecord();
  if (countPods(ship).cargoPods == 0) ship.cargo = 0;
  if (ship.cargo == 0) {
    g.screen.printText("YOU DON'T HAVE ANY CARGO!!!", true);
    waitKey(g);
  }
  if (ship.cargo > 0) {
    g.screen.printText("Cargo unloaded..", true);
    g.state.turnUsed = true;
    owner.credits = std::floor(owner.credits + ship.cargo * ship.cargoValue);
    // Intended: the cargo value stays; the status panel clears it once it
    // sees no cargo.
    ship.cargo = 0;
  }
}

}  // namespace

void visitStarPort(Game& g) {
  g.screen.clearScreen();
  std::string key;
  do {
    printStarPortMenu(g);
    key = readMenuKey(g, WaitPlace::StarPortMenu);
    echoMenuKey(g, key);
    if (key == starPortKeys::Unload) sellCargoAtStarPort(g);
    if (key == starPortKeys::Repair) repairShip(g, kStarPortRepairPrice);
    if (key == starPortKeys::Retros)
      buyRetros(g, kStarPortRetrosPrice, "It will cost " + priceText(kStarPortRetrosPrice) + " credits, you have");
  } while (!visitLoopEnds(g, key));
  finishVisit(g, key);
}

}  // namespace vastaron
