// One ship's turn: the map view around the ship, its status panel, the action
// menu and the dispatch of the chosen action.
#include "core/status_panel.h"

#include <algorithm>

#include "core/retros_jettison.h"
#include "map/combat.h"
#include "map/map_view.h"
#include "map/movement.h"
#include "ports/planet_landing.h"
#include "ports/space_port.h"
#include "ports/starport_docking.h"
#include "screen/number_form.h"
#include "screen/strings.h"
#include "ships/ship_rules.h"

namespace vastaron {
namespace {

constexpr int kPanelColumn = 45;

std::string podList(const Ship& ship) {
  std::string text = "Pods: ";
  const int fitted = fittedPositions(ship.podCount);  // never beyond the four positions
  for (int k = 1; k <= fitted; ++k) text += ship.pod[k] + " ";
  return text;
}

// Rows 2 to 16 of the panel: who, which ship, and what it carries.
void printShipStatus(Game& g) {
  GameState& s = g.state;
  g.screen.locate(2, 1);
  printPanelLine(g, "Player" + formatNumber(s.currentPlayer));
  for (const std::string& line : shipStatusLines(s)) printPanelLine(g, line);
  printPanelLine(g, "");
  printPanelLine(g, copies(36, characterOf(196)));
}

void printActionMenu(Game& g) {
  printPanelLine(g, "0-SKIP");
  printPanelLine(g, "1-FIRE RETROS (If you have them)");
  printPanelLine(g, "2-MOVE");
  printPanelLine(g, "3-ATTACK");
  printPanelLine(g, "4-JETTISON CARGO");
}

void printPlaceLine(Game& g) {
  switch (g.state.placeKind) {
    case 1: printPanelLine(g, "5-DOCK AT STARPORT"); break;
    case 2: printPanelLine(g, "5-LAND ON PLANET"); break;
    case 3: printPanelLine(g, "5-DOCK AT GALACTIC SPACE PORT"); break;
    default: break;
  }
}

bool isActionKey(const std::string& key, int placeKind) {
  if (key.size() != 1) return false;
  if (key[0] >= '0' && key[0] <= '4') return true;
  return key[0] == '5' && placeKind != 0;
}

// Polls until a key the menu accepts; every other key is dropped unechoed.
std::string readActionKey(Game& g) {
  g.screen.setWait(WaitPlace::ActionMenu, g.state.placeKind != 0 ? "012345" : "01234");
  for (;;) {
    std::string key = g.screen.inkey();
    if (isActionKey(key, g.state.placeKind)) return key;
  }
}

void visitPlace(Game& g) {
  switch (g.state.placeKind) {
    case 1: visitStarPort(g); break;
    case 2: landOnPlanet(g); break;
    case 3: visitSpacePort(g); break;
    default: break;
  }
}

// Carries out one menu choice; true when the panel is to be drawn again.
bool dispatchAction(Game& g, char key) {
  GameState& s = g.state;
  switch (key) {
    case '0':
      s.turnUsed = 1;
      return false;
    case '1':
      // Without retro rockets the key does nothing, not even a redraw.
      if (s.currentShipRecord().retros != "R") return false;
      fireRetros(g);
      return true;
    case '2':
      s.turnUsed = 1;
      moveShip(g);
      return s.turnUsed == 0;
    case '3':
      s.turnUsed = 1;
      attack(g);
      return s.turnUsed == 0;
    case '4':
      jettisonCargo(g);
      return true;
    case '5':
      s.turnUsed = 0;
      visitPlace(g);
      return s.turnUsed == 0;
    default:
      return false;
  }
}

}  // namespace

std::vector<std::string> shipStatusLines(GameState& s) {
  Ship& ship = s.currentShipRecord();
  std::vector<std::string> lines;
  lines.push_back("SHIP #:" + formatNumber(s.currentShip));
  lines.push_back("NAME: " + ship.name);
  ship.typeName = shipTypeName(ship.podCount, ship.pod[1], ship.pod[2], ship.pod[3], ship.pod[4]);
  lines.push_back("SHIP TYPE: " + ship.typeName);
  lines.push_back(podList(ship));
  lines.push_back("Pod #: " + formatNumber(ship.podCount));
  lines.push_back("Cargo: " + formatNumber(ship.cargo));
  // An emptied hold loses its value here, after the old cargo figure is shown.
  if (ship.cargo <= 0) {
    ship.cargo = 0;
    ship.cargoValue = 0;
  }
  lines.push_back("Cargo val: " + formatNumber(ship.cargoValue));
  lines.push_back("Armor: " + formatNumber(ship.armor) + "/" + formatNumber(fullArmor(ship.podCount)));
  lines.push_back("Location: " + formatNumber(ship.x) + "," + formatNumber(ship.y));
  lines.push_back(std::string("Retros: ") + (ship.retros == "R" ? "Yes" : "No"));
  lines.push_back(std::string("Control: ") + (ship.control == 1 ? "Robot" : "Human"));
  lines.push_back("Speed:" + formatNumber(shipSpeed(ship)));
  return lines;
}

void printPanelLine(Game& g, const std::string& s) {
  g.screen.locateColumn(kPanelColumn);
  g.screen.printText(s, true);
}

void workOutPlace(Game& g) {
  GameState& s = g.state;
  const Ship& ship = s.currentShipRecord();
  const Player& owner = s.currentPlayerRecord();
  s.placeKind = 0;
  for (int w = 1; w <= kPlanets; ++w)
    if (s.planet[w].x == ship.x && s.planet[w].y == ship.y) {
      s.placeKind = 2;
      s.placePlanet = w;
    }
  if (owner.portX == ship.x && owner.portY == ship.y) s.placeKind = 1;
  if (ship.x == 0 && ship.y == 0) s.placeKind = 3;
  // A destroyed own StarPort offers nothing, even when a planet shares its spot.
  if (s.placeKind == 1 && owner.portArmor <= 0) s.placeKind = 0;
}

void drawShipPanel(Game& g) {
  GameState& s = g.state;
  const Ship& ship = s.currentShipRecord();
  s.shipTurnActive = 1;
  s.viewX = ship.x;
  s.viewY = ship.y;
  drawMapView(g);
  g.screen.line(168, 168, 182, 182, 14, LineShape::Box);
  printShipStatus(g);
  g.screen.line(639, 0, 639, 349, playerColour(s.currentPlayer));
  printActionMenu(g);
  workOutPlace(g);
  printPlaceLine(g);
  s.turnUsed = 0;
}

void showShipTurn(Game& g) {
  GameState& s = g.state;
  drawShipPanel(g);
  for (;;) {
    std::string key = readActionKey(g);
    s.actionKey = key;
    s.mapCursor = MapOffset{};
    bool redraw = dispatchAction(g, key[0]);
    if (s.turnUsed == 1) return;
    if (redraw) drawShipPanel(g);
  }
}

}  // namespace vastaron
