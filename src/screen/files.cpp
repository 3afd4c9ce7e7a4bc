// Sequential text files: one open at a time, records of comma-separated items.
#include "screen/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The run-time error for a failed open of `path`.
int openError(int err, const std::string& path, bool forInput) {
  switch (err) {
    case ENOENT:
      return (forInput && isDirectory(parentOf(path))) ? errcode::FileNotFound : errcode::PathNotFound;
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

int writeError(int err) { return err == ENOSPC ? errcode::DiskFull : errcode::DeviceIO; }

void syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  if (isDirectory(path)) return errcode::PathFileAccess;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return openError(errno, path, true);
  file_ = f;
  mode_ = Mode::Input;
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
  const std::string target = resolve(name);
  if (isDirectory(target)) return errcode::PathFileAccess;
  const std::string dir = parentOf(target);
  const std::string temp = (dir == "/" ? "" : dir) + "/." + baseOf(target) + ".tmp" +
                           std::to_string(static_cast<long>(::getpid()));
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return openError(errno, temp, false);
  file_ = f;
  mode_ = Mode::Output;
  safeTarget_ = target;
  safeTemp_ = temp;
  writeFailed_ = false;
  return 0;
}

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
  if (!temp.empty() && code == 0 && !writeFailed_ && ::fsync(::fileno(f)) != 0) code = writeError(errno);
  if (std::fclose(f) != 0 && code == 0 && !writeFailed_) code = writeError(errno);
  if (temp.empty()) return code;

  // A safe save replaces the old file only when every byte reached the disk.
  if (code != 0 || writeFailed_) {
    std::remove(temp.c_str());
    return code;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    std::remove(temp.c_str());
    // The slot could not take the new file: reported as an open of it would be.
    return openError(err, target, false);
  }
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
int SequentialFiles::readItem(std::string& raw) {
  if (!file_) return errcode::BadFileNumber;
  if (mode_ != Mode::Input) return errcode::BadFileMode;
  int c = std::fgetc(file_);
  while (c != EOF && (isBlank(c) || c == '\r' || c == '\n')) c = std::fgetc(file_);
  if (c == EOF) return errcode::InputPastEnd;
  raw.clear();
  const bool quoted = c == '"';
  if (quoted) {
    while ((c = std::fgetc(file_)) != EOF && c != '"') raw += static_cast<char>(c);
    if (c == '"') c = std::fgetc(file_);
    while (c != EOF && c != ',' && c != '\r' && c != '\n') c = std::fgetc(file_);
  } else {
    while (c != EOF && c != ',' && c != '\r' && c != '\n') {
      raw += static_cast<char>(c);
      c = std::fgetc(file_);
    }
    while (!raw.empty() && isBlank(static_cast<unsigned char>(raw.back()))) raw.pop_back();
  }
  if (c == '\r') {  // CR LF or a lone CR ends the line
    const int next = std::fgetc(file_);
    if (next != '\n' && next != EOF) std::ungetc(next, file_);
  }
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
