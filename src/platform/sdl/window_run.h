// The game in a real window with sound. This header is free of SDL so the
// program's entry can include it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/common/computer_keys.h"
#include "platform/common/network_play.h"
#include "platform/common/program_loop.h"
#include "platform/common/record_file.h"
#include "platform/common/settings.h"

namespace vastaron {

struct WindowSettings {
  std::uint64_t seed = 1;
  std::string gameDirectory = ".";
  std::string pictureDirectory = ".";  // where F12 saves the screen
  std::string dataDirectory;
  // This run's settings: the saved ones with the command line's on top.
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
  std::optional<std::string> recordFile;  // write every key delivered here
  std::optional<Recording> replay;        // play these keys (the seed is its own)
  // When set, the run's end leaves screen.txt, screen.png, sound.txt and
  // state.sav here, as a headless run does.
  std::optional<std::string> outDirectory;
  // The players the computer plays from the start (F2 hands over more).
  ComputerSettings computer;
  // A game with another machine (not owned): its seed is the game's, and the
  // keyboard types only while it is this side's turn.
  NetworkPlay* network = nullptr;
};

// Opens the window, runs the game until it ends and closes the window.
// Exit status: 0 when the game ended (quit, game over or the window closed),
// 1 when the window could not be opened or the game failed, 2 when the record
// file or the output directory cannot be made.
int runWindow(const WindowSettings& settings, const ProgramFunction& program, std::ostream& err);

}  // namespace vastaron
