// The neutral Galactic Space Port at (0, 0): a flat price for minerals,
// dearer repairs and retro rockets, Robot control, ready-made ships, a new
// StarPort and the docked ship's data page.
#include "play/space_port.h"

#include <cmath>

#include "play/key_readers.h"
#include "play/port_menu.h"
#include "play/ship_data.h"
#include "play/starport_replacement.h"
#include "rules/prices.h"
#include "rules/ship_rules.h"

namespace vastaron {

namespace {

std::string costLine(float price) { return "It will cost " + priceText(price) + " credits, you have"; }

void printSpacePortMenu(Game& g) {
  Screen& s = g.screen;
  s.printText("Welcome to the Galactic Space Port!", true);
  s.printText("1-UNLOAD CARGO", true);
  s.printText("2-REPAIR", true);
  s.printText("3-INSTALL RETROS", true);
  s.printText("4-UPGRADE TO ROBOT CONTROL", true);
  s.printText("5-BUY SCOUT SHIP", true);
  s.printText("6-BUY LIGHT TRANSPORT", true);
  s.printText("7-BUY DESTROYER (one with lasers)", true);
  s.printText("9-REPLACE STARBASE", true);
  s.printText("0-DISPLAY SHIP DATA", true);
  s.printText("Q-DONE", true);
  s.printText("C-CANCEL", true);
  s.printText("CHOICE:", false);
}

// The Space Port pays .75 a ton whatever the cargo would fetch at home; the
// home price is shown for comparison. Intended: cargo held without a cargo
// pod is lost here too.
void unloadCargoAtSpacePort(Game& g) {
  Screen& s = g.screen;
  Ship& ship = g.state.currentShipRecord();
  Player& owner = g.state.currentPlayerRecord();
  if (countPods(ship).cargoPods == 0) ship.cargo = 0;
  if (ship.cargo == 0) {
    s.printText("YOU DON'T HAVE ANY CARGO!!!", true);
    waitKey(g);
  }
  if (!(ship.cargo > 0)) return;
  s.printText("We pay " + priceText(kSpacePortPricePerTon) + " credits per ton, you have", false);
  s.printNumber(owner.credits, false);
  s.printText("credits and", false);
  s.printNumber(ship.cargo, false);
  s.printText("tons", true);
  s.printText("of minerals that you could sell to your starbase for", false);
  s.printNumber(std::floor(ship.cargo * ship.cargoValue), false);
  s.printText(".", true);
  printTextThenNumber(g, "We will buy it for a total of", std::floor(ship.cargo * kSpacePortPricePerTon));
  s.printText("Are you sure you want to sell it? ", false);
  if (readYesNoKey(g, WaitPlace::SellCargo) != yesNoKeys::Yes) return;
  s.printText("Cargo unloaded..", true);
  g.state.turnUsed = true;
  owner.credits = std::floor(owner.credits + ship.cargo * kSpacePortPricePerTon);
  ship.cargo = 0;
}

void upgradeToRobotControl(Game& g) {
  Ship& ship = g.state.currentShipRecord();
  Player& owner = g.state.currentPlayerRecord();
  bool refused = false;
  if (owner.credits < kRobotControlPrice) {
    g.screen.printText("YOU CAN'T AFFORD THAT!!!", true);
    refused = true;
  }
  if (ship.control == 1) {
    g.screen.printText("YOU ALREADY HAVE IT!!!", true);
    refused = true;
  }
  if (refused) {
    waitKey(g);
    return;
  }
  printTextThenNumber(g, costLine(kRobotControlPrice), owner.credits);
  // The retro-rocket question, "them" and all: the game's own words.
  g.screen.printText("Are you sure you want them? ", false);
  if (readYesNoKey(g, WaitPlace::RobotControl) != yesNoKeys::Yes) return;
  ship.control = 1;
  owner.credits -= kRobotControlPrice;
  g.screen.printText("Robots installed..", true);
  waitKey(g);
}

struct ShipOffer {
  float price;
  const char* name;  // as the price line calls it
  float podCount;
  const char* pod1;
};

constexpr ShipOffer kScout{kScoutPrice, "scout", 0, ""};
constexpr ShipOffer kLightTransport{kLightTransportPrice, "light transport", 1, kCargoPod};
constexpr ShipOffer kDestroyer{kDestroyerPrice, "destroyer", 1, kLaserPod};

// A ready-made ship in the lowest free slot, on the Space Port with 4 armor
// (below its maximum for a one-pod ship). Intended: no message confirms the
// purchase, and the slot keeps the name (and type name) of the ship that last
// used it.
void deliverShip(Game& g, Ship& ship, const ShipOffer& offer) {
  ship.active = 1;
  ship.x = 0;
  ship.y = 0;
  ship.armor = 4;
  ship.cargo = 0;
  ship.podCount = offer.podCount;
  if (offer.podCount > 0) ship.pod[1] = offer.pod1;
  ship.retros = kNoRetros;
  ship.control = 0;
  g.state.currentPlayerRecord().credits -= offer.price;
}

void buyShip(Game& g, const ShipOffer& offer) {
  Screen& s = g.screen;
  Player& owner = g.state.currentPlayerRecord();
  const bool affordable = owner.credits >= offer.price;
  if (!affordable) {
    s.printText("YOU CAN'T AFFORD THAT!!!", true);
    waitKey(g);
  }
  // The slot is looked for whether or not the price was refused.
  const int slot = findFreeSlot(g.state, g.state.currentPlayer);
  if (slot == 0) {
    s.printText("YOU CAN'T GET ANY MORE SHIPS!!!", true);
    s.printText("(you already have the maximum number)", true);
    waitKey(g);
  }
  if (slot == 0 || !affordable) return;
  printTextThenNumber(g,
                      "The " + std::string(offer.name) + " will cost " + priceText(offer.price) + " credits, you have",
                      owner.credits);
  s.printText("Do you want it? ", false);
  if (readYesNoKey(g, WaitPlace::BuyShip) != yesNoKeys::Yes) return;
  g.state.turnUsed = true;
  deliverShip(g, g.state.ship[g.state.currentPlayer][slot], offer);
}

}  // namespace

void visitSpacePort(Game& g) {
  g.screen.clearScreen();
  std::string key;
  do {
    printSpacePortMenu(g);
    key = readMenuKey(g, WaitPlace::SpacePortMenu);
    echoMenuKey(g, key);
    if (key == spacePortKeys::Unload) unloadCargoAtSpacePort(g);
    if (key == spacePortKeys::Repair) repairShip(g, kSpacePortRepairPrice);
    if (key == spacePortKeys::Retros) buyRetros(g, kSpacePortRetrosPrice, costLine(kSpacePortRetrosPrice));
    if (key == spacePortKeys::RobotControl) upgradeToRobotControl(g);
    if (key == spacePortKeys::Scout) buyShip(g, kScout);
    if (key == spacePortKeys::LightTransport) buyShip(g, kLightTransport);
    if (key == spacePortKeys::Destroyer) buyShip(g, kDestroyer);
    if (key == spacePortKeys::StarPort) replaceStarPort(g);
    if (key == spacePortKeys::ShipData) showShipData(g);
  } while (!visitLoopEnds(g, key));
  finishVisit(g, key);
}

}  // namespace vastaron
