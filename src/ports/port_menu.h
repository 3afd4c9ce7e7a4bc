// Keys and exits shared by the StarPort, planet and Space Port screens.
#pragma once

#include "core/game.h"

namespace vastaron {

// Polls until a key arrives; upper-cased.
std::string readMenuKey(Game& g);
// Polls until Y or N (upper-cased), then prints the key and ends the line.
std::string readYesNoKey(Game& g);
// The end of a visit: the wait when the action is spent, Q spends it.
void finishVisit(Game& g, const std::string& lastKey);
// The repair questions, shared by the StarPort (400) and the Space Port (600).
void repairShip(Game& g, float pricePerPoint);

}  // namespace vastaron
