// Temporary scaffolding, replaced by the real routines.
#include "map/map_cursor.h"
namespace vastaron {
std::string readCursorKey(Game& g) { return {}; }
void printSelectionHelp(Game& g) {}
std::string selectMapCell(Game& g, float limit, int nearColour) { return {}; }
}  // namespace vastaron
