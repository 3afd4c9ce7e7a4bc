// Random ship names.
#pragma once

#include "state/game.h"

namespace vastaron {

std::string randomShipName(Game& g);
// Name r (1-100) of the table, without the prefix.
const std::string& shipNameEntry(int r);

}  // namespace vastaron
