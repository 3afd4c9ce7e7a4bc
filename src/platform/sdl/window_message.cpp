// The window's message box, SDL's own: it needs no renderer and works before
// the window opens. Without a display it shows nothing (the terminal has
// the same line).
#include "platform/sdl/window_message.h"

#include <SDL.h>

namespace vastaron {

void showWindowMessage(const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Vastaron", text.c_str(), nullptr);
}

}  // namespace vastaron
