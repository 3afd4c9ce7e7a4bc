// Temporary scaffolding, replaced by the real routines.
#include "ports/planet_landing.h"
namespace vastaron {
void landOnPlanet(Game& g) {}
}  // namespace vastaron
