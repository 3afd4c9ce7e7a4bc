// The data page of the ship docked at the Space Port, printed below the menu.
#include "play/ship_data.h"

#include "play/key_readers.h"
#include "play/panel.h"

namespace vastaron {

void showShipData(Game& g) {
  Screen& s = g.screen;
  // The same lines as the status panel, from the left edge.
  for (const std::string& line : shipStatusLines(g.state)) s.printText(line, true);
  s.endLine();
  s.printText("Press any key to continue...", true);
  waitKey(g);
}

}  // namespace vastaron
