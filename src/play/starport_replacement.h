// Rebuilding a destroyed StarPort at the Space Port.
#pragma once

#include "state/game.h"

namespace vastaron {

void replaceStarPort(Game& g);
struct PortLocation { float x, y; };
PortLocation enterPortLocation(Game& g);

}  // namespace vastaron
