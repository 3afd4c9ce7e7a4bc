// The warper and the black holes, acting on the current ship after its action.
#pragma once

#include "state/game.h"

namespace vastaron {

void checkWarper(Game& g);
void checkBlackHoles(Game& g);

}  // namespace vastaron
