// Temporary scaffolding, replaced by the real routines.
#include "ports/ship_data.h"
namespace vastaron {
void showShipData(Game& g) {}
}  // namespace vastaron
