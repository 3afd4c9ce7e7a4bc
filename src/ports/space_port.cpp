// Temporary scaffolding, replaced by the real routines.
#include "ports/space_port.h"
namespace vastaron {
void visitSpacePort(Game& g) {}
}  // namespace vastaron
