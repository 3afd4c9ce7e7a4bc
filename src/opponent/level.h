// The computer player's three levels.
#pragma once

#include <optional>
#include <string>

namespace vastaron::opponent {

enum class Level {
  Easy,    // greedy rules: shoot what is in reach, else go for the nearest enemy
  Normal,  // scored candidate actions: danger, progress, repairs, markets
  Hard,    // normal's scores on what the screen showed, with the fleet's joint plans looked ahead
};

// "easy", "normal" or "hard"; nothing for another word.
std::optional<Level> levelNamed(const std::string& name);
const char* levelName(Level level);

}  // namespace vastaron::opponent
