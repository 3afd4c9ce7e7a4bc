// The computer player's levels by name.
#include "opponent/level.h"

namespace vastaron::opponent {

std::optional<Level> levelNamed(const std::string& name) {
  if (name == "easy") return Level::Easy;
  if (name == "normal") return Level::Normal;
  return std::nullopt;
}

const char* levelName(Level level) { return level == Level::Easy ? "easy" : "normal"; }

}  // namespace vastaron::opponent
