// Temporary scaffolding, replaced by the real routines.
#include "map/combat.h"
namespace vastaron {
void attack(Game& g) {}
}  // namespace vastaron
