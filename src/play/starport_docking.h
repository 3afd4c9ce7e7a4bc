// Docking at the player's own StarPort.
#pragma once

#include "state/game.h"

namespace vastaron {

void visitStarPort(Game& g);

}  // namespace vastaron
