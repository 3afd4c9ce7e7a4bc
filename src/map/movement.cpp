// Temporary scaffolding, replaced by the real routines.
#include "map/movement.h"
namespace vastaron {
void moveShip(Game& g) {}
}  // namespace vastaron
