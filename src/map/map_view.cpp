// Temporary scaffolding, replaced by the real routines.
#include "map/map_view.h"
namespace vastaron {
void drawMapView(Game& g) {}
bool inView(const GameState& s, float x, float y) { return {}; }
}  // namespace vastaron
