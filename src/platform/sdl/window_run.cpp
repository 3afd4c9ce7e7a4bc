// The game in a window.
#include "platform/sdl/window_run.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <ostream>

#include "platform/sdl/sdl_host.h"

namespace vastaron {

int runWindow(const WindowSettings& settings, const ProgramFunction& program, std::ostream& err) {
  // Video and audio only: the joystick subsystem would make SDL's event wait
  // wake every millisecond.
  bool withAudio = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0;
  if (!withAudio && SDL_Init(SDL_INIT_VIDEO) != 0) {
    err << "vastaron: cannot start the window: " << SDL_GetError() << "\n";
    return 1;
  }
  // Without a display SDL falls back to drivers that show nothing; a game
  // nobody can see would wait for keys forever.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
      !(asked && !std::strcmp(asked, driver))) {
    err << "vastaron: no display to open the window on (--headless runs without one)\n";
    SDL_Quit();
    return 1;
  }
  int status = 0;
  try {
    auto screen = std::make_unique<Screen>();
    screen->setDirectory(settings.gameDirectory);
    SdlHost host(*screen, withAudio);
    screen->setHost(&host);
    GamePaths paths;
    paths.gameDirectory = settings.gameDirectory;
    paths.dataDirectory = settings.dataDirectory;
    const ProgramOutcome outcome = runGames(*screen, paths, settings.seed, program);
    screen->setHost(nullptr);
    if (!outcome.ended) {
      err << "vastaron: the game returned without ending\n";
      status = 1;
    }
  } catch (const std::exception& e) {
    err << "vastaron: error: " << e.what() << "\n";
    status = 1;
  }
  SDL_Quit();
  return status;
}

}  // namespace vastaron
