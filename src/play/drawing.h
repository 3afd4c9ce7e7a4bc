// The pictures drawn from lines and random dots.
#pragma once

#include "state/game.h"

namespace vastaron {

// The large side view of a ship, centred on (320, 175).
void drawShipPicture(Screen& screen, float n, const std::string& pod1, const std::string& pod2, const std::string& pod3,
                     const std::string& pod4, const std::string& retros, float control);
void drawPodPicture(Screen& screen, float x, float y, const std::string& kind);
// 300 random dots in grey, dark grey and white over the whole page.
void drawStarfield(Game& g);
// 70 world pictures at random places.
void scatterWorldPictures(Game& g);

}  // namespace vastaron
