#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32  // the account's own home folder
#include <pwd.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/common/user_folders.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

using testing::TempDir;

// POSIX only: the XDG variables, set for a test with setenv. Windows names its
// folders itself.
#ifndef _WIN32
// Sets environment variables for one test and puts them back after it.
class Environment {
 public:
  void set(const char* name, const std::string& value) {
    keep(name);
    setenv(name, value.c_str(), 1);
  }
  void unset(const char* name) {
    keep(name);
    unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : kept_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  void keep(const char* name) {
    const char* v = std::getenv(name);
    kept_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};
#endif

TEST(UserFolders, PicturesFolderFromUserDirs) {
  const struct {
    const char* text;
    const char* folder;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/p/Pictures"},
      {"# comment\n  XDG_PICTURES_DIR=\"/srv/pics/\"  \n", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/p/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/p/B"},  // the last wins
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the home folder itself means none
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},  // unquoted: not the file's form
      {"XDG_PICTURES_DIR=\"relative/pics\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/open\n", ""},
      {"#XDG_PICTURES_DIR=\"/commented\"\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(picturesFolderFrom(c.text, "/home/p"), c.folder) << c.text;
}

#ifndef _WIN32
TEST(UserFolders, BaseFoldersFollowXdgVariables) {
  Environment env;
  env.set("HOME", "/home/p");
  env.set("XDG_DATA_HOME", "/data/home");
  env.set("XDG_CONFIG_HOME", "/config/home");
  EXPECT_EQ(gameDataFolder(), "/data/home/vastaron");
  EXPECT_EQ(userConfigHome(), "/config/home");
  // Relative or empty values do not count, as the XDG conventions say.
  env.set("XDG_DATA_HOME", "data");
  env.set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(gameDataFolder(), "/home/p/.local/share/vastaron");
  EXPECT_EQ(userConfigHome(), "/home/p/.config");
  // So is a relative HOME: the home folder is the password entry's, never a
  // folder below wherever the game was started.
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_TRUE(pw && pw->pw_dir && pw->pw_dir[0] == '/');
  for (const char* home : {"relative/home", "", "."}) {
    SCOPED_TRACE(home);
    env.set("HOME", home);
    EXPECT_EQ(userHome(), pw->pw_dir);
    EXPECT_EQ(userConfigHome(), std::string(pw->pw_dir) + "/.config");
  }
}

// Without --dir the window keeps saved games in the data folder, which it
// makes, and screenshots in the pictures folder when there is one.
TEST(UserFolders, WindowFoldersWithAndWithoutDir) {
  TempDir dir("folders");
  Environment env;
  env.set("XDG_DATA_HOME", dir.file("data"));
  env.set("XDG_CONFIG_HOME", dir.file("config"));
  std::ostringstream err;
  EXPECT_EQ(chooseWindowFolders(std::string("games"), err).game, "games");
  EXPECT_EQ(chooseWindowFolders(std::string("games"), err).pictures, "games");
  EXPECT_FALSE(std::filesystem::exists(dir.file("data")));

  WindowFolders f = chooseWindowFolders(std::nullopt, err);
  EXPECT_EQ(f.game, dir.file("data") + "/vastaron");
  EXPECT_TRUE(std::filesystem::is_directory(f.game));
  EXPECT_EQ(f.pictures, f.game);  // no user-dirs.dirs

  std::filesystem::create_directories(dir.file("config"));
  dir.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + dir.file("pics") + "\"\n");
  EXPECT_EQ(chooseWindowFolders(std::nullopt, err).pictures, f.game);  // named, but not there
  std::filesystem::create_directories(dir.file("pics"));
  EXPECT_EQ(chooseWindowFolders(std::nullopt, err).pictures, dir.file("pics"));
  EXPECT_EQ(err.str(), "");

  // A data folder that cannot be made: the current directory, said.
  dir.write("blocked", "a file");
  env.set("XDG_DATA_HOME", dir.file("blocked"));
  f = chooseWindowFolders(std::nullopt, err);
  EXPECT_EQ(f.game, ".");
  EXPECT_NE(err.str().find("using the current directory"), std::string::npos) << err.str();
  // The window says it too, with the folder the games go to and why.
  EXPECT_NE(f.notice.find("games are saved in " + std::filesystem::current_path().string()), std::string::npos)
      << f.notice;
  EXPECT_NE(f.notice.find(dir.file("blocked")), std::string::npos) << f.notice;
  EXPECT_EQ(chooseWindowFolders(std::string("games"), err).notice, "");
}
#else
// Without --dir, saved games and the settings go to the roaming application
// data folder, made when missing, and screenshots to the Pictures folder.
TEST(UserFolders, WindowFoldersAreWindowsOwn) {
  namespace fs = std::filesystem;
  const char* appData = std::getenv("APPDATA");
  ASSERT_NE(appData, nullptr);
  const fs::path expected = fs::path(appData) / "Vastaron";
  EXPECT_EQ(fs::path(gameDataFolder()), expected);
  EXPECT_EQ(fs::path(settingsPath()), expected / "vastaron.ini");
  std::ostringstream err;
  const WindowFolders f = chooseWindowFolders(std::nullopt, err);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(fs::path(f.game), expected);
  EXPECT_TRUE(fs::is_directory(f.game));
  const fs::path pictures = userPicturesFolder();
  EXPECT_EQ(fs::path(f.pictures), pictures.empty() ? expected : pictures);
  if (!pictures.empty()) {
    EXPECT_EQ(pictures.filename(), "Pictures");
  }
  EXPECT_TRUE(fs::path(userHome()).is_absolute()) << userHome();
}
#endif

TEST(UserFolders, OldSavesAreToldOncePerFolder) {
  TempDir dir("folders");
  std::filesystem::create_directories(dir.file("old"));
  std::filesystem::create_directories(dir.file("data"));
  dir.write("old/VASTARON.SV2", "x");
  dir.write("old/VASTARON.SV7", "x");
  dir.write("old/VASTARON.SV0", "not a slot");
  std::filesystem::create_directories(dir.file("old/VASTARON.SV3"));  // not a file
  Settings settings;
  std::ostringstream err;
  EXPECT_TRUE(tellAboutOldSaves(dir.file("old"), dir.file("data"), settings, err));
  const std::string said = err.str();
  EXPECT_NE(said.find("saved games of before are in " + dir.file("old") + " (VASTARON.SV2, VASTARON.SV7)"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("--dir ."), std::string::npos) << said;
  EXPECT_EQ(settings.oldSavesTold, std::vector<std::string>{dir.file("old")});
  std::ostringstream again;
  EXPECT_FALSE(tellAboutOldSaves(dir.file("old"), dir.file("data"), settings, again));
  EXPECT_EQ(again.str(), "");
  // Nothing to tell: no slots, or the folder is the data folder itself.
  EXPECT_FALSE(tellAboutOldSaves(dir.file("data"), dir.file("data"), settings, again));
  dir.write("data/VASTARON.SV1", "x");
  EXPECT_FALSE(tellAboutOldSaves(dir.file("data"), dir.file("data"), settings, again));
  EXPECT_EQ(again.str(), "");
}

}  // namespace
}  // namespace vastaron
