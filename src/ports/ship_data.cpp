// The data page of the ship docked at the Space Port, printed below the menu.
#include "ports/ship_data.h"

#include "core/startup.h"
#include "screen/number_form.h"
#include "ships/ship_rules.h"

namespace vastaron {

// Prints the current ship's record line by line, then waits for a key. Showing the page also
// changes the record: the type name is worked out anew from the pods, and an empty or negative
// hold is set to zero along with its value.
void showShipData(Game& g) {
  Screen& s = g.screen;
  Ship& ship = g.state.currentShipRecord();
  s.printText("SHIP #:" + formatNumber(static_cast<float>(g.state.currentShip)), true);
  s.printText("NAME: " + ship.name, true);
  // Stored before it is printed, so a name left over from an earlier set of pods does not show.
  ship.typeName = shipTypeName(ship.podCount, ship.pod[1], ship.pod[2], ship.pod[3], ship.pod[4]);
  s.printText("SHIP TYPE: " + ship.typeName, true);
  std::string pods = "Pods: ";
  // Positions count from 1; a podCount of 2 lists pod[1] and pod[2].
  for (int k = 1; k <= fittedPositions(ship.podCount); ++k) pods += ship.pod[k] + " ";
  s.printText(pods, true);
  s.printText("Pod #: " + formatNumber(ship.podCount), true);
  s.printText("Cargo: " + formatNumber(ship.cargo), true);
  // No cargo, no value: cleared after the cargo line is shown.
  if (ship.cargo <= 0) {
    ship.cargo = 0;
    ship.cargoValue = 0;
  }
  s.printText("Cargo val: " + formatNumber(ship.cargoValue), true);
  // Current armor over the full figure for this pod count.
  s.printText("Armor: " + formatNumber(ship.armor) + "/" + formatNumber(fullArmor(ship.podCount)), true);
  s.printText("Location: " + formatNumber(ship.x) + "," + formatNumber(ship.y), true);
  s.printText(std::string("Retros: ") + (ship.retros == "R" ? "Yes" : "No"), true);
  s.printText(std::string("Control: ") + (ship.control == 1 ? "Robot" : "Human"), true);
  s.printText("Speed:" + formatNumber(shipSpeed(ship)), true);
  s.endLine();
  s.printText("Press any key to continue...", true);
  waitKey(g);
}

}  // namespace vastaron
