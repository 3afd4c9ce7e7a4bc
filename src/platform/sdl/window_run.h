// The game in a real window with sound. This header is free of SDL so the
// program's entry can include it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/common/program_loop.h"

namespace vastaron {

struct WindowSettings {
  std::uint64_t seed = 1;
  std::string gameDirectory = ".";
  std::string dataDirectory;
};

// Opens the window, runs the game until it ends and closes the window.
// Exit status: 0 when the game ended (quit, game over or the window closed),
// 1 when the window could not be opened or the game failed.
int runWindow(const WindowSettings& settings, const ProgramFunction& program, std::ostream& err);

}  // namespace vastaron
