// Moving the current ship: one jump to a cell within its speed.
#include "play/movement.h"

#include "play/map_cursor.h"
#include "play/wait_table.h"
#include "rules/ship_rules.h"

namespace vastaron {

void moveShip(Game& g) {
  printSelectionHelp(g);
  for (;;) {
    Ship& ship = g.state.currentShipRecord();
    const float speed = shipSpeed(ship);
    const std::string key = selectMapCell(g, speed, Colour::LightCyan);
    if (key == mapCellKeys::Cancel) {
      g.state.turnUsed = false;
      return;
    }
    // The speed is worked out again for the test that decides the move.
    const float reach = shipSpeed(g.state.currentShipRecord());
    const MapOffset offset = g.state.mapCursor;
    if (cursorDistance(offset) > reach) {
      // Out of range: the selection goes on from the same cursor position.
      g.screen.beep();
      continue;
    }
    // Intended: Space on the ship's own cell is a move of length 0, which
    // still spends the action.
    Ship& mover = g.state.currentShipRecord();
    mover.x += static_cast<float>(offset.dx);
    mover.y += static_cast<float>(offset.dy);
    return;
  }
}

}  // namespace vastaron
