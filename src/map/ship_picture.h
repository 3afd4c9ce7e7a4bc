// The large side view of a ship, centred on (320, 175).
#pragma once

#include "core/game.h"

namespace vastaron {

void drawShipPicture(Screen& screen, float n, const std::string& pod1, const std::string& pod2,
                     const std::string& pod3, const std::string& pod4, const std::string& retros,
                     float control);
void drawPodPicture(Screen& screen, float x, float y, const std::string& kind);

}  // namespace vastaron
