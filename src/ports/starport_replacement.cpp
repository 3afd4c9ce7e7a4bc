// Temporary scaffolding, replaced by the real routines.
#include "ports/starport_replacement.h"
namespace vastaron {
void replaceStarPort(Game& g) {}
PortLocation enterPortLocation(Game& g) { return {}; }
}  // namespace vastaron
