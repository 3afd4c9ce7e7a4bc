// Sequential text files: one open at a time, records of comma-separated items.
#include "screen/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "screen/number_form.h"
#include "screen/screen.h"
#include "screen/strings.h"

namespace vastaron {

namespace {

std::string parentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string inDirectory(const std::string& dir, const std::string& name) {
  return (dir == "/" ? "" : dir) + "/" + name;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The run-time error for a failed open of `path`.
int openError(int err, const std::string& path, bool forInput) {
  switch (err) {
    case ENOENT: return (forInput && isDirectory(parentOf(path))) ? errcode::FileNotFound : errcode::PathNotFound;
    case ENOTDIR: return errcode::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return errcode::PermissionDenied;
    case ENOSPC: return errcode::DiskFull;
    case EISDIR: return errcode::PathFileAccess;
    case ENAMETOOLONG: return errcode::BadFileName;
    default: return errcode::DeviceIO;
  }
}

// A file-size limit (EFBIG) and a full quota are a full disk to the player.
int writeError(int err) {
  return (err == ENOSPC || err == EFBIG || err == EDQUOT) ? errcode::DiskFull : errcode::DeviceIO;
}

void syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file that writing `path` reaches: the end of its chain of symbolic links
// (each link's text read relative to the link's own directory), or `path`
// itself. A chain too long or broken is left to the open to report.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char text[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text - 1);
    if (n <= 0) return path;
    const std::string target(text, static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : inDirectory(parentOf(path), target);
  }
  return path;
}

// The attempt-th name this process tries for its temporary file of a save of
// `target`: ".NAME.tmp" and the process number, then a dot and the attempt.
std::string temporaryFor(const std::string& target, int attempt) {
  std::string name = "." + baseOf(target) + ".tmp" + std::to_string(static_cast<long>(::getpid()));
  if (attempt > 0) name += "." + std::to_string(attempt);
  return inDirectory(parentOf(target), name);
}

bool isDigits(const std::string& text, std::size_t from, std::size_t to) {
  return to > from && text.find_first_not_of("0123456789", from) >= to;
}

// ".NAME.tmp" and digits, with perhaps a dot and digits more: a temporary
// file of the game's own naming.
bool isLeftoverOf(const std::string& entry, const std::string& base) {
  const std::string prefix = "." + base + ".tmp";
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return false;
  const std::size_t dot = entry.find('.', prefix.size());
  if (dot == std::string::npos) return isDigits(entry, prefix.size(), entry.size());
  return isDigits(entry, prefix.size(), dot) && isDigits(entry, dot + 1, entry.size());
}

// The open file `fd` still has the name `path`: nobody removed or replaced it.
bool stillNamed(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A save holds a lock on its temporary file from the moment it made it until
// the file is in the slot; the lock goes with the process however it ends.
// So a temporary file that can be locked, and still has its name once locked,
// is left over from a save that was killed; one that is held is being written.
// A file whose lock cannot be tried at all (no locks on this file system) is
// never taken for a leftover.
void removeIfLeftOver(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) ::unlink(path.c_str());
  ::close(fd);
}

void removeLeftoversBeside(const std::string& target) {
  const std::string dir = parentOf(target), base = baseOf(target);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(d))
    if (isLeftoverOf(e->d_name, base)) found.emplace_back(e->d_name);
  ::closedir(d);
  for (const std::string& name : found) removeIfLeftOver(inDirectory(dir, name));
}

constexpr int kSlotBusy = -2;

// A temporary file of its own beside `target`, locked and still in place; -1
// with errno set when none can be made, kSlotBusy when every name tried was
// taken from under it. The file is made only when no file has its name
// (O_EXCL), so two games never share one, even when they have the same
// process number (each in a PID namespace of its own, or on two machines
// sharing the folder). A clean-up of leftovers by another game may see the
// new file in the moment before it is locked: then it holds the lock, or has
// removed the file, and another name is tried.
int makeTemporaryBeside(const std::string& target, std::string& path) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = temporaryFor(target, attempt);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!taken && stillNamed(fd, path)) return fd;
    ::close(fd);  // whoever holds it removes it
  }
  return kSlotBusy;
}

bool isBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string formatRecord(const std::vector<Item>& items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) line += ',';
    if (const auto* s = std::get_if<std::string>(&items[i]))
      line += '"' + *s + '"';
    else
      line += formatNumberBare(std::get<float>(items[i]));
  }
  return line;
}

// Files still open at the end are closed; a safe write that was never closed
// was interrupted, so its temporary file goes and the old file stays.
SequentialFiles::~SequentialFiles() {
  if (file_ && !safeTemp_.empty()) writeFailed_ = true;
  closeAll();
}

std::string SequentialFiles::resolve(const std::string& name) const {
  if (directory_.empty() || (!name.empty() && name[0] == '/')) return name;
  if (directory_.back() == '/') return directory_ + name;
  return directory_ + "/" + name;
}

int SequentialFiles::openInput(const std::string& name) {
  if (file_) return errcode::FileAlreadyOpen;
  const std::string path = resolve(name);
  // Opened without waiting, so a pipe with no writer cannot hold the game;
  // then only a regular file of a size the game could have written is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return openError(errno, path, true);
  struct stat st {};
  int refused = 0;
  if (::fstat(fd, &st) != 0)
    refused = errcode::DeviceIO;
  else if (!S_ISREG(st.st_mode))
    refused = errcode::PathFileAccess;
  else if (static_cast<std::uintmax_t>(st.st_size) > kMaxInputFileBytes)
    refused = errcode::BadRecordLength;
  std::FILE* f = refused ? nullptr : ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    return refused ? refused : errcode::DeviceIO;
  }
  file_ = f;
  mode_ = Mode::Input;
  bytesRead_ = 0;
  tooLong_ = false;
  return 0;
}

int SequentialFiles::openOutput(const std::string& name) {
  if (file_) return errcode::FileAlreadyOpen;
  const std::string path = resolve(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return openError(errno, path, false);
  file_ = f;
  mode_ = Mode::Output;
  writeFailed_ = false;
  return 0;
}

int SequentialFiles::openOutputSafely(const std::string& name) {
  if (file_) return errcode::FileAlreadyOpen;
  const std::string target = followLinks(resolve(name));
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // Only a slot that does not exist yet may be missing (a loop of links, say,
  // is refused rather than replaced by a file).
  if (!exists && errno != ENOENT) return openError(errno, target, false);
  if (exists && !S_ISREG(st.st_mode)) return errcode::PathFileAccess;
  if (exists) {
    // A slot the player may not write keeps its game: the save fails as
    // opening the slot for output would. Opened without truncating, so
    // nothing changes.
    const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return openError(errno, target, false);
    ::close(probe);
  }
  removeLeftoversBeside(target);
  std::string temp;
  const int fd = makeTemporaryBeside(target, temp);
  if (fd == kSlotBusy) return errcode::PermissionDenied;  // other games are saving beside it
  if (fd < 0) {
    const int err = errno;
    // No file can be made beside the slot: written in place, as the game
    // always did (a failure then loses the old game, as it always would).
    if (err == EACCES || err == EPERM || err == EROFS) return openInPlace(target);
    return openError(err, target, false);
  }
  // The new file takes the old one's permissions.
  if (exists) ::fchmod(fd, st.st_mode & 0777);
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    return errcode::DeviceIO;
  }
  file_ = f;
  mode_ = Mode::Output;
  safeTarget_ = target;
  safeTemp_ = temp;
  writeFailed_ = false;
  return 0;
}

// The slot itself is locked while it is written in place: a lock another
// game holds means it is writing this slot, and the save fails, as a file in
// use by another program always made it fail, before anything is changed.
int SequentialFiles::openInPlace(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return openError(errno, path, false);
  struct stat st {};
  int code = (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ? 0 : errcode::PathFileAccess;
  if (code == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) code = errcode::PermissionDenied;
  if (code == 0 && ::ftruncate(fd, 0) != 0) code = writeError(errno);
  std::FILE* f = code == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    ::close(fd);
    return code ? code : errcode::DeviceIO;
  }
  file_ = f;
  mode_ = Mode::Output;
  writeFailed_ = false;
  return 0;
}

void SequentialFiles::removeLeftovers(const std::string& name) { removeLeftoversBeside(followLinks(resolve(name))); }

int SequentialFiles::closeAll() {
  if (!file_) return 0;
  std::FILE* f = file_;
  file_ = nullptr;
  const Mode mode = mode_;
  mode_ = Mode::None;
  const std::string target = std::move(safeTarget_), temp = std::move(safeTemp_);
  safeTarget_.clear();
  safeTemp_.clear();

  if (mode != Mode::Output) {
    std::fclose(f);
    return 0;
  }
  int code = 0;
  if (!writeFailed_ && std::fflush(f) != 0) code = writeError(errno);
  if (temp.empty()) {
    if (std::fclose(f) != 0 && code == 0 && !writeFailed_) code = writeError(errno);
    return code;
  }

  // A safe save replaces the old file only when every byte reached the disk.
  // The file is still open, and so still locked against the clean-up of
  // leftovers, while it is renamed or removed.
  if (code == 0 && !writeFailed_ && ::fsync(::fileno(f)) != 0) code = writeError(errno);
  if (code != 0 || writeFailed_) {
    std::remove(temp.c_str());
    std::fclose(f);
    return code;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    std::remove(temp.c_str());
    std::fclose(f);
    // The slot could not take the new file: reported as an open of it would be.
    return openError(err, target, false);
  }
  std::fclose(f);
  syncDirectory(parentOf(target));
  return 0;
}

int SequentialFiles::writeItems(const std::vector<Item>& items) {
  if (!file_) return errcode::BadFileNumber;
  if (mode_ != Mode::Output) return errcode::BadFileMode;
  const std::string line = formatRecord(items) + "\r\n";
  // Each record is flushed at once, so a full disk is reported at the record
  // that did not fit rather than later at the close.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    writeFailed_ = true;
    return writeError(errno);
  }
  return 0;
}

// The next item's text: blanks (and the line ends of earlier records) skipped,
// then up to a comma or the end of the line. A quoted item runs to its closing
// quote, loses the quotes, and whatever follows it up to the comma or line end
// is passed over.
// The next character of the input; EOF also once the file has run past the
// bound on a file's length.
int SequentialFiles::nextChar() {
  const int c = std::fgetc(file_);
  if (c == EOF) return EOF;
  if (++bytesRead_ > kMaxInputFileBytes) {
    tooLong_ = true;
    return EOF;
  }
  return c;
}

int SequentialFiles::readItem(std::string& raw) {
  if (!file_) return errcode::BadFileNumber;
  if (mode_ != Mode::Input) return errcode::BadFileMode;
  int c = nextChar();
  while (c != EOF && (isBlank(c) || c == '\r' || c == '\n')) c = nextChar();
  if (tooLong_) return errcode::BadRecordLength;
  if (c == EOF) return errcode::InputPastEnd;
  std::string text;
  const bool quoted = c == '"';
  if (quoted) {
    while ((c = nextChar()) != EOF && c != '"' && text.size() <= kMaxItemBytes) text += static_cast<char>(c);
    if (c == '"') c = nextChar();
    while (c != EOF && c != ',' && c != '\r' && c != '\n') c = nextChar();
  } else {
    while (c != EOF && c != ',' && c != '\r' && c != '\n' && text.size() <= kMaxItemBytes) {
      text += static_cast<char>(c);
      c = nextChar();
    }
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
  }
  if (tooLong_ || text.size() > kMaxItemBytes) return errcode::BadRecordLength;
  if (c == '\r') {  // CR LF or a lone CR ends the line
    const int next = nextChar();
    if (next != '\n' && next != EOF) {
      std::ungetc(next, file_);
      --bytesRead_;
    }
  }
  raw = std::move(text);
  return 0;
}

int SequentialFiles::readNumber(float& value) {
  std::string raw;
  if (const int code = readItem(raw)) return code;
  value = valueOf(raw);
  return 0;
}

int SequentialFiles::readString(std::string& value) {
  std::string raw;
  if (const int code = readItem(raw)) return code;
  value = std::move(raw);
  return 0;
}

}  // namespace vastaron
