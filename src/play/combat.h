// Firing at an enemy ship or StarPort within 3 cells.
#pragma once

#include "state/game.h"

namespace vastaron {

void attack(Game& g);

}  // namespace vastaron
