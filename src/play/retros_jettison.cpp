// Firing the retro rockets for an extra move, and dumping the cargo. Neither
// ends the ship's turn; the menu draws the panel again afterwards.
#include "play/retros_jettison.h"

#include <string>

#include "play/key_readers.h"
#include "play/layout.h"
#include "play/movement.h"
#include "play/panel.h"
#include "rules/ship_rules.h"
#include "screen/strings.h"

namespace vastaron {
namespace {

// Prints the question over the menu lines (rows 17-21; the place line on row 22
// stays) and waits for Y or N, either case. Nothing is echoed.
bool confirm(Game& g, const std::string& question, WaitPlace place) {
  g.screen.locate(layout::kPanelMenuRow, 1);
  printPanelLine(g, question);
  printPanelLine(g, "Are you sure? (Y/N)             ");
  for (int row = 19; row <= 21; ++row) printPanelLine(g, blanks(34));
  return readKeyFrom(g, place) == yesNoKeys::Yes;
}

}  // namespace

void fireRetros(Game& g) {
  if (!confirm(g, "Fire Retros?                    ", WaitPlace::FireRetros)) return;
  // The rockets are spent before the move, so a cancelled move still uses
  // them up (intended).
  g.state.currentShipRecord().retros = kNoRetros;
  moveShip(g);
}

void jettisonCargo(Game& g) {
  // Intended: an empty hold is asked about too, and "Y" still plays the sweep.
  if (!confirm(g, "Jettison cargo?                 ", WaitPlace::Jettison)) return;
  // The value per ton stays; the next panel clears it with the empty hold.
  g.state.currentShipRecord().cargo = 0;
  for (int f = 1500; f >= 40; f -= 20) g.screen.sound(static_cast<float>(f), 0.05f);
}

}  // namespace vastaron
