// The window's settings that stay from one run to the next: a small ini file
// in the player's config folder, read at start and written (atomically) when a
// setting changes in play. Command-line options override them for one run and
// are never written back.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vastaron {

// How the 640x350 page is stretched to the window.
enum class ScaleFilter {
  Sharp,    // whole multiples by nearest neighbour, then smoothly to the size
  Nearest,  // nearest neighbour straight to the size (uneven rows)
  Linear,   // smooth straight to the size (blurred)
};

const char* scaleFilterName(ScaleFilter f);
std::optional<ScaleFilter> scaleFilterFromName(const std::string& name);

// The window's size and place on the desktop when it is not fullscreen.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

constexpr int kMinWindowWidth = 320, kMinWindowHeight = 240;
constexpr int kVolumeStep = 10;
constexpr int kMaxVolume = 100;

struct Settings {
  std::optional<WindowPlace> window;  // none: the default size, centred
  bool fullscreen = false;
  ScaleFilter scaleFilter = ScaleFilter::Sharp;
  bool integerScale = false;
  bool keyBar = false;  // the buttons of the wait's keys under the picture
  bool mute = false;
  int volume = kMaxVolume;             // 0 to 100 per cent, in steps of 10
  std::optional<int> computerDelayMs;  // the computer player's pause between keys
  // Folders whose saved games from before the player has been told about.
  std::vector<std::string> oldSavesTold;
  // Lines this version does not know, kept as they were: section, name, value.
  struct Other {
    std::string section, name, value;
    bool operator==(const Other&) const = default;
  };
  std::vector<Other> others;

  bool operator==(const Settings&) const = default;
};

// Reads settings text. Each bad line or value is one warning (naming `source`
// and the line) and leaves that setting at its default; a text that is not an
// ini file at all gives the defaults for everything.
Settings parseSettings(const std::string& text, const std::string& source, std::vector<std::string>& warnings);
// The file's text: every setting with a comment saying what it takes.
std::string settingsText(const Settings& settings);

// $XDG_CONFIG_HOME/vastaron/vastaron.ini, or ~/.config/vastaron/vastaron.ini;
// "" when neither variable is set.
std::string settingsPath();

// The settings at `path`; a missing file gives the defaults silently, a
// broken or unreadable one the defaults with a warning on `err`.
Settings loadSettings(const std::string& path, std::ostream& err);
// The same, and `notSaved` says why changes made in play must not be written
// this run ("" when they may): a file that is there but could not be read,
// or is not a settings file, is the player's and is never written over.
Settings loadSettings(const std::string& path, std::ostream& err, std::string& notSaved);
// Writes the file through a temporary file renamed over it, making its folder
// when needed. A symbolic link is written through: the file it names is
// replaced, keeping its permissions, and the link stays. False with `error`
// set when it cannot.
bool saveSettings(const std::string& path, const Settings& settings, std::string& error);

// The settings of a window run: what the file said, changed in play and
// written back a moment after the last change (a window dragged across the
// desktop is one write, not hundreds), and at the end of the run.
class SettingsStore {
 public:
  // `path` "" keeps the changes for the run only, and so does a `notSaved`
  // reason (from loadSettings), which the first change says on `err`.
  SettingsStore(std::string path, Settings saved, std::string notSaved = {})
      : path_(std::move(path)), settings_(std::move(saved)), notSaved_(std::move(notSaved)) {}

  const Settings& settings() const { return settings_; }
  const std::string& path() const { return path_; }
  // Changes `settings`; a change that leaves them as they were writes nothing.
  // `nowMs` is any clock in milliseconds.
  void change(const std::function<void(Settings&)>& edit, std::uint64_t nowMs);
  // Writes when the last change is `kQuietMs` old; warnings go to `err`.
  void writeIfDue(std::uint64_t nowMs, std::ostream& err);
  void writeNow(std::ostream& err);
  bool pending() const { return dirty_; }

  static constexpr std::uint64_t kQuietMs = 500;

 private:
  std::string path_;
  Settings settings_;
  std::string notSaved_;
  bool dirty_ = false;
  bool warned_ = false;  // a folder that cannot be written is said once
  std::uint64_t changedAt_ = 0;
};

}  // namespace vastaron
