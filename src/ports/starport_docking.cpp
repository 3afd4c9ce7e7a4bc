// Temporary scaffolding, replaced by the real routines.
#include "ports/starport_docking.h"
namespace vastaron {
void visitStarPort(Game& g) {}
}  // namespace vastaron
