// Sequential text files: one open at a time, records of comma-separated items.
#include "screen/files.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "screen/number_form.h"
#include "screen/screen.h"
#include "screen/strings.h"
#include "screen/system_calls.h"

namespace vastaron {

namespace {

namespace fs = std::filesystem;

// The folder a file is in, "." for a bare name.
fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

bool isDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The run-time error for a failed open of `path`.
int openError(int err, const fs::path& path, bool forInput) {
  switch (err) {
    case ENOENT: return (forInput && isDirectory(folderOf(path))) ? errcode::FileNotFound : errcode::PathNotFound;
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
#ifdef EDQUOT
  if (err == EDQUOT) return errcode::DiskFull;
#endif
  return (err == ENOSPC || err == EFBIG) ? errcode::DiskFull : errcode::DeviceIO;
}

// The file that writing `path` reaches: the end of its chain of symbolic links
// (each link's text read relative to the link's own directory), or `path`
// itself. A chain too long or broken is left to the open to report.
fs::path followLinks(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec || target.empty()) return path;
    path = target.is_absolute() ? target : folderOf(path) / target;
  }
  return path;
}

// The attempt-th name this process tries for its temporary file of a save of
// `target`: ".NAME.tmp" and the process number, then a dot and the attempt.
fs::path temporaryFor(const fs::path& target, int attempt) {
  std::string name = "." + target.filename().string() + ".tmp" + std::to_string(sys::processId());
  if (attempt > 0) name += "." + std::to_string(attempt);
  return folderOf(target) / name;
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

// A save holds a lock on its temporary file from the moment it made it until
// the file is in the slot; the lock goes with the process however it ends.
// So a temporary file that can be locked is left over from a save that was
// killed; one that is held is being written.
void removeIfLeftOver(const fs::path& path) { sys::removeIfUnlocked(path); }

void removeLeftoversBeside(const fs::path& target) {
  const std::string base = target.filename().string();
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec))
    if (isLeftoverOf(it->path().filename().string(), base)) found.push_back(it->path());
  for (const fs::path& path : found) removeIfLeftOver(path);
}

// A temporary file of its own beside `target`, locked from the moment it is
// made; null with `error` when none can be made, kSlotBusy when every name
// tried was taken from under it.
constexpr int kSlotBusy = -2;
std::FILE* makeTemporaryBeside(const fs::path& target, fs::path& path, int& error) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = temporaryFor(target, attempt);
    if (std::FILE* f = sys::createLockedFile(path, error)) return f;
    if (error != EEXIST && error != EBUSY) return nullptr;
  }
  error = kSlotBusy;
  return nullptr;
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
  const fs::path path(name);
  // A rooted name ("/x", "C:\\x", "\\x") is taken as it is.
  if (directory_.empty() || path.has_root_path()) return name;
  return (fs::path(directory_) / path).string();
}

int SequentialFiles::openInput(const std::string& name) {
  if (file_) return errcode::FileAlreadyOpen;
  const fs::path path = resolve(name);
  // Opened without waiting, so a pipe with no writer cannot hold the game;
  // then only a regular file of a size the game could have written is read.
  const sys::ReadFile opened = sys::openForReading(path);
  if (opened.error) return openError(opened.error, path, true);
  if (!opened.regular) return errcode::PathFileAccess;
  if (opened.size > kMaxInputFileBytes) {
    std::fclose(opened.file);
    return errcode::BadRecordLength;
  }
  file_ = opened.file;
  mode_ = Mode::Input;
  bytesRead_ = 0;
  tooLong_ = false;
  return 0;
}

int SequentialFiles::openOutput(const std::string& name) {
  if (file_) return errcode::FileAlreadyOpen;
  const fs::path path = resolve(name);
  int err = 0;
  std::FILE* f = sys::openForWriting(path, err);
  if (!f) return openError(err, path, false);
  file_ = f;
  mode_ = Mode::Output;
  writeFailed_ = false;
  return 0;
}

int SequentialFiles::openOutputSafely(const std::string& name) {
  if (file_) return errcode::FileAlreadyOpen;
  const fs::path target = followLinks(resolve(name));
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  const bool exists = fs::exists(status);
  // Only a slot that does not exist yet may be missing (a loop of links, say,
  // is refused rather than replaced by a file).
  if (!exists && status.type() != fs::file_type::not_found)
    return openError(ec.default_error_condition().value(), target, false);
  if (exists && !fs::is_regular_file(status)) return errcode::PathFileAccess;
  if (exists) {
    // A slot the player may not write keeps its game: the save fails as
    // opening the slot for output would. Opened without truncating, so
    // nothing changes.
    if (const int err = sys::checkWritable(target)) return openError(err, target, false);
  }
  removeLeftoversBeside(target);
  fs::path temp;
  int err = 0;
  std::FILE* f = makeTemporaryBeside(target, temp, err);
  if (err == kSlotBusy) return errcode::PermissionDenied;  // other games are saving beside it
  if (!f) {
    // No file can be made beside the slot: written in place, as the game
    // always did (a failure then loses the old game, as it always would).
    if (err == EACCES || err == EPERM || err == EROFS) return openInPlace(target.string());
    return openError(err, target, false);
  }
  // The new file takes the old one's permissions.
  if (exists) fs::permissions(temp, status.permissions(), ec);
  file_ = f;
  mode_ = Mode::Output;
  safeTarget_ = target.string();
  safeTemp_ = temp.string();
  writeFailed_ = false;
  return 0;
}

// The slot itself is locked while it is written in place: a lock another
// game holds means it is writing this slot, and the save fails, as a file in
// use by another program always made it fail, before anything is changed.
int SequentialFiles::openInPlace(const std::string& path) {
  int err = 0;
  std::FILE* f = sys::openLockedInPlace(path, err);
  if (!f && (err == ENOSPC || err == EFBIG)) return writeError(err);  // emptying the slot failed
  if (!f) return openError(err, path, false);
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
  if (code == 0 && !writeFailed_) {
    if (const int err = sys::flushToDisk(f)) code = writeError(err);
  }
  if (code != 0 || writeFailed_) {
    std::fclose(f);
    std::error_code ec;
    fs::remove(temp, ec);
    return code;
  }
  // The slot could not take the new file: reported as an open of it would be.
  if (const int err = sys::closeAndReplace(f, temp, target)) return openError(err, target, false);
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
