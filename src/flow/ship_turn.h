// A ship's turn: the map, the status panel, the action menu and its dispatch.
#pragma once

#include "state/game.h"

namespace vastaron {

void showShipTurn(Game& g);
// Draws the map view, the panel and the menu; works out placeKind/placePlanet.
void drawShipPanel(Game& g);
// placeKind and placePlanet for the current ship.
void workOutPlace(Game& g);

}  // namespace vastaron
