// A message for the player of the window that cannot wait for the terminal to
// be read: why a network game could not start, or that the other machine has
// left it. Shown in a box of its own over the window (or where the window
// would be), until the player closes it.
#pragma once

#include <string>

namespace vastaron {

void showWindowMessage(const std::string& text);

}  // namespace vastaron
