// The player's folders.
#include "platform/common/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "screen/system_calls.h"
#include "state/save_records.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// The XDG variables count only when they hold an absolute path.
std::string absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // An empty value is not an absolute path either, so a variable set to nothing counts as unset.
  return value && fs::path(value).is_absolute() ? std::string(value) : std::string();
}

// The variable's folder is used as it is; the fallback is joined to the home folder only when the
// variable gives none, and without a home the result is "".
std::string underHome(const char* variable, const char* fallback) {
  const std::string set = absoluteVariable(variable);
  if (!set.empty()) return set;
  const std::string home = userHome();
  return home.empty() ? std::string() : (fs::path(home) / fallback).string();
}
#endif

// The error code form does not throw, so a folder that cannot be examined counts as missing.
bool isDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// One value of user-dirs.dirs: a double-quoted "$HOME/..." or "/...", with
// backslash escapes; "" for anything else.
std::string userDirValue(const std::string& quoted, const std::string& home) {
  // The opening quote must be the very first character; a blank before it makes the value invalid.
  if (quoted.size() < 2 || quoted.front() != '"') return {};
  std::string value;
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    const char c = quoted[i];
    // The first unescaped quote closes the value, and only blanks may follow it. $HOME is replaced
    // only at the very start: with home /home/ann, "$HOME/Pictures" becomes /home/ann/Pictures.
    if (c == '"')
      return i + 1 == quoted.size() || quoted.find_first_not_of(" \t", i + 1) == std::string::npos
                 ? (value.rfind("$HOME", 0) == 0 ? home + value.substr(5) : value)
                 : std::string();
    // The character after a backslash is taken as it stands, so an escaped quote goes into the
    // value and does not close it.
    if (c == '\\' && i + 1 < quoted.size()) {
      value += quoted[++i];
      continue;
    }
    value += c;
  }
  // The text ran out before a closing quote.
  return {};
}

}  // namespace

std::string userHome() { return sys::homeFolder().string(); }

#ifdef _WIN32
// Windows keeps a game's own files, its settings among them, in the roaming
// application data folder, and pictures in the Pictures folder.
std::string userConfigHome() { return sys::knownFolder(sys::KnownFolder::AppData).string(); }
std::string userDataHome() { return userConfigHome(); }

std::string gameDataFolder() {
  const std::string data = userDataHome();
  return data.empty() ? std::string() : (fs::path(data) / "Vastaron").string();
}

std::string settingsFolder() { return gameDataFolder(); }
#else
std::string userConfigHome() { return underHome("XDG_CONFIG_HOME", ".config"); }
std::string userDataHome() { return underHome("XDG_DATA_HOME", ".local/share"); }

std::string gameDataFolder() {
  const std::string data = userDataHome();
  return data.empty() ? std::string() : (fs::path(data) / "vastaron").string();
}

std::string settingsFolder() {
  const std::string config = userConfigHome();
  return config.empty() ? std::string() : (fs::path(config) / "vastaron").string();
}
#endif

std::string picturesFolderFrom(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    const auto start = line.find_first_not_of(" \t");
    // Blank lines must be passed over before line[start] is looked at, as start is npos for them.
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string key = "XDG_PICTURES_DIR=";
    // The key includes the equals sign, so a longer name that begins the same way does not match,
    // nor does a blank before the sign.
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value = userDirValue(line.substr(start + key.size()), home);
    // A bad value is passed over without clearing an earlier good one.
    if (value.empty() || value[0] != '/') continue;
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    found = value;  // the last line wins, as in the shell
  }
  // Closing slashes are taken off the home folder as they were off the value, so "/home/ann/" and
  // "/home/ann" compare equal. The size test keeps the root "/" from becoming empty.
  std::string plainHome = home;
  while (plainHome.size() > 1 && plainHome.back() == '/') plainHome.pop_back();
  return found == plainHome ? std::string() : found;
}

std::string userPicturesFolder() {
#ifdef _WIN32
  const std::string pictures = sys::knownFolder(sys::KnownFolder::Pictures).string();
  return isDirectory(pictures) ? pictures : std::string();
#else
  const std::string config = userConfigHome();
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  // When the text names no folder this is "", which isDirectory turns down.
  const std::string folder = picturesFolderFrom(text.str(), userHome());
  return isDirectory(folder) ? folder : std::string();
#endif
}

// Gives bare file names in slot order, not full paths. A slot that cannot be examined is left out
// like a missing one.
std::vector<std::string> saveSlotsIn(const std::string& directory) {
  std::vector<std::string> found;
  for (int slot = 1; slot <= 9; ++slot) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(directory) / saveSlotName(slot), ec)) found.push_back(saveSlotName(slot));
  }
  return found;
}

WindowFolders chooseWindowFolders(const std::optional<std::string>& dir, std::ostream& err) {
  // A folder given by the player is passed on as it is; it is neither made nor checked here.
  if (dir) return {*dir, *dir, {}};
  const std::string data = gameDataFolder();
  std::error_code ec;
  if (!data.empty()) fs::create_directories(data, ec);
  // Whether the folder is there decides, not the error code, which only supplies the reason for
  // the message.
  if (data.empty() || !isDirectory(data)) {
    const std::string why = data.empty() ? std::string("no home folder") : data + ": " + ec.message();
    err << "vastaron: warning: no folder for saved games (" << why << "); using the current directory\n";
    // A separate error code keeps current_path from throwing; if it fails, the notice merely lacks
    // the folder's name.
    std::error_code here;
    return {".", ".",
            "games are saved in " + fs::current_path(here).string() + " (no folder for saved games: " + why + ")"};
  }
  const std::string pictures = userPicturesFolder();
  return {data, pictures.empty() ? data : pictures, {}};
}

bool tellAboutOldSaves(const std::string& here, const std::string& gameFolder, Settings& settings, std::ostream& err) {
  std::error_code ec;
  // The full path with links resolved is what gets remembered, so the same folder reached by
  // another route is recognised in a later run.
  const fs::path hereFull = fs::weakly_canonical(fs::absolute(here, ec), ec);
  // When the comparison itself fails, equivalent returns false and the folders count as different.
  if (ec || fs::equivalent(hereFull, gameFolder, ec)) return false;
  const std::vector<std::string> slots = saveSlotsIn(hereFull.string());
  // This comes before the folder is recorded, so a folder without saves is not marked as told and
  // can still be reported once it holds some.
  if (slots.empty()) return false;
  for (const auto& told : settings.oldSavesTold)
    if (told == hereFull.string()) return false;
  err << "vastaron: saved games of before are in " << hereFull.string() << " (";
  for (std::size_t i = 0; i < slots.size(); ++i) err << (i ? ", " : "") << slots[i];
  err << "); games are now saved in " << gameFolder << ". To play them, start the game there with\n"
      << "  vastaron --dir .\n"
      << "or move them into " << gameFolder << ". (This is said once.)\n";
  // Only the settings in memory change here; they must be written out for the next run to know of
  // it.
  settings.oldSavesTold.push_back(hereFull.string());
  return true;
}

}  // namespace vastaron
