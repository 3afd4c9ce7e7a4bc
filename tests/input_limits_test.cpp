// Hostile inputs: files without end, huge files and scripts that count out to
// more presses than any machine holds are refused with status 2 and a message
// naming the limit; memory that runs out ends the program with status 1 and a
// message, never an abort.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "options.h"
#include "platform/common/key_script.h"
#include "platform/common/program_loop.h"
#include "platform/common/read_file.h"
#include "temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define VASTARON_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VASTARON_UNDER_ASAN 1
#endif
#endif

namespace vastaron {
namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// POSIX only: /dev/zero, pipes, and runs forked with a memory limit.
#ifndef _WIN32
struct Read {
  bool ok;
  std::string text, problem;
};

Read readBounded(const std::string& path, std::size_t maxBytes = kMaxKeyFileBytes) {
  Read r;
  r.ok = readWholeFile(path, r.text, r.problem, maxBytes);
  return r;
}

TEST(InputFiles, AreReadUpToTheirBound) {
  const testing::TempDir dir("input-files");
  dir.write("exact", std::string(100, 'a'));
  dir.write("over", std::string(101, 'a'));
  dir.write("empty", "");
  EXPECT_EQ(readBounded(dir.file("exact"), 100).text, std::string(100, 'a'));
  EXPECT_TRUE(readBounded(dir.file("empty"), 100).ok);
  const Read over = readBounded(dir.file("over"), 100);
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.problem, "is larger than 100 bytes, the most read from one file");

  // A huge regular file is refused by its size, unread; a device without end
  // after one bound's worth.
  fs::resize_file(dir.file("exact"), std::uintmax_t{3} << 30);  // sparse: takes no disk
  for (const std::string& path : {dir.file("exact"), std::string("/dev/zero")}) {
    const Read r = readBounded(path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_EQ(r.problem, "is larger than 16 MB, the most read from one file") << path;
    EXPECT_TRUE(r.text.empty()) << path;
  }
}

// A pipe tells no size: it is read in pieces, and the bound holds there too.
TEST(InputFiles, PipesAreReadUpToTheirBound) {
  const testing::TempDir dir("input-pipe");
  for (const std::size_t bound : {std::size_t{1000}, std::size_t{100000}}) {
    const std::string path = dir.file("pipe" + std::to_string(bound));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::string sent(5000, 'k');
    std::thread writer([&] {
      const int fd = ::open(path.c_str(), O_WRONLY);
      for (std::size_t at = 0; fd >= 0 && at < sent.size();) {
        const ssize_t n = ::write(fd, sent.data() + at, sent.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      if (fd >= 0) ::close(fd);
    });
    const Read r = readBounded(path, bound);
    writer.join();
    if (bound < sent.size()) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.problem, "is larger than 1000 bytes, the most read from one file");
    } else {
      EXPECT_TRUE(r.ok) << r.problem;
      EXPECT_EQ(r.text, sent);
    }
  }
}

#endif

TEST(KeyScriptLimit, CountsRepeatsSnapshotsAndKeysButNotLineEnds) {
  const struct {
    std::string script;
    bool fromFile;
    bool accepted;
  } cases[] = {
      {"{Up*10}", false, true},
      {"{Up*9}a", false, true},
      {"{Up*10}a", false, false},
      {"{Snap*5}{Esc*5}", false, true},
      {"{Snap*6}{Esc*5}", false, false},
      {"abcdefghij\r\n\n\n", true, true},  // line ends of a keys file are no presses
      {"abcdefghij\n", false, false},      // on the command line they are
      {"{{{{{{{{{{{{{{{{{{{{", false, true},
      {"{{{{{{{{{{{{{{{{{{{{{{", false, false},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_LE(parseKeyScript(c.script, c.fromFile, 10).size(), 10u) << c.script;
      EXPECT_TRUE(c.accepted) << c.script << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_FALSE(c.accepted) << c.script << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("more than 10 key presses"), std::string::npos) << e.what();
    }
  }
  // Refused before it is counted out: 200 million presses in 22 KB.
  try {
    parseKeyScript(repeated("{Up*100000}", 2000));
    ADD_FAILURE() << "200 million presses accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("more than 10 million key presses"), std::string::npos) << e.what();
  }
}

#ifndef _WIN32
struct Outcome {
  int status = -1;
  std::string said;  // standard output and error together
};

// Runs the program with `args`; with `addressSpace`, in that much memory.
Outcome runProgram(const std::vector<std::string>& args, rlim_t addressSpace = RLIM_INFINITY) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    if (addressSpace != RLIM_INFINITY) {
      const rlimit limit{addressSpace, addressSpace};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(VASTARON_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(VASTARON_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  Outcome o;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) o.said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

TEST(HostileInputs, AreRefusedWithStatusTwoNamingTheLimit) {
  const testing::TempDir dir("hostile");
  const std::string out = dir.file("out");
  dir.write("up.txt", repeated("{Up*100000}", 2000));  // 22 KB asking for 200 million presses
  dir.write("huge", "vastaron-record 1\nseed 1\n");
  fs::resize_file(dir.file("huge"), std::uintmax_t{3} << 30);
  const std::string fileLimit = "is larger than 16 MB, the most read from one file";
  const std::string pressLimit = "more than 10 million key presses";
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--headless", "--keys-file", "/dev/zero"}, "--keys-file /dev/zero: " + fileLimit},
      {{"--headless", "--replay", "/dev/zero"}, "--replay /dev/zero: " + fileLimit},
      {{"--replay", "/dev/zero"}, "--replay /dev/zero: " + fileLimit},  // the window's too, before it opens
      {{"--headless", "--keys-file", dir.file("huge")}, fileLimit},
      {{"--headless", "--replay", dir.file("huge")}, fileLimit},
      {{"--headless", "--keys-file", dir.file("up.txt")}, pressLimit},
      {{"--headless", "--keys", repeated("{Up*100000}", 101)}, pressLimit},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", out});
    const Outcome o = runProgram(args);
    EXPECT_EQ(o.status, 2) << c.args[1] << " " << c.args.back().substr(0, 40) << ": " << o.said;
    EXPECT_NE(o.said.find(c.named), std::string::npos) << o.said;
    EXPECT_FALSE(fs::exists(out)) << "a refused run started: " << o.said;
  }
}

// 9.9 million presses are within the limit, but not within 256 MB.
TEST(HostileInputs, MemoryThatRunsOutEndsWithStatusOneAndAMessage) {
#ifdef VASTARON_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  const testing::TempDir dir("out-of-memory");
  const Outcome o =
      runProgram({"--headless", "--keys", repeated("{Up*100000}", 99), "--out", dir.file("out")}, rlim_t{256} << 20);
  EXPECT_EQ(o.status, 1) << o.said;
  EXPECT_EQ(o.said, "vastaron: error: out of memory\n");
}

#endif

// The manual is written by hand: it must state the limits the program keeps.
TEST(HostileInputs, LimitsAreStatedInTheHelpAndTheManual) {
  const std::string presses = std::to_string(kMaxScriptSteps / 1'000'000) + " million key presses";
  const std::string bytes = std::to_string(kMaxKeyFileBytes >> 20) + " MB";
  const std::string manual = testing::readFile(VASTARON_SOURCE_DIR "/packaging/vastaron.6");
  std::string help = helpText();
  for (auto& c : help) c = c == '\n' ? ' ' : c;
  for (const std::string& text : {help, manual}) {
    EXPECT_NE(text.find(presses), std::string::npos) << text;
    EXPECT_NE(text.find(bytes), std::string::npos) << text;
  }
}

TEST(RunGuard, EndsEveryFailureWithAMessageAndStatusOne) {
  const struct {
    std::function<int()> body;
    int status;
    std::string said;
  } cases[] = {
      {[] { return 2; }, 2, ""},
      {[]() -> int { throw std::bad_alloc(); }, 1, "vastaron: error: out of memory\n"},
      {[]() -> int { throw std::runtime_error("lost in space"); }, 1, "vastaron: error: lost in space\n"},
      {[]() -> int { throw 42; }, 1, "vastaron: error: unexpected exception\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(runGuarded(err, c.body), c.status) << c.said;
    EXPECT_EQ(err.str(), c.said);
  }
}

}  // namespace
}  // namespace vastaron
