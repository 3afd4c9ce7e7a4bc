// The status panel's lines at the right of the map view, shared by the ship's
// turn, the map cursor, the retro and jettison questions and the Space Port's
// data page.
#pragma once

#include <string>
#include <vector>

#include "state/game.h"

namespace vastaron {

// The current ship's status from "SHIP #:" to "Speed:", as the panel and the
// Space Port's data page print it. Sets the ship's type name from its pods
// and clears the value of an empty hold (after the cargo line is made).
std::vector<std::string> shipStatusLines(GameState& s);
// Moves to column 45 of the cursor's row, prints s and ends the line.
void printPanelLine(Game& g, const std::string& s);

}  // namespace vastaron
