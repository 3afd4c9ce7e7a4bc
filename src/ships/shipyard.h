// Designing, naming and buying ships at the end of a turn.
#pragma once

#include "core/game.h"

namespace vastaron {

void runShipyard(Game& g, int player);

}  // namespace vastaron
