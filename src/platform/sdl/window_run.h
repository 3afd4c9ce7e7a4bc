// The game in a real window with sound. This header is free of SDL so the
// program's entry can include it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "platform/common/program_loop.h"
#include "platform/common/run_plan.h"
#include "platform/common/settings.h"

namespace vastaron {

// How the window looks and sounds: the saved settings with the command
// line's on top.
struct WindowLook {
  std::string pictureDirectory = ".";  // where F12 saves the screen
  bool fullscreen = false;
  int scale = 0;                     // 0: the saved place, or the default size
  std::optional<WindowPlace> place;  // the window's saved size and place
  bool integerScale = false;
  bool keyBar = false;  // buttons for the wait's keys under the picture
  ScaleFilter scaleFilter = ScaleFilter::Sharp;
  bool mute = false;  // starts muted: no audio device until F3 unmutes
  int volume = kMaxVolume;
  // Changes made in play (fullscreen, the window's place, mute, volume) go
  // here; none is kept when null.
  SettingsStore* settings = nullptr;
  // A problem found at the start (no folder for saved games, settings that
  // cannot be kept), told in the title for a while; "" for none.
  std::string startNotice;
};

// Opens the window, runs the plan until it ends and closes the window. The
// exit status is the run's end (platform/common/run_end.h): 0 when the game
// ended (quit, game over, the window closed, its round limit), 1 when the
// window could not be opened, the game failed or a replay went another way,
// 2 when the record file or the output directory cannot be made.
int runWindow(const RunPlan& plan, const WindowLook& look, const ProgramFunction& program, std::ostream& err);

}  // namespace vastaron
