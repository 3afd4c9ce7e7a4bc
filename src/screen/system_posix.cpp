// The system calls of screen/system_calls.h on POSIX systems.
#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "screen/system_calls.h"

namespace vastaron::sys {

namespace fs = std::filesystem;

ReadFile openForReading(const fs::path& path) {
  ReadFile r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.error = errno;
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = errno;
  } else if (S_ISREG(st.st_mode)) {
    r.regular = true;
    r.size = static_cast<std::uintmax_t>(st.st_size);
    r.file = ::fdopen(fd, "rb");
    if (r.file) return r;
    r.error = errno;
  }
  ::close(fd);
  return r;
}

std::FILE* openForWriting(const fs::path& path, int& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) error = errno;
  return f;
}

int checkWritable(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

namespace {

// The open file `fd` still has the name `path`: nobody removed or replaced it.
bool stillNamed(int fd, const fs::path& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Made only where no file has its name (O_EXCL), so two games never share
// one, even with the same process number (each in a PID namespace of its
// own, or on two machines sharing the folder). A clean-up by another game may
// see the new file in the moment before it is locked: then it holds the lock,
// or has removed the file.
std::FILE* createFile(const fs::path& path, bool locked, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  // The lock goes with the descriptor, so with the process however it ends.
  if (locked) {
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (taken || !stillNamed(fd, path)) {
      ::close(fd);  // whoever holds it removes it
      error = EBUSY;
      return nullptr;
    }
  }
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    error = errno;
    ::close(fd);
    ::unlink(path.c_str());
  }
  return f;
}

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::FILE* createNewFile(const fs::path& path, int& error) { return createFile(path, false, error); }
std::FILE* createLockedFile(const fs::path& path, int& error) { return createFile(path, true, error); }

void removeIfUnlocked(const fs::path& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) ::unlink(path.c_str());
  ::close(fd);
}

std::FILE* openLockedInPlace(const fs::path& path, int& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat st {};
  error = 0;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    error = EISDIR;
  else if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    error = EACCES;
  else if (::ftruncate(fd, 0) != 0)
    error = errno;
  std::FILE* f = error == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    if (error == 0) error = errno;
    ::close(fd);
  }
  return f;
}

int flushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) return errno;
  return 0;
}

// Renamed while still open, so still locked against the clean-up of leftovers.
int closeAndReplace(std::FILE* file, const fs::path& temp, const fs::path& target) {
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    std::fclose(file);
    return err;
  }
  std::fclose(file);
  syncFolder(target.parent_path());
  return 0;
}

long processId() { return static_cast<long>(::getpid()); }

fs::path programFile() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

// A relative $HOME counts as unset, as the XDG conventions say: the game would
// otherwise make its folders below wherever it was started.
fs::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

fs::path knownFolder(KnownFolder) { return {}; }

int runInPlace(const fs::path& program, char** argv, int& error) {
  const std::string file = program.string();
  argv[0] = const_cast<char*>(file.c_str());
  ::execv(file.c_str(), argv);
  error = errno;
  return -1;
}

}  // namespace vastaron::sys
#endif
