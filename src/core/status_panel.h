// A ship's turn: the map, the status panel, the action menu and its dispatch.
#pragma once

#include <string>
#include <vector>

#include "core/game.h"

namespace vastaron {

void showShipTurn(Game& g);
// The current ship's status from "SHIP #:" to "Speed:", as the panel and the
// Space Port's data page print it. Sets the ship's type name from its pods
// and clears the value of an empty hold (after the cargo line is made).
std::vector<std::string> shipStatusLines(GameState& s);
// Moves to column 45 of the cursor's row, prints s and ends the line.
void printPanelLine(Game& g, const std::string& s);
// Draws the map view, the panel and the menu; works out placeKind/placePlanet.
void drawShipPanel(Game& g);
// placeKind and placePlanet for the current ship.
void workOutPlace(Game& g);

}  // namespace vastaron
