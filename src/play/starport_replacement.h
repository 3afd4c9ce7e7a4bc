// Rebuilding a destroyed StarPort at the Space Port.
#pragma once

#include "state/game.h"

namespace vastaron {

void replaceStarPort(Game& g);
struct PortLocation {
  float x, y;
};
PortLocation enterPortLocation(Game& g);
// False for the Space Port's place, the other player's StarPort (standing or
// not), any planet, a place between cells, or farther than 60 from (0, 0).
// Written so that a value that is not a number is refused.
bool portLocationAllowed(const GameState& state, float x, float y);

}  // namespace vastaron
