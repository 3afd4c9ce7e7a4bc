// The 25x25-cell map window around the current ship.
#pragma once

#include "state/game.h"

namespace vastaron {

void drawMapView(Game& g);
// True when map position (x, y) lies in the view around (viewX, viewY).
bool inView(const GameState& s, float x, float y);

}  // namespace vastaron
