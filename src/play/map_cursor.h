// The map cursor shared by moving and attacking.
#pragma once

#include "state/game.h"

namespace vastaron {

// One inkey(); applies the cursor-key table to mapCursor; upper-cased result.
std::string readCursorKey(Game& g);
void printSelectionHelp(Game& g);
// Returns " " or "Q"; mapCursor holds the offset shown last.
std::string selectMapCell(Game& g, float limit, int nearColour);

// One pass of the selection loop: read a key, clamp, erase the box shown
// before the key, repair the frame, draw the box and print the distance.
// Returns the key read.
std::string selectionPass(Game& g, float limit, int nearColour);
// SQR(dx^2 + dy^2) of an offset, in single precision.
float cursorDistance(MapOffset offset);
// The distance cut (not rounded) to two decimals, as the readout shows it.
float cutToHundredths(float distance);

}  // namespace vastaron
