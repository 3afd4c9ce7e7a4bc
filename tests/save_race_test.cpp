// Games saving the same slot at the same moment, as two windows of the game,
// two sandboxed instances or two machines sharing one home folder do. Every
// slot must end as one whole game, a save says "Game saved.." only when its
// game reached the slot, and no save fails because another runs beside it.
//
// Each writer runs in a process of its own; "in one PID namespace each" runs
// every writer as the first process of a namespace of its own, so all of them
// have the same process number. VASTARON_SAVE_RACE_PAIRS (and
// VASTARON_SAVE_RACE_ROUNDS) make the counts large for a measured run (ctest
// -L long); the unit run keeps them small.
// POSIX only: fork and PID namespaces.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "screen/files.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

constexpr int kNoNamespace = 125;  // a child's exit status when it may not make a PID namespace
constexpr const char* kSlot = "VASTARON.SV3";

int countFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

// Children wait at a gate until every one of them has started, so their saves
// overlap; closing the gate's write end lets them all through at once.
struct Gate {
  int fds[2] = {-1, -1};
  Gate() {
    if (::pipe(fds) != 0) ADD_FAILURE() << "no pipe for the gate";
  }
  ~Gate() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void waitAsChild() {
    ::close(fds[1]);
    char c;
    while (::read(fds[0], &c, 1) < 0 && errno == EINTR) {
    }
  }
  // For a process that only waits for a child of its own.
  void leave() {
    for (int& fd : fds) ::close(std::exchange(fd, -1));
  }
  void open() {
    ::close(fds[1]);
    fds[1] = -1;
  }
};

// Starts `body` in a child (the first process of a PID namespace of its own
// when `ownNamespace`); the child's exit status is what `body` returns.
pid_t startChild(Gate& gate, bool ownNamespace, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (ownNamespace) {
    if (::unshare(CLONE_NEWPID) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) ::_exit(kNoNamespace);
    const pid_t first = ::fork();
    if (first < 0) ::_exit(kNoNamespace);
    if (first != 0) {
      gate.leave();
      int status = 0;
      ::waitpid(first, &status, 0);
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
  }
  gate.waitAsChild();
  ::_exit(body());
}

int exitStatusOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The slot file a writer's whole game makes: 317 records, each naming the
// writer, as long as a saved game's.
std::string gameOf(char writer) {
  std::string text;
  for (int record = 1; record <= 317; ++record)
    text += formatRecord({std::string("writer ") + writer + " record", static_cast<float>(record), 1234.5f}) + "\r\n";
  return text;
}

int saveOnce(const std::string& dir, char writer) {
  SequentialFiles files;
  files.setDirectory(dir);
  int code = files.openOutputSafely(kSlot);
  for (int record = 1; record <= 317 && code == 0; ++record)
    code = files.writeItems({std::string("writer ") + writer + " record", static_cast<float>(record), 1234.5f});
  const int closed = files.closeAll();
  return code ? code : closed;
}

struct RaceCase {
  const char* name;
  int writers;
  bool ownNamespaces;
};

// Writers save their own game over the slot round after round while a reader
// reads it as fast as it can: the reader never sees anything but one whole
// game, and no save fails.
TEST(SaveRace, SavesBesideEachOtherNeverFailAndTheSlotIsAlwaysOneWholeGame) {
  const int rounds = countFromEnvironment("VASTARON_SAVE_RACE_ROUNDS", 100);
  const RaceCase cases[] = {
      {"two writers", 2, false},
      {"three writers", 3, false},
      {"two writers, one PID namespace each", 2, true},
  };
  for (const RaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir temp{"save-race"};
    const std::string dir = temp.str();
    const std::string old = "an older game\r\n";
    temp.write(kSlot, old);
    std::vector<std::string> games = {old};
    for (int w = 0; w < c.writers; ++w) games.push_back(gameOf(static_cast<char>('A' + w)));

    Gate gate;
    std::vector<pid_t> writers;
    for (int w = 0; w < c.writers; ++w)
      writers.push_back(startChild(gate, c.ownNamespaces, [&, w] {
        int failed = 0;
        for (int r = 0; r < rounds; ++r) failed += saveOnce(dir, static_cast<char>('A' + w)) != 0;
        return failed > 100 ? 100 : failed;
      }));
    // The reader stops when the writers are done: their end closes this pipe.
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t reader = startChild(gate, false, [&] {
      ::close(done[1]);
      ::fcntl(done[0], F_SETFL, O_NONBLOCK);
      int broken = 0;
      char c;
      while (::read(done[0], &c, 1) < 0 && errno == EAGAIN) {
        const std::string seen = readFile(fs::path(dir) / kSlot);
        bool whole = false;
        for (const std::string& g : games) whole = whole || seen == g;
        broken += !whole;
      }
      return broken > 100 ? 100 : broken;
    });
    ::close(done[0]);
    gate.open();
    int failedSaves = 0;
    bool noNamespace = false;
    for (pid_t w : writers) {
      const int status = exitStatusOf(w);
      noNamespace = noNamespace || status == kNoNamespace;
      failedSaves += status;
    }
    ::close(done[1]);
    const int brokenReads = exitStatusOf(reader);
    if (noNamespace) {
      std::cout << "[ SKIPPED  ] " << c.name << ": this system does not let a test make a PID namespace\n";
      continue;
    }
    std::cout << c.name << ": " << c.writers * rounds << " saves, " << failedSaves << " failed; " << brokenReads
              << " reads of the slot found no whole game\n";
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(brokenReads, 0);
    const std::string last = readFile(fs::path(dir) / kSlot);
    EXPECT_TRUE(last == games[1] || last == games[2] || (c.writers == 3 && last == games[3]));
    // Nothing is left beside the slot.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string(), kSlot);
  }
}

// Title, overview, F1 "5" and its box at player 1's first ship, a round of
// skips with both shipyards left at once, then save to slot 3; the run ends
// waiting on the key after the save's closing message.
constexpr const char* kSaveKeys = "  {F1}5 0000Q0000Q13";
constexpr const char* kSaved = "Game saved.. Press any key to continue...";

// The real program, headless, saving the game of `seed` in `dir`; its last
// screen goes to `out`.
int runSavingGame(const fs::path& dir, const fs::path& out, int seed) {
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  ::dup2(null, 2);
  const std::string seedText = std::to_string(seed), dirText = dir.string(), outText = out.string();
  ::execl(VASTARON_BINARY, VASTARON_BINARY, "--headless", "--seed", seedText.c_str(), "--dir", dirText.c_str(), "--out",
          outText.c_str(), "--keys", kSaveKeys, static_cast<char*>(nullptr));
  return 127;
}

struct PairFigures {
  int pairs = 0, mixed = 0, falseClaims = 0, failed = 0, bothSaved = 0;
};

// Pairs of whole games, each started at the same moment as its partner and
// saving the same slot: the slot ends as the game of a side that said "Game
// saved.." (the later of the two when both did), or keeps its old game when
// neither did, and neither side's save fails.
TEST(SaveRace, PairsOfGamesSavingOneSlotAtOnce) {
  const int pairs = countFromEnvironment("VASTARON_SAVE_RACE_PAIRS", 20);
  testing::TempDir temp{"save-pairs"};
  // Each side's game, saved alone.
  std::string game[3];
  for (int seed : {1, 2}) {
    const fs::path dir = temp.path / ("alone-" + std::to_string(seed));
    fs::create_directories(dir / "out");
    Gate gate;
    const pid_t pid = startChild(gate, false, [&] { return runSavingGame(dir, dir / "out", seed); });
    gate.open();
    ASSERT_EQ(exitStatusOf(pid), 0);
    game[seed] = readFile(dir / kSlot);
    ASSERT_FALSE(game[seed].empty());
  }
  ASSERT_NE(game[1], game[2]);
  const std::string old = "an older game\r\n";

  for (const bool ownNamespaces : {false, true}) {
    const char* mode = ownNamespaces ? "one PID namespace each, the same process number" : "two processes";
    SCOPED_TRACE(mode);
    PairFigures f;
    bool noNamespace = false;
    for (int i = 0; i < pairs && !noNamespace; ++i) {
      const fs::path dir = temp.path / "pair";
      fs::remove_all(dir);
      fs::create_directories(dir / "out1");
      fs::create_directories(dir / "out2");
      std::ofstream(dir / kSlot, std::ios::binary) << old;
      Gate gate;
      pid_t side[3];
      for (int seed : {1, 2})
        side[seed] = startChild(gate, ownNamespaces,
                                [&, seed] { return runSavingGame(dir, dir / ("out" + std::to_string(seed)), seed); });
      gate.open();
      bool said[3] = {false, false, false};
      for (int seed : {1, 2}) {
        const int status = exitStatusOf(side[seed]);
        noNamespace = noNamespace || status == kNoNamespace;
        said[seed] = readFile(dir / ("out" + std::to_string(seed)) / "screen.txt").find(kSaved) != std::string::npos;
      }
      if (noNamespace) break;
      const std::string slot = readFile(dir / kSlot);
      ++f.pairs;
      f.mixed += slot != old && slot != game[1] && slot != game[2];
      f.falseClaims += (said[1] || said[2]) && !((said[1] && slot == game[1]) || (said[2] && slot == game[2]));
      f.falseClaims += !said[1] && !said[2] && slot != old;
      f.failed += !said[1] + !said[2];
      f.bothSaved += said[1] && said[2];
    }
    if (noNamespace) {
      std::cout << "[ SKIPPED  ] " << mode << ": this system does not let a test make a PID namespace\n";
      continue;
    }
    std::cout << mode << ": " << f.pairs << " pairs, " << f.mixed << " slots mixed, " << f.falseClaims
              << " false \"Game saved..\", " << f.failed << " saves failed, " << f.bothSaved << " pairs both saved\n";
    EXPECT_EQ(f.mixed, 0);
    EXPECT_EQ(f.falseClaims, 0);
    EXPECT_EQ(f.failed, 0);
  }
}

}  // namespace
}  // namespace vastaron
#endif
