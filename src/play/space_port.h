// The neutral Galactic Space Port at (0, 0).
#pragma once

#include "state/game.h"

namespace vastaron {

void visitSpacePort(Game& g);

}  // namespace vastaron
