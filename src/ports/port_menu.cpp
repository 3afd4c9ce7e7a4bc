// Temporary scaffolding, replaced by the real routines.
#include "ports/port_menu.h"
namespace vastaron {
std::string readMenuKey(Game& g) { return {}; }
std::string readYesNoKey(Game& g) { return {}; }
void finishVisit(Game& g, const std::string& lastKey) {}
void repairShip(Game& g, float pricePerPoint) {}
}  // namespace vastaron
