// The whole galaxy at one pixel per map unit, with its legend.
#pragma once

#include "state/game.h"

namespace vastaron {

void showGalaxyOverview(Game& g);

}  // namespace vastaron
