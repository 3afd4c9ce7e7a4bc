// The computer player's two levels.
#pragma once

#include <optional>
#include <string>

namespace vastaron::opponent {

enum class Level {
  Easy,    // greedy rules: shoot what is in reach, else go for the nearest enemy
  Normal,  // scored candidate actions: danger, progress, repairs, markets
};

// "easy" or "normal"; nothing for another word.
std::optional<Level> levelNamed(const std::string& name);
const char* levelName(Level level);

}  // namespace vastaron::opponent
