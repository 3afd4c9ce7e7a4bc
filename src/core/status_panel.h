// A ship's turn: the map, the status panel, the action menu and its dispatch.
#pragma once

#include "core/game.h"

namespace vastaron {

void showShipTurn(Game& g);
// Moves to column 45 of the cursor's row, prints s and ends the line.
void printPanelLine(Game& g, const std::string& s);
// Draws the map view, the panel and the menu; works out placeKind/placePlanet.
void drawShipPanel(Game& g);
// placeKind and placePlanet for the current ship.
void workOutPlace(Game& g);

}  // namespace vastaron
