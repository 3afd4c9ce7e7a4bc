// Landing on a planet: mines, mining robots, minerals, makeshift repairs.
#pragma once

#include "state/game.h"

namespace vastaron {

void landOnPlanet(Game& g);
// Credits per ton at the own StarPort for minerals loaded at distance d from
// it, truncated to two decimals.
float cargoValueAt(float d);

}  // namespace vastaron
