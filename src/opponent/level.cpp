// The computer player's levels by name.
#include "opponent/level.h"

namespace vastaron::opponent {

// Maps level names to levels and back; matching is exact, so "Hard" gives nothing, and levelName's
// default case is what names Normal.
std::optional<Level> levelNamed(const std::string& name) {
  if (name == "easy") return Level::Easy;
  if (name == "normal") return Level::Normal;
  if (name == "hard") return Level::Hard;
  return std::nullopt;
}

const char* levelName(Level level) {
  switch (level) {
    case Level::Easy: return "easy";
    case Level::Hard: return "hard";
    default: return "normal";
  }
}

}  // namespace vastaron::opponent
