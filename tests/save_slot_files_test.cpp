// The real program, headless, saving a game over slot files it may not write,
// in a directory it may not write to, and past a file-size limit, the way a
// player meets them. Permissions mean nothing to root, so when the tests run
// as root the program runs as another user ("nobody"); without one those
// cases are skipped.
// POSIX only: other users, fork and file-size limits.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

// Title, overview, F1 "5" and its box at player 1's first ship, a round of
// skips with both shipyards left at once, then save to slot 3; the run ends
// waiting on the key after the save's closing message.
constexpr const char* kSaveKeys = "  {F1}5 0000Q0000Q13";
const std::string kOldGame = "an older game\r\n";

struct Account {
  uid_t uid;
  gid_t gid;
};

// Whom permissions stop: this process itself unless it is root, else nobody.
std::optional<Account> playerWithoutPrivileges() {
  if (::geteuid() != 0) return Account{::geteuid(), ::getegid()};
  const passwd* pw = ::getpwnam("nobody");
  if (!pw || pw->pw_uid == 0) return std::nullopt;
  return Account{pw->pw_uid, pw->pw_gid};
}

struct SaveRun {
  bool exited = false;
  int signal = 0;      // the signal that ended it, if one did
  std::string screen;  // screen.txt: what was shown when the run ended
};

// Runs the program in `dir` as `who`; with `fileLimit`, under that file-size
// limit and with SIGXFSZ at its default (ending the process), as a shell's
// ulimit -f leaves it.
SaveRun runSave(const fs::path& dir, const Account& who, std::optional<rlim_t> fileLimit = std::nullopt) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  if (::geteuid() == 0 && ::chown(out.c_str(), who.uid, who.gid) != 0)
    ADD_FAILURE() << "cannot hand " << out << " to the test user";
  const std::string dirText = dir.string(), outText = out.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (fileLimit) {
      const rlimit limit{*fileLimit, *fileLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_DFL);
    }
    if (::geteuid() == 0 && who.uid != 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0))
      ::_exit(126);
    ::execl(VASTARON_BINARY, VASTARON_BINARY, "--headless", "--seed", "1", "--dir", dirText.c_str(), "--out",
            outText.c_str(), "--keys", kSaveKeys, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  SaveRun run;
  run.exited = WIFEXITED(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.screen = readFile(out / "screen.txt");
  return run;
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

int lineCount(const std::string& text) {
  int n = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
  return n;
}

bool shows(const SaveRun& run, const std::string& text) { return run.screen.find(text) != std::string::npos; }

// A slot the player may not write keeps its game and the save says why; a
// directory the player may not write to is saved in place, as the game always
// did, since no temporary file can be made beside the slot. There, a slot that
// another game is writing in place (it holds the slot's lock) is not touched:
// the save fails as a file in use by another program does.
TEST(SaveSlotFiles, PermissionsDecideAsOpeningTheSlotForOutputWould) {
  const auto player = playerWithoutPrivileges();
  if (!player) GTEST_SKIP() << "running as root with no other user to run the game as";
  struct Case {
    const char* name;
    fs::perms slot, directory;
    bool saved;
    bool beingWritten = false;
  };
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms readWrite = readOnly | fs::perms::owner_write;
  const fs::perms lockedDirectory = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const fs::perms openDirectory = lockedDirectory | fs::perms::owner_write;
  const Case cases[] = {
      {"a write-protected slot", readOnly, openDirectory, false},
      {"a directory the player may not write to", readWrite, lockedDirectory, true},
      {"both", readOnly, lockedDirectory, false},
      {"a slot another game writes in place", readWrite, lockedDirectory, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir temp{"slot-files"};
    const fs::path dir = temp.path / "game";
    fs::create_directory(dir);
    fs::create_directory(dir / "out");
    const fs::path slot = dir / "VASTARON.SV3";
    std::ofstream(slot, std::ios::binary) << kOldGame;
    // The player owns the slot and the directory; the permissions are what
    // stop (or let) the save.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.c_str(), player->uid, player->gid), 0);
      ASSERT_EQ(::chown(slot.c_str(), player->uid, player->gid), 0);
      fs::permissions(temp.path, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    }
    fs::permissions(slot, c.slot);
    fs::permissions(dir, c.directory);
    const int other = c.beingWritten ? ::open(slot.c_str(), O_RDONLY) : -1;
    if (c.beingWritten) {
      ASSERT_EQ(::flock(other, LOCK_EX), 0);
    }
    const SaveRun run = runSave(dir, *player);
    if (other >= 0) ::close(other);
    fs::permissions(dir, fs::perms::owner_all);  // so the scratch directory can go
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal;
    const std::string kept = readFile(slot);
    if (c.saved) {
      EXPECT_TRUE(shows(run, "Game saved.. Press any key to continue...")) << run.screen;
      EXPECT_EQ(lineCount(kept), 317);
    } else {
      EXPECT_TRUE(shows(run, "ERROR CODE 70 ")) << run.screen;
      EXPECT_TRUE(shows(run, "Permission denied")) << run.screen;
      EXPECT_TRUE(shows(run, "Game not saved.. Press any key to continue...")) << run.screen;
      EXPECT_EQ(kept, kOldGame);
    }
    EXPECT_EQ(fs::status(slot).permissions() & fs::perms::all, c.slot);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"VASTARON.SV3", "out"}));
  }
}

// Past a file-size limit (ulimit -f) a write fails as on a full disk: the save
// is reported, the slot keeps its game, nothing is left beside it and the
// program goes on. 2 KB lets the screen's text (25 lines of 80 plain
// characters) be written at the end of the run, but not the 3 KB this save
// takes.
TEST(SaveSlotFiles, AFileSizeLimitIsAFullDiskNotAnEndedGame) {
  testing::TempDir temp{"slot-files"};
  const fs::path slot = temp.path / "VASTARON.SV3";
  std::ofstream(slot, std::ios::binary) << kOldGame;
  const SaveRun run = runSave(temp.path, Account{::geteuid(), ::getegid()}, 2048);
  EXPECT_TRUE(run.exited) << "ended by signal " << run.signal;
  EXPECT_TRUE(shows(run, "ERROR CODE 61 ")) << run.screen;
  EXPECT_TRUE(shows(run, "Disk full")) << run.screen;
  EXPECT_TRUE(shows(run, "Game not saved.. Press any key to continue...")) << run.screen;
  EXPECT_EQ(readFile(slot), kOldGame);
  EXPECT_EQ(namesIn(temp.path), (std::set<std::string>{"VASTARON.SV3", "out"}));
}

}  // namespace
}  // namespace vastaron
#endif
