// The status panel's lines at the right of the map view.
#include "play/panel.h"

#include "play/layout.h"
#include "rules/ship_rules.h"
#include "screen/number_form.h"

namespace vastaron {
namespace {

std::string podList(const Ship& ship) {
  std::string text = "Pods: ";
  const int fitted = fittedPositions(ship.podCount);  // never beyond the four positions
  for (int k = 1; k <= fitted; ++k) text += ship.pod[k] + " ";
  return text;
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
  lines.push_back(std::string("Retros: ") + (ship.retros == kRetrosFitted ? "Yes" : "No"));
  lines.push_back(std::string("Control: ") + (ship.control == 1 ? "Robot" : "Human"));
  lines.push_back("Speed:" + formatNumber(shipSpeed(ship)));
  return lines;
}

void printPanelLine(Game& g, const std::string& s) {
  g.screen.locateColumn(layout::kPanelColumn);
  g.screen.printText(s, true);
}

}  // namespace vastaron
