// Temporary scaffolding, replaced by the real routines.
#include "core/hazards.h"
namespace vastaron {
void checkWarper(Game& g) {}
void checkBlackHoles(Game& g) {}
}  // namespace vastaron
