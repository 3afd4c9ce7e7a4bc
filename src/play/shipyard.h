// Designing, naming and buying ships at the end of a turn.
#pragma once

#include "state/game.h"

namespace vastaron {

void runShipyard(Game& g, int player);
// Draws the design's picture on page 1 behind the shown page 0, then copies it
// over in one go, so the player never sees the band cleared. Also brings the
// ship's pod codes and type name up to date.
void redrawShipPicture(Screen& screen, Ship& ship);

}  // namespace vastaron
