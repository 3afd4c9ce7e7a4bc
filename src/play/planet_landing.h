// Landing on a planet: mines, mining robots, minerals, makeshift repairs.
#pragma once

#include "state/game.h"

namespace vastaron {

void landOnPlanet(Game& g);

}  // namespace vastaron
