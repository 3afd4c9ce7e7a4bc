#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32  // the tests of links and of another user
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/settings.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

using testing::TempDir;

Settings parsed(const std::string& text, std::vector<std::string>& warnings) {
  return parseSettings(text, "vastaron.ini", warnings);
}

TEST(Settings, ReadsEverySetting) {
  std::vector<std::string> warnings;
  const Settings s = parsed(
      "[window]\nx = -20\ny = 40\nwidth = 1000\nheight = 700\nfullscreen = yes\n"
      "scale-filter = nearest\ninteger-scale = on\nkey-bar = yes\n"
      "[sound]\nmute = true\nvolume = 35\n"
      "[computer]\ndelay-ms = 250\n",
      warnings);
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  ASSERT_TRUE(s.window);
  EXPECT_EQ(*s.window, (WindowPlace{-20, 40, 1000, 700}));
  EXPECT_TRUE(s.fullscreen && s.integerScale && s.keyBar && s.mute);
  EXPECT_EQ(s.scaleFilter, ScaleFilter::Nearest);
  EXPECT_EQ(s.volume, 30);  // to the volume keys' steps
  EXPECT_EQ(s.computerDelayMs, 250);
}

// A bad value is said, with its setting, and that setting alone keeps its
// default; the rest of the file still counts.
TEST(Settings, ABadValueKeepsItsDefaultAndIsSaid) {
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {"[sound]\nvolume = loud\nmute = true\n", "[sound] volume takes a whole number from 0 to 100, not 'loud'"},
      {"[sound]\nvolume = 101\nmute = true\n", "not '101'"},
      {"[sound]\nvolume = -5\nmute = true\n", "not '-5'"},
      {"[sound]\nvolume = 99999999999\nmute = true\n", "not '99999999999'"},
      {"[sound]\nmute = maybe\nvolume = 100\n[sound]\nmute = true\n", "[sound] mute takes true or false"},
      {"[window]\nscale-filter = blurry\n[sound]\nmute = true\n", "takes sharp, nearest or linear, not 'blurry'"},
      {"[window]\nwidth = 10\nheight = 500\nx = 0\ny = 0\n[sound]\nmute = true\n", "[window] width takes"},
      {"[window]\nwidth = 800\nheight = 600\n[sound]\nmute = true\n", "needs all of x, y, width and height"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    const Settings s = parsed(c.text, warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].rfind("vastaron.ini: ", 0), 0u) << warnings[0];
    EXPECT_TRUE(s.mute) << c.text;
    EXPECT_EQ(s.volume, kMaxVolume) << c.text;
    EXPECT_EQ(s.scaleFilter, ScaleFilter::Sharp) << c.text;
    EXPECT_FALSE(s.window) << c.text;
  }
}

// A file that is not an ini file at all gives every default and one warning.
TEST(Settings, NotASettingsFileGivesTheDefaults) {
  for (const char* text : {"mute = true\nthis is not a setting\n", "[sound\nmute = true\n",
                           "\x7f"
                           "ELF\x02\x01"}) {
    std::vector<std::string> warnings;
    EXPECT_EQ(parsed(text, warnings), Settings{}) << text;
    ASSERT_EQ(warnings.size(), 1u) << text;
    EXPECT_NE(warnings[0].find("using the default settings"), std::string::npos) << warnings[0];
  }
}

// What the game writes reads back as the same settings, lines of other
// versions included, wherever they stood.
TEST(Settings, WrittenTextReadsBackTheSame) {
  Settings s;
  s.window = WindowPlace{12, -3, 1111, 777};
  s.fullscreen = true;
  s.scaleFilter = ScaleFilter::Linear;
  s.mute = true;
  s.volume = 60;
  s.computerDelayMs = 0;
  s.oldSavesTold = {"/home/someone/games", "/srv/with spaces"};
  s.others = {{"", "from-the-future", "1"}, {"window", "vsync", "adaptive"}, {"network", "peer", "host:9"}};
  std::vector<std::string> warnings;
  EXPECT_EQ(parsed(settingsText(s), warnings), s);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(parsed(settingsText(Settings{}), warnings), Settings{});
}

#ifndef _WIN32  // the XDG variables, set with setenv
TEST(Settings, PathFollowsTheConfigHome) {
  const char* kept = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = kept ? kept : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(settingsPath(), "/somewhere/config/vastaron/vastaron.ini");
  setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  EXPECT_EQ(settingsPath(), std::string(std::getenv("HOME")) + "/.config/vastaron/vastaron.ini");
  if (kept)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}
#endif

TEST(Settings, LoadingNeverFails) {
  TempDir dir("settings");
  std::ostringstream err;
  // No file: the defaults, silently.
  EXPECT_EQ(loadSettings(dir.file("none.ini"), err), Settings{});
  EXPECT_EQ(err.str(), "");
  // A folder, a huge file, a broken file: the defaults, with a warning.
  std::filesystem::create_directory(dir.file("folder.ini"));
  dir.write("huge.ini", std::string(100 * 1024, '#'));
  dir.write("broken.ini", "[sound\nmute = true\n");
  for (const char* name : {"folder.ini", "huge.ini", "broken.ini"}) {
    std::ostringstream warned;
    EXPECT_EQ(loadSettings(dir.file(name), warned), Settings{}) << name;
    EXPECT_NE(warned.str().find("vastaron: warning: "), std::string::npos) << name;
    EXPECT_NE(warned.str().find(dir.file(name)), std::string::npos) << warned.str();
  }
  dir.write("good.ini", "[sound]\nvolume = 20\n");
  EXPECT_EQ(loadSettings(dir.file("good.ini"), err).volume, 20);
}

TEST(Settings, SavingMakesTheFolderAndLeavesNoTemporaryFile) {
  TempDir dir("settings");
  const std::string path = dir.file("config/vastaron/vastaron.ini");
  Settings s;
  s.volume = 40;
  std::string error;
  ASSERT_TRUE(saveSettings(path, s, error)) << error;
  std::ostringstream err;
  EXPECT_EQ(loadSettings(path, err), s);
  s.volume = 50;
  ASSERT_TRUE(saveSettings(path, s, error)) << error;
  EXPECT_EQ(loadSettings(path, err).volume, 50);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("config/vastaron"))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  // A folder that cannot be made is an error that names it, not a crash.
  dir.write("plain-file", "x");
  EXPECT_FALSE(saveSettings(dir.file("plain-file/vastaron/vastaron.ini"), s, error));
  EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

// A write that cannot be put in place leaves no temporary file behind.
TEST(Settings, AFailedSaveLeavesNothingBehind) {
  TempDir dir("settings");
  std::filesystem::create_directories(dir.file("vastaron.ini/taken"));
  std::string error;
  EXPECT_FALSE(saveSettings(dir.file("vastaron.ini"), Settings{}, error));
  EXPECT_NE(error.find("vastaron.ini"), std::string::npos) << error;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// Changes in play are written once they have settled, and only real changes.
TEST(Settings, StoreWritesOnceChangesSettle) {
  TempDir dir("settings");
  const std::string path = dir.file("vastaron.ini");
  SettingsStore store(path, Settings{});
  std::ostringstream err;
  store.change([](Settings& s) { s.volume = kMaxVolume; }, 1000);  // no change
  EXPECT_FALSE(store.pending());
  for (int x = 0; x < 50; ++x) store.change([&](Settings& s) { s.window = WindowPlace{x, 0, 640, 480}; }, 1000 + x);
  store.writeIfDue(1049 + SettingsStore::kQuietMs - 1, err);
  EXPECT_FALSE(std::filesystem::exists(path));
  store.writeIfDue(1049 + SettingsStore::kQuietMs, err);
  EXPECT_FALSE(store.pending());
  EXPECT_EQ(loadSettings(path, err).window, (WindowPlace{49, 0, 640, 480}));
  store.change([](Settings& s) { s.mute = true; }, 5000);
  store.writeNow(err);  // the end of the run does not wait
  EXPECT_TRUE(loadSettings(path, err).mute);
  EXPECT_EQ(err.str(), "");
}

TEST(Settings, StoreThatCannotWriteSaysSoOnce) {
  TempDir dir("settings");
  dir.write("file", "x");
  SettingsStore store(dir.file("file/vastaron.ini"), Settings{});
  std::ostringstream err;
  for (int i = 1; i <= 3; ++i) {
    store.change([&](Settings& s) { s.volume = i * 10; }, 0);
    store.writeNow(err);
  }
  const std::string said = err.str();
  EXPECT_NE(said.find("the settings cannot be saved"), std::string::npos);
  EXPECT_EQ(said.find("cannot be saved"), said.rfind("cannot be saved"));
}

std::string bytesOf(const std::string& path) { return testing::readFile(path); }

#ifndef _WIN32  // symbolic links, and a child process as another user
// A settings file kept elsewhere behind a symbolic link (dotfiles) is written
// through the link: the file it names takes the new settings and keeps its
// permissions, the link stays, and nothing is left in either folder.
TEST(Settings, ALinkIsWrittenThroughToTheFileItNames) {
  namespace fs = std::filesystem;
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "to no file yet" : "to a settings file");
    TempDir dir("settings-link");
    fs::create_directories(dir.file("dotfiles"));
    fs::create_directories(dir.file("config/vastaron"));
    const std::string target = dir.file("dotfiles/vastaron.ini");
    if (!dangling) {
      dir.write("dotfiles/vastaron.ini", "[sound]\nvolume = 30\n");
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    }
    const std::string link = dir.file("config/vastaron/vastaron.ini");
    fs::create_symlink("../../dotfiles/vastaron.ini", link);
    std::ostringstream err;
    std::string notSaved;
    const Settings loaded = loadSettings(link, err, notSaved);
    SettingsStore store(link, loaded, notSaved);
    EXPECT_EQ(notSaved, "");
    EXPECT_EQ(store.settings().volume, dangling ? kMaxVolume : 30);
    store.change([](Settings& s) { s.volume = 60; }, 0);
    store.writeNow(err);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(loadSettings(target, err).volume, 60);
    if (!dangling) {
      EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const char* folder : {"dotfiles", "config/vastaron"})
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.file(folder)), fs::directory_iterator()), 1) << folder;
  }
}

#endif

// A file that is there but was not read whole, or is not a settings file, is
// the player's: the run goes on with the defaults, says once why its changes
// are not saved, and leaves the file exactly as it was. A NUL byte no longer
// ends the reading quietly with what came before it.
TEST(Settings, AFileThatWasNotReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"a broken line", "[sound\nmute = true\n", "is not a settings file (line 1)"},
      {"a NUL byte", std::string("[sound]\nvolume = 20\n\0[window]\n", 27) + "fullscreen = true\n",
       "is not a settings file (line 3)"},
      {"far too large", "# " + std::string(100 * 1024, 'x') + "\n", "cannot be read (larger than 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("settings-kept");
    dir.write("vastaron.ini", c.text);
    const std::string path = dir.file("vastaron.ini");
    std::ostringstream err;
    std::string notSaved;
    const Settings loaded = loadSettings(path, err, notSaved);
    EXPECT_EQ(loaded, Settings{});
    EXPECT_NE(notSaved.find(path + " " + c.why), std::string::npos) << notSaved;
    EXPECT_NE(err.str().find("not saved this run"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("not saved this run"), err.str().rfind("not saved this run")) << err.str();
    SettingsStore store(path, loaded, notSaved);
    for (int v : {10, 20}) {
      store.change([&](Settings& s) { s.volume = v; }, 0);
      store.writeNow(err);
    }
    EXPECT_EQ(bytesOf(path), c.text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
  }
}

#ifndef _WIN32
// A settings file the player may not read (as root, the game runs as nobody
// to meet the permission) keeps its settings; one the player may read is
// written as before.
TEST(Settings, AFileThePlayerMayNotReadIsKept) {
  const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
  if (::geteuid() == 0 && (!nobody || nobody->pw_uid == 0)) GTEST_SKIP() << "running as root with no other user";
  TempDir dir("settings-unreadable");
  const std::string path = dir.file("vastaron.ini");
  const std::string text = "[sound]\nvolume = 30\n";
  dir.write("vastaron.ini", text);
  std::filesystem::permissions(path, std::filesystem::perms::owner_write);
  if (nobody) {
    ASSERT_EQ(::chown(dir.str().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (nobody && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) ::_exit(3);
    std::ostringstream err;
    std::string notSaved;
    const Settings loaded = loadSettings(path, err, notSaved);
    SettingsStore store(path, loaded, notSaved);
    store.change([](Settings& s) { s.volume = 70; }, 0);
    store.writeNow(err);
    const bool said = notSaved.find("cannot be read (") != std::string::npos &&
                      err.str().find("not saved this run") != std::string::npos;
    ::_exit(said ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(bytesOf(path), text);
}
#endif

}  // namespace
}  // namespace vastaron
