// Temporary scaffolding, replaced by the real routines.
#include "map/overview.h"
namespace vastaron {
void showGalaxyOverview(Game& g) {}
}  // namespace vastaron
