// Moving the current ship within its speed.
#pragma once

#include "state/game.h"

namespace vastaron {

void moveShip(Game& g);

}  // namespace vastaron
