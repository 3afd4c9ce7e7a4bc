// A new galaxy: ports, planets, black holes and the starting fleets.
#pragma once

#include "state/game.h"

namespace vastaron {

void startNewGame(Game& g);

}  // namespace vastaron
