// Temporary scaffolding, replaced by the real routines.
#include "map/ship_picture.h"
namespace vastaron {
void drawShipPicture(Screen& screen, float n, const std::string& pod1, const std::string& pod2, const std::string& pod3, const std::string& pod4, const std::string& retros, float control) {}
void drawPodPicture(Screen& screen, float x, float y, const std::string& kind) {}
}  // namespace vastaron
