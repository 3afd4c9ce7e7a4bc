// The map cursor shared by moving and attacking.
#pragma once

#include "core/game.h"

namespace vastaron {

// One inkey(); applies the cursor-key table to mapCursor; upper-cased result.
std::string readCursorKey(Game& g);
void printSelectionHelp(Game& g);
// Returns " " or "Q"; mapCursor holds the offset shown last.
std::string selectMapCell(Game& g, float limit, int nearColour);

}  // namespace vastaron
