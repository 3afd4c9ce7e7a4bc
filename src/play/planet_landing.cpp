// Landing on a planet: its mines go off first, then the player may mine
// (deploying robots on a fresh planet), plant mines or try a makeshift repair.
#include "play/planet_landing.h"

#include <cmath>

#include "play/key_readers.h"
#include "play/port_menu.h"
#include "rules/prices.h"
#include "rules/ship_rules.h"

namespace vastaron {

namespace {

// Intended: mines hit any ship that lands, its planter's included. Each pass
// draws the damage first and then the stop draw, which is always made.
void setOffMines(Game& g, Planet& planet, Ship& ship) {
  bool stop = false;
  do {
    planet.mines -= 1;
    ship.armor -= static_cast<float>(g.screen.rndInt(4) + 2);
    const bool luckyStop = g.screen.rndInt(8) == 1;
    stop = planet.mines <= 0 || ship.armor <= 0 || luckyStop;
  } while (!stop);
}

// True when the ship survived its landing.
bool landThroughMines(Game& g, Planet& planet, Ship& ship) {
  if (!(planet.mines > 0)) return true;
  setOffMines(g, planet, ship);
  const bool destroyed = ship.armor <= 0;
  if (destroyed) {
    ship.active = 0;
    g.state.turnUsed = true;
  }
  g.screen.printText(destroyed ? "Your ship was destroyed by mines!" : "Your ship was damaged by mines!", true);
  g.screen.printText("Press any key to continue...", true);
  waitKey(g);
  return !destroyed;
}

void printPlanetMenu(Game& g, const Planet& planet) {
  Screen& s = g.screen;
  if (planet.mines > 0) printTextThenNumber(g, "Remaining mines:", planet.mines);
  printTextThenNumber(g, "Available minerals:", planet.minerals);
  s.endLine();
  s.printText("1-LOAD CARGO (mine)", true);
  s.printText("2-PLANT MINES (next ship to arrive will be damaged)", true);
  s.printText("3-ATTEMPT MAKESHIFT REPAIRS", true);
  s.printText("Q-DONE", true);
  s.printText("C-CANCEL", true);
  s.printText("CHOICE:", false);
}

void loadMinerals(Game& g, Planet& planet, Ship& ship) {
  g.screen.printText("Cargo loaded..", true);
  g.state.turnUsed = true;
  const Player& owner = g.state.currentPlayerRecord();
  // Measured to the StarPort's place, whether or not it still stands.
  const float dx = planet.x - owner.portX;
  const float dy = planet.y - owner.portY;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Intended: the new value applies to the whole load, tons from elsewhere
  // included.
  ship.cargoValue = cargoValueAt(d);
  g.screen.printText("Your load will return", false);
  g.screen.printNumber(ship.cargoValue, false);
  g.screen.printText("credits per unit..", true);

  const float capacity = static_cast<float>(countPods(ship).cargoPods) * kTonsPerCargoPod;
  const float space = capacity - ship.cargo;
  if (planet.minerals >= space) {
    planet.minerals -= space;
    ship.cargo = capacity;
  } else {
    ship.cargo += planet.minerals;
    planet.minerals = 0;
  }
}

// A derelict in the free slot: 0 or 1 pod of a random kind, full armor.
// Intended: its name and type name stay as the slot last had them.
void joinFoundShip(Game& g, Ship& found, const Ship& lander) {
  found.active = 1;
  found.x = lander.x;
  found.y = lander.y;
  found.podCount = static_cast<float>(g.screen.rndInt(2));
  found.armor = fullArmor(found.podCount);
  found.cargo = 0;
  found.retros = kNoRetros;
  found.control = 0;
  for (int k = 1; k <= static_cast<int>(found.podCount); ++k) {
    static const char* const kKinds[] = {kCargoPod, kMissilePod, kLaserPod};
    found.pod[k] = kKinds[g.screen.rndInt(3)];
  }
}

void deployRobots(Game& g, Planet& planet, const Ship& lander) {
  planet.robots = 1;
  const int p = g.state.currentPlayer;
  const int slot = findFreeSlot(g.state, p);
  g.screen.printText("Mining robots deployed...", true);
  // One chance in ten of a derelict; the draw is made even with no free slot.
  const bool found = g.screen.rndInt(10) == 1;
  if (slot != 0 && found) {
    joinFoundShip(g, g.state.ship[p][slot], lander);
    g.screen.printText("You found a fully functional ship!", true);
  }
  waitKey(g);
}

// The five checks of "1", in order, each on what the earlier ones left.
void mine(Game& g, Planet& planet, Ship& ship, int cargoPods, float capacity) {
  if (cargoPods == 0) {
    ship.cargo = 0;
    g.screen.printText("YOU DON'T HAVE ANY CARGO SPACE!!!", true);
    waitKey(g);
  }
  if (cargoPods > 0 && ship.cargo >= capacity) {
    ship.cargo = capacity;
    g.screen.printText("YOUR HOLDS ARE ALREADY FULL!!!", true);
    waitKey(g);
  }
  if (planet.minerals == 0 && planet.robots == 1) {
    g.screen.printText("THERE'S NOTHING TO TAKE RIGHT NOW!!!", true);
    g.screen.printText("(you'll have to let the mining robots do their job first)", true);
    waitKey(g);
  }
  if (cargoPods > 0 && planet.robots == 1 && planet.minerals > 0 && ship.cargo < capacity)
    loadMinerals(g, planet, ship);
  if (planet.robots == 0) deployRobots(g, planet, ship);
}

void plantMines(Game& g, Planet& planet, const Ship& ship) {
  g.screen.printText("Plant nuclear mines? Are you sure? ", false);
  if (readYesNoKey(g, WaitPlace::PlantMines) != yesNoKeys::Yes) return;
  g.screen.endLine();
  g.screen.printText("Mines planted...", true);
  g.screen.endLine();
  g.state.turnUsed = true;
  planet.mines += 1 + ship.podCount;
}

// Intended: no message tells the outcome. One in six loses a point (and may
// lose the ship), two in six gain one.
void makeshiftRepair(Game& g, Ship& ship) {
  const float full = fullArmor(ship.podCount);
  if (ship.armor == full) {
    g.screen.printText("YOU DON'T NEED ANY REPAIRS!!!", true);
    waitKey(g);
    return;
  }
  if (!(ship.armor < full)) return;
  g.state.turnUsed = true;
  const int r = g.screen.rndInt(6) + 1;
  if (r == 1) {
    ship.armor -= 1;
    if (ship.armor <= 0) ship.active = 0;
  } else if (r >= 5) {
    ship.armor += 1;
  }
}

}  // namespace

float cargoValueAt(float d) { return std::floor((d / 40.0f + std::sqrt(d) / 6.0f) * 100.0f) / 100.0f; }

void landOnPlanet(Game& g) {
  Ship& ship = g.state.currentShipRecord();
  const int p = g.state.placePlanet;
  if (p < 1 || p > kPlanets) return;  // not standing on a planet: nothing to land on
  Planet& planet = g.state.planet[p];

  g.screen.clearScreen();
  // A ship destroyed by the mines goes straight to the end of its action.
  if (!landThroughMines(g, planet, ship)) return;

  std::string key;
  do {
    printPlanetMenu(g, planet);
    key = readMenuKey(g, WaitPlace::PlanetMenu);
    echoMenuKey(g, key);
    const int cargoPods = countPods(ship).cargoPods;
    const float capacity = static_cast<float>(cargoPods) * kTonsPerCargoPod;
    if (key == planetKeys::LoadCargo) mine(g, planet, ship, cargoPods, capacity);
    if (key == planetKeys::PlantMines) plantMines(g, planet, ship);
    if (key == planetKeys::Repair) makeshiftRepair(g, ship);
  } while (!visitLoopEnds(g, key));
  finishVisit(g, key);
}

}  // namespace vastaron
