// Temporary scaffolding, replaced by the real routines.
#include "ships/shipyard.h"
namespace vastaron {
void runShipyard(Game& g, int player) {}
}  // namespace vastaron
