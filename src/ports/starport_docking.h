// Docking at the player's own StarPort.
#pragma once

#include "core/game.h"

namespace vastaron {

void visitStarPort(Game& g);

}  // namespace vastaron
