// A save killed at any moment: the real program, headless, saves a game over
// an older one in slot 3 and is killed with SIGKILL at one system call after
// another from the moment it opens its temporary file. Whatever the point, the
// slot must hold the old game or the new one, byte for byte, and the new one
// exactly from the point where the file was renamed into place; and whatever
// a killed save left behind is gone after the next save of that slot.
//
// The child runs under ptrace and is stopped at every system call it enters,
// so each kill lands on the same step in every run: before that call runs.
// POSIX only: ptrace.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

// Title, overview, F1 "5" and its box at player 1's first ship, a round of
// skips with both shipyards left at once, then save to slot 3 and the key
// after "Game saved..".
constexpr const char* kSaveKeys = "  {F1}5 0000Q0000Q13 ";
constexpr const char* kTempMark = ".VASTARON.SV3.tmp";
constexpr int kCannotTrace = 126;  // the child's exit status when ptrace is refused

using testing::readFile;

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

bool isRename(std::uint64_t nr) {
#ifdef SYS_rename
  if (nr == SYS_rename) return true;
#endif
#ifdef SYS_renameat2
  if (nr == SYS_renameat2) return true;
#endif
  return nr == SYS_renameat;
}

// The path argument of an open: openat's second, open's first.
std::optional<std::uint64_t> openPathArgument(const __ptrace_syscall_info& info) {
  if (info.entry.nr == SYS_openat) return info.entry.args[1];
#ifdef SYS_open
  if (info.entry.nr == SYS_open) return info.entry.args[0];
#endif
  return std::nullopt;
}

// A NUL-ended string in the child, read a page at a time so no read reaches
// past the mapping that holds it.
std::string childString(pid_t pid, std::uint64_t address) {
  constexpr std::uint64_t kPage = 4096;
  std::string text;
  while (text.size() < kPage) {
    char buffer[kPage];
    const std::uint64_t length = kPage - address % kPage;
    iovec local{buffer, length};
    iovec remote{reinterpret_cast<void*>(address), length};
    const ssize_t n = process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (n <= 0) break;
    const std::size_t used = strnlen(buffer, static_cast<std::size_t>(n));
    text.append(buffer, used);
    if (used < static_cast<std::size_t>(n)) break;
    address += static_cast<std::uint64_t>(n);
  }
  return text;
}

// The environment for the child, made before the fork: the leak check at exit
// would stop the program's threads with a ptrace of its own, which a traced
// program cannot have.
std::vector<std::string> childEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env.emplace_back(*e);
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
  return env;
}

struct SaveRun {
  bool started = false;  // the temporary file was opened
  bool killed = false;
  long callsFromOpen = 0;  // system calls entered from that open on
  long renameCall = -1;    // index of the rename among them
  int exitStatus = -1;     // when it ran to its end
};

// The same save run plainly to its end: the next save of that slot after a
// killed one. Returns the exit status, or -1 when it did not exit.
int runNextSave(const fs::path& dir) {
  const std::string dirText = dir.string(), outText = (dir / "out").string();
  const std::vector<std::string> env = childEnvironment();
  std::vector<const char*> envp;
  for (const std::string& e : env) envp.push_back(e.c_str());
  envp.push_back(nullptr);
  const char* argv[] = {VASTARON_BINARY, "--headless",    "--seed", "1",       "--dir", dirText.c_str(),
                        "--out",         outText.c_str(), "--keys", kSaveKeys, nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(VASTARON_BINARY, const_cast<char* const*>(argv), const_cast<char* const*>(envp.data()));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program under ptrace; with `killAt`, kills it on entering the
// killAt-th system call counted from the open of the temporary file (0 is the
// open itself).
SaveRun runSave(const fs::path& dir, std::uint64_t seed, std::optional<long> killAt) {
  SaveRun run;
  const std::string seedText = std::to_string(seed), dirText = dir.string(), outText = (dir / "out").string();
  fs::create_directories(dir / "out");
  const std::vector<std::string> env = childEnvironment();
  std::vector<const char*> envp;
  for (const std::string& e : env) envp.push_back(e.c_str());
  envp.push_back(nullptr);
  const char* argv[] = {VASTARON_BINARY, "--headless",    "--seed", seedText.c_str(), "--dir", dirText.c_str(),
                        "--out",         outText.c_str(), "--keys", kSaveKeys,        nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kCannotTrace);
    ::raise(SIGSTOP);
    ::execve(VASTARON_BINARY, const_cast<char* const*>(argv), const_cast<char* const*>(envp.data()));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    run.exitStatus = WEXITSTATUS(status);
    return run;
  }
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC));
  int pendingSignal = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pendingSignal)));
    pendingSignal = 0;
    if (::waitpid(pid, &status, 0) < 0) break;
    if (WIFEXITED(status)) {
      run.exitStatus = WEXITSTATUS(status);
      break;
    }
    if (WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    const int sig = WSTOPSIG(status);
    if (sig != (SIGTRAP | 0x80)) {
      // The exec's own trap is ours; any other signal goes on to the program.
      if (sig != SIGTRAP && sig != SIGSTOP) pendingSignal = sig;
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0) continue;
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    if (!run.started) {
      const auto path = openPathArgument(info);
      if (!path || childString(pid, *path).find(kTempMark) == std::string::npos) continue;
      run.started = true;
    }
    if (isRename(info.entry.nr) && run.renameCall < 0) run.renameCall = run.callsFromOpen;
    if (killAt && run.callsFromOpen == *killAt) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      run.killed = true;
      break;
    }
    ++run.callsFromOpen;
  }
  return run;
}

struct SaveKill : ::testing::Test {
  testing::TempDir temp{"save-kill"};
  const fs::path& root = temp.path;
};

TEST_F(SaveKill, AKilledSaveLeavesTheOldGameOrTheNewOneNeverABrokenFile) {
  // The old game: another galaxy saved the same way. The new one: the same
  // save run to its end over it.
  const SaveRun oldRun = runSave(root / "old", 2, std::nullopt);
  if (oldRun.exitStatus == kCannotTrace) GTEST_SKIP() << "this system refuses ptrace";
  ASSERT_TRUE(oldRun.started) << "the program never opened a temporary file for slot 3 (or cannot be traced)";
  const std::string oldGame = readFile(root / "old" / "VASTARON.SV3");
  fs::create_directories(root / "new");
  writeFile(root / "new" / "VASTARON.SV3", oldGame);
  const SaveRun full = runSave(root / "new", 1, std::nullopt);
  ASSERT_EQ(full.exitStatus, 0);
  ASSERT_GE(full.renameCall, 1);
  const std::string newGame = readFile(root / "new" / "VASTARON.SV3");
  ASSERT_FALSE(oldGame.empty());
  ASSERT_NE(oldGame, newGame);

  // The first calls, every call from the last records through the close and
  // the rename to a few past it (the directory's sync and the rest of the run),
  // and every stride-th record between: the records are all alike.
  // VASTARON_SAVE_KILL_STRIDE=1 kills at every call.
  const char* strideText = std::getenv("VASTARON_SAVE_KILL_STRIDE");
  const long stride = strideText ? std::max(1L, std::atol(strideText)) : 8;
  const long last = full.renameCall + 6;
  for (long k = 0; k <= last; k += (k < 4 || k >= full.renameCall - 8) ? 1 : stride) {
    const fs::path dir = root / ("kill-" + std::to_string(k));
    fs::create_directories(dir);
    writeFile(dir / "VASTARON.SV3", oldGame);
    const SaveRun run = runSave(dir, 1, k);
    ASSERT_TRUE(run.killed) << "the run ended before call " << k;
    const std::string slot = readFile(dir / "VASTARON.SV3");
    if (k <= full.renameCall)
      EXPECT_EQ(slot, oldGame) << "killed before the rename (call " << k << "), the slot must hold the old game";
    else
      EXPECT_EQ(slot, newGame) << "killed after the rename (call " << k << "), the slot must hold the new game";
    // What a killed save leaves behind is at most its own hidden temporary
    // file; a later game still sees only the slot.
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "VASTARON.SV3" || name == "out" || name.rfind(kTempMark, 0) == 0) << name;
    }
    // No leftover outlives the next save of the slot, which saves as usual.
    ASSERT_EQ(runNextSave(dir), 0);
    EXPECT_EQ(readFile(dir / "VASTARON.SV3"), newGame) << "the save after a kill at call " << k;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "VASTARON.SV3" || name == "out")
          << name << " outlived the next save (kill at call " << k << ")";
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace vastaron
#endif
