// Temporary scaffolding, replaced by the real routines.
#include "ships/ship_names.h"
namespace vastaron {
std::string randomShipName(Game& g) { return {}; }
const std::string& shipNameEntry(int r) { static std::string s; return s; }
}  // namespace vastaron
