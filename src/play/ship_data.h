// The data page of the ship docked at the Space Port.
#pragma once

#include "state/game.h"

namespace vastaron {

void showShipData(Game& g);

}  // namespace vastaron
