// The two actions that never end a ship's turn.
#pragma once

#include "state/game.h"

namespace vastaron {

void fireRetros(Game& g);
void jettisonCargo(Game& g);

}  // namespace vastaron
