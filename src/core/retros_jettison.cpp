// Temporary scaffolding, replaced by the real routines.
#include "core/retros_jettison.h"
namespace vastaron {
void fireRetros(Game& g) {}
void jettisonCargo(Game& g) {}
}  // namespace vastaron
