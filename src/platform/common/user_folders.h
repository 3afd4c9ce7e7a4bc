// The player's own folders, as the XDG base directory and user directory
// conventions name them: where settings, saved games and screenshots go when
// no --dir is given.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/settings.h"

namespace vastaron {

// $HOME when it is an absolute path (a relative one counts as unset, as the
// XDG conventions say), else the home folder of the user's password entry;
// "" when neither (on Windows %USERPROFILE%).
std::string userHome();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config ("" without a
// home); on Windows the roaming application data folder.
std::string userConfigHome();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; on Windows
// the roaming application data folder.
std::string userDataHome();

// The game's own data folder: <data home>/vastaron ("" without a home); on
// Windows %APPDATA%\Vastaron.
std::string gameDataFolder();
// The settings file's folder: <config home>/vastaron; on Windows the game's
// data folder.
std::string settingsFolder();

// The pictures folder named in the text of a user-dirs.dirs file
// (XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path); "" when the text
// names none, or names the home folder itself (which means none).
std::string picturesFolderFrom(const std::string& userDirsText, const std::string& home);
// The player's pictures folder from <config home>/user-dirs.dirs when it
// names one that exists; "" otherwise.
std::string userPicturesFolder();

// The save slot files VASTARON.SV1 ... VASTARON.SV9 that exist in `directory`.
std::vector<std::string> saveSlotsIn(const std::string& directory);

// Where a window run keeps its files.
struct WindowFolders {
  std::string game;      // save slots, and a picture file that overrides the installed one
  std::string pictures;  // F12's screenshots
  // What the player must be told in the window as well: "" when all is well.
  std::string notice;
};
// With --dir both are that folder. Without it, the game's data folder (made
// when missing) and the pictures folder, or the data folder when there is
// none; the current directory, with a warning on `err` and in `notice`, when
// no data folder can be made.
WindowFolders chooseWindowFolders(const std::optional<std::string>& dir, std::ostream& err);

// When `here` holds save slots and games are now kept in `gameFolder`, says on
// `err` where they are and how to play them, once: the folder is remembered
// in `settings`. True when it said so.
bool tellAboutOldSaves(const std::string& here, const std::string& gameFolder, Settings& settings, std::ostream& err);

}  // namespace vastaron
