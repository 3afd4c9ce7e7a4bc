// The settings file: read with Debian's inih, written by us in the same form.
#include "platform/common/settings.h"

#include <ini.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "platform/common/user_folders.h"
#include "screen/system_calls.h"

namespace vastaron {
namespace {

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;
// inih reads lines of at most 200 bytes; longer values are not written.
constexpr std::size_t kMaxValueBytes = 160;
constexpr int kFarAway = 100000;  // no desktop is this large

// The window's place is taken only when all four numbers are there.
struct PlaceParts {
  std::optional<int> x, y, width, height;
  // This keeps parseSettingsText from adding a complaint about an incomplete place when a wrong
  // number has already been reported.
  bool bad = false;  // one of them was said to be wrong already
  bool any() const { return x || y || width || height; }
  bool whole() const { return x && y && width && height; }
};

// Everything one parse gathers, handed to onLine through the parser's user pointer. It is kept
// apart from the caller's data so that a file with a bad line can be dropped whole.
struct Reading {
  Settings settings;
  PlaceParts place;
  std::vector<std::string> warnings;
  std::string source;
};

std::optional<int> wholeNumber(const std::string& text, int low, int high) {
  // Nine characters at most, the minus sign included, keep the value within an int, so std::stoi
  // below cannot throw for range.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::size_t i = text[0] == '-' ? 1 : 0;
  // A lone minus sign has no digits and would make std::stoi throw.
  if (i == text.size()) return std::nullopt;
  for (std::size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  const int value = std::stoi(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Only these lower-case spellings count; anything else, such as True, gives no value and leads to
// a warning in onLine.
std::optional<bool> yesNo(const std::string& text) {
  if (text == "true" || text == "yes" || text == "on" || text == "1") return true;
  if (text == "false" || text == "no" || text == "off" || text == "0") return false;
  return std::nullopt;
}

// The parser calls this for each name and value. Returning 0 would mark the line as an error and
// cost the whole file its settings, so every path returns 1: a wrong value costs a warning and an
// unknown name is kept.
int onLine(void* user, const char* sectionC, const char* nameC, const char* valueC) {
  auto& r = *static_cast<Reading*>(user);
  auto& s = r.settings;
  const std::string section = sectionC, name = nameC, value = valueC;
  const auto bad = [&](const char* takes) {
    r.warnings.push_back(r.source + ": [" + section + "] " + name + " takes " + takes + ", not '" + value +
                         "'; using the default");
    return 1;
  };
  // The set function runs only with a number already within range, so the callers below store it
  // without checking.
  const auto number = [&](int low, int high, auto set) {
    if (const auto v = wholeNumber(value, low, high))
      set(*v);
    else
      return bad(("a whole number from " + std::to_string(low) + " to " + std::to_string(high)).c_str());
    return 1;
  };
  const auto flag = [&](bool& field) {
    if (const auto v = yesNo(value))
      field = *v;
    else
      return bad("true or false");
    return 1;
  };
  const auto placeField = [&](std::optional<int>& field, int low, int high) {
    // The value is tested here just to remember a failure; number tests it again to store it or to
    // warn.
    r.place.bad = r.place.bad || !wholeNumber(value, low, high);
    return number(low, high, [&](int v) { field = v; });
  };
  if (section == "window") {
    if (name == "x") return placeField(r.place.x, -kFarAway, kFarAway);
    if (name == "y") return placeField(r.place.y, -kFarAway, kFarAway);
    if (name == "width") return placeField(r.place.width, kMinWindowWidth, kFarAway);
    if (name == "height") return placeField(r.place.height, kMinWindowHeight, kFarAway);
    if (name == "fullscreen") return flag(s.fullscreen);
    if (name == "integer-scale") return flag(s.integerScale);
    if (name == "key-bar") return flag(s.keyBar);
    if (name == "scale-filter") {
      if (const auto f = scaleFilterFromName(value))
        s.scaleFilter = *f;
      else
        return bad("sharp, nearest or linear");
      return 1;
    }
  } else if (section == "sound") {
    if (name == "mute") return flag(s.mute);
    // The volume is rounded down to a whole step, so a value edited by hand lands on the same
    // levels as the rest: if the step were 10, 47 would become 40.
    if (name == "volume") return number(0, kMaxVolume, [&](int v) { s.volume = v / kVolumeStep * kVolumeStep; });
  } else if (section == "computer") {
    if (name == "delay-ms") return number(0, 60000, [&](int v) { s.computerDelayMs = v; });
  } else if (section == "notices") {
    if (name == "old-saves-told") {
      // The name may be repeated, and each line adds one folder; an empty value adds none.
      if (!value.empty()) s.oldSavesTold.push_back(value);
      return 1;
    }
  }
  // Recognised names have returned by now. What is left, including an unknown name in a known
  // section, is kept in file order so that settingsText can write it back.
  s.others.push_back({section, name, value});
  return 1;
}

// Failure is reported through error alone, since an empty file also returns an empty text. It is
// not cleared on success, so the caller must pass it in empty.
std::string readSmallFile(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  if (size > kMaxSettingsBytes) {
    error = "larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KB, so not a settings file";
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // Streaming an empty file sets the fail bit because no characters were copied; the size test
  // keeps that from counting as a read error.
  if (!(in && text << in.rdbuf()) && size > 0) {
    error = std::strerror(errno);
    return {};
  }
  return text.str();
}

// The settings a text holds; `badLine` the first line that is not one of a
// settings file (then everything is at its default), or 0.
Settings parseSettingsText(const std::string& text, const std::string& source, std::vector<std::string>& warnings,
                           int& badLine) {
  Reading r;
  r.source = source;
  // The parser would stop at a NUL byte, which no settings file holds.
  const auto nul = text.find('\0');
  badLine = nul == std::string::npos ? ini_parse_string(text.c_str(), onLine, &r)
                                     : 1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n'));
  // One bad line discards all values and warnings gathered so far, leaving the defaults and this
  // single message.
  if (badLine != 0) {
    warnings.push_back(source + ":" + std::to_string(badLine) +
                       ": not a line of a settings file (name = value, or [section]); using the default settings");
    return Settings{};
  }
  if (r.place.whole())
    r.settings.window = WindowPlace{*r.place.x, *r.place.y, *r.place.width, *r.place.height};
  else if (r.place.any() && !r.place.bad)
    r.warnings.push_back(source + ": the window's place needs all of x, y, width and height; using the default");
  warnings.insert(warnings.end(), r.warnings.begin(), r.warnings.end());
  return r.settings;
}

// The file that writing `path` reaches: the end of its chain of symbolic
// links (each link's text read from the link's own folder), or `path` itself.
std::string linkTarget(std::string path) {
  namespace fs = std::filesystem;
  // The limit ends a circle of links, which would otherwise be followed for ever.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    // symlink_status looks at the link itself and not at what it points to. A dangling link is
    // therefore followed to the missing file's name, which is where a new file belongs.
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) return path;
    // A relative link counts from its own folder: /a/b/x.ini pointing to ../c/x.ini becomes
    // /a/b/../c/x.ini.
    path = to.is_absolute() ? to.string() : (fs::path(path).parent_path() / to).string();
  }
  return path;
}

// A new file beside `target` that is this write's alone: made only where no
// file has its name, so two games writing at once (even with the same
// process number) never share one. Null with `error` set when none can be.
std::FILE* makeTemporaryFile(const std::string& target, std::filesystem::path& temp, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The first try for process 123 ends in .new-123, the next in .new-123.1.
    temp = target + ".new-" + std::to_string(sys::processId()) + (attempt ? "." + std::to_string(attempt) : "");
    if (std::FILE* f = sys::createNewFile(temp, error)) return f;
    // Only a taken name is worth another try; a missing permission or a full disk would fail
    // again.
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

const char* scaleFilterName(ScaleFilter f) {
  switch (f) {
    case ScaleFilter::Sharp: return "sharp";
    case ScaleFilter::Nearest: return "nearest";
    case ScaleFilter::Linear: return "linear";
  }
  // Reached only by a value outside the enumeration, for which the sharp name is still valid text
  // to write.
  return "sharp";
}

std::optional<ScaleFilter> scaleFilterFromName(const std::string& name) {
  // Comparing with scaleFilterName keeps reading and writing on the same spellings. A new filter
  // has to be added to this list as well as to the switch, or its written name would not be read
  // back.
  for (ScaleFilter f : {ScaleFilter::Sharp, ScaleFilter::Nearest, ScaleFilter::Linear})
    if (name == scaleFilterName(f)) return f;
  return std::nullopt;
}

Settings parseSettings(const std::string& text, const std::string& source, std::vector<std::string>& warnings) {
  int badLine = 0;
  return parseSettingsText(text, source, warnings, badLine);
}

std::string settingsText(const Settings& s) {
  std::ostringstream out;
  out << "[window]\n";
  // Without a known place the four lines are left out together, because the parser accepts the
  // place only as a whole.
  if (s.window) {
    out << "# where the window was, and its size, when it was not fullscreen\n"
        << "x = " << s.window->x << "\n"
        << "y = " << s.window->y << "\n"
        << "width = " << s.window->width << "\n"
        << "height = " << s.window->height << "\n";
  }
  out << "# true or false (F11 or Alt+Enter switches)\n"
      << "fullscreen = " << (s.fullscreen ? "true" : "false") << "\n"
      << "# sharp, nearest or linear\n"
      << "scale-filter = " << scaleFilterName(s.scaleFilter) << "\n"
      << "# true: whole multiples only, between black bars\n"
      << "integer-scale = " << (s.integerScale ? "true" : "false") << "\n"
      << "# true: buttons for the keys the game waits for, under the picture\n"
      << "key-bar = " << (s.keyBar ? "true" : "false") << "\n"
      << "\n[sound]\n"
      << "# true or false (F3 switches)\n"
      << "mute = " << (s.mute ? "true" : "false") << "\n"
      << "# 0 to 100 (F4 lower, F5 louder)\n"
      << "volume = " << s.volume << "\n";
  // The delay is written only when one is set, so an unset delay is still unset after the next
  // load.
  if (s.computerDelayMs) out << "\n[computer]\ndelay-ms = " << *s.computerDelayMs << "\n";
  bool noticesOpen = false;
  for (const auto& dir : s.oldSavesTold) {
    // A longer folder name could exceed the parser's line limit, and a newline would split the
    // entry into a second, false line. Such a folder is left out; 160 bytes plus the 17 of the
    // name and equals sign stay below 200.
    if (dir.size() > kMaxValueBytes || dir.find('\n') != std::string::npos) continue;
    // The heading waits for the first folder that passes the check, so no empty section is
    // written.
    if (!noticesOpen) out << "\n[notices]\n# folders whose old saved games the game has pointed out\n";
    noticesOpen = true;
    out << "old-saves-told = " << dir << "\n";
  }
  // Lines of other versions, in their sections; those before any section
  // come first, where the file's own comment is.
  std::string body = out.str(), top;
  std::string section;
  for (const auto& o : s.others) {
    const std::string line = o.name + " = " + o.value + "\n";
    // The first newline must be the one just added at the end; one inside the name or value would
    // break the line in two. The length test counts that newline too, so values of up to 159 bytes
    // pass.
    if (line.size() > kMaxValueBytes + o.name.size() + 3 || line.find('\n') + 1 != line.size()) continue;
    // Once a section has begun, an INI file has no way back to none, so these lines are collected
    // to go ahead of [window].
    if (o.section.empty()) {
      top += line;
      continue;
    }
    // A heading is written only where the section changes. A known section such as [window] can
    // therefore appear a second time, which onLine reads like the first.
    if (o.section != section) body += "\n[" + o.section + "]\n";
    section = o.section;
    body += line;
  }
  const std::string header =
      "# Vastaron's settings. The game writes this file when a setting changes in\n"
      "# play; command-line options override it for one run and are not written.\n\n";
  return header + (top.empty() ? "" : top + "\n") + body;
}

std::string settingsPath() {
  const std::string folder = settingsFolder();
  // With no settings folder the path is empty, which loadSettings answers with the defaults and
  // writeNow takes as nothing to write.
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / "vastaron.ini").string();
}

Settings loadSettings(const std::string& path, std::ostream& err) {
  std::string notSaved;
  return loadSettings(path, err, notSaved);
}

// A non-empty notSaved gives the reason why the file should be left alone: it exists but could not
// be read or parsed, and saving defaults over it would lose its contents. A missing file leaves it
// empty, so it can be created.
Settings loadSettings(const std::string& path, std::ostream& err, std::string& notSaved) {
  notSaved.clear();
  std::error_code ec;
  // A dangling link is a file not made yet, which a change may make.
  if (path.empty() || !std::filesystem::exists(path, ec)) return Settings{};
  std::string error;
  const std::string text = readSmallFile(path, error);
  if (!error.empty()) {
    err << "vastaron: warning: the settings file " << path << " cannot be read (" << error
        << "); using the default settings, and changes are not saved this run\n";
    notSaved = path + " cannot be read (" + error + ")";
    return Settings{};
  }
  std::vector<std::string> warnings;
  int badLine = 0;
  Settings s = parseSettingsText(text, path, warnings, badLine);
  for (const auto& w : warnings) err << "vastaron: warning: " << w << "\n";
  if (badLine != 0) {
    notSaved = path + " is not a settings file (line " + std::to_string(badLine) + ")";
    err << "vastaron: warning: the settings file " << path << " is left as it is: changes are not saved this run\n";
  }
  return s;
}

// The text goes into a temporary file beside the target and takes its place only once it is
// complete, so a failed write leaves the old settings as they were.
bool saveSettings(const std::string& path, const Settings& settings, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Replacing the path itself would put a plain file where a symbolic link was, so the link's end
  // is replaced instead.
  const std::string target = linkTarget(path);
  const fs::path file(target);
  // A bare file name has no parent folder to create, and ec then stays clear for the test below.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    error = file.parent_path().string() + ": " + ec.message();
    return false;
  }
  fs::path temp;
  int err = 0;
  std::FILE* f = makeTemporaryFile(target, temp, err);
  if (!f) {
    error = temp.string() + ": " + std::strerror(err);
    return false;
  }
  // The new file keeps the old one's permissions (a file kept private stays so).
  if (const fs::file_status old = fs::status(file, ec); !ec && fs::exists(old))
    fs::permissions(temp, old.permissions(), ec);
  const std::string text = settingsText(settings);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The data is flushed before the replacement, so errors that show up only then still stop it.
  // errno is read at once, before another call can change it.
  err = written ? sys::flushToDisk(f) : errno;
  if (!written || err != 0) {
    // The unfinished file is closed before its removal, since Windows does not normally delete an
    // open file.
    std::fclose(f);
    fs::remove(temp, ec);
  } else {
    err = sys::closeAndReplace(f, temp, target);
  }
  if (!written || err != 0) {
    // A failed write may leave errno at 0, whose text would read as success; EIO stands in for it.
    error = target + ": " + std::strerror(err ? err : EIO);
    return false;
  }
  return true;
}

void SettingsStore::change(const std::function<void(Settings&)>& edit, std::uint64_t nowMs) {
  // The edit works on a copy, so one that changes nothing neither causes a write nor restarts the
  // waiting time.
  Settings changed = settings_;
  edit(changed);
  if (changed == settings_) return;
  settings_ = std::move(changed);
  dirty_ = true;
  // Each real change starts the wait again, so a run of quick volume steps ends in one write.
  changedAt_ = nowMs;
}

void SettingsStore::writeIfDue(std::uint64_t nowMs, std::ostream& err) {
  // A change at 5000 is written by the first call at 5000 + kQuietMs or later; the caller has to
  // keep calling for this to happen.
  if (dirty_ && nowMs >= changedAt_ + kQuietMs) writeNow(err);
}

void SettingsStore::writeNow(std::ostream& err) {
  if (!dirty_) return;
  // The mark is cleared before the attempt, so a failed save is not repeated on every call but
  // waits for the next change.
  dirty_ = false;
  if (path_.empty() || !notSaved_.empty()) return;
  std::string error;
  // The save is tried each time, but its failure is reported once per store, as the reason is
  // likely to stay the same.
  if (!saveSettings(path_, settings_, error) && !warned_) {
    warned_ = true;
    err << "vastaron: warning: the settings cannot be saved: " << error << "\n";
  }
}

}  // namespace vastaron
