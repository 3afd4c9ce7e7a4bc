// The thirteen pictures captured from the picture sheet at start-up.
#pragma once

#include <array>

#include "screen/picture.h"

namespace vastaron {

struct Pictures {
  // shipIcon[p][k]: player p's icon for a ship with k pods (0-4), 13x3.
  std::array<std::array<Picture, 5>, 3> shipIcon{};
  std::array<Picture, 3> portPicture{};  // portPicture[p], 13x13
  Picture worldPicture;                  // 13x13, one version for both players
};

}  // namespace vastaron
