// Firing at an enemy ship or StarPort within 3 cells.
#pragma once

#include "core/game.h"

namespace vastaron {

void attack(Game& g);

}  // namespace vastaron
