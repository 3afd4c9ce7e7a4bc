// Sequential text files, one open at a time (file number 1). Each operation
// returns 0 on success or the run-time error code of its failure; a failing
// operation changes nothing. Screen wraps these and reports the codes.
#pragma once

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace vastaron {

using Item = std::variant<float, std::string>;

// Bounds on what the game reads, so no file can make it read without end or
// take its memory: a whole file (a slot the game writes is about 11 KB, at
// most about 23 KB with every ship name at its longest; the picture file is
// 2 KB) and one item (the longest the game writes is a ship name of 260
// characters). A longer one fails with "Bad record length".
constexpr std::size_t kMaxInputFileBytes = 64 * 1024;
constexpr std::size_t kMaxItemBytes = 1024;

// One output record as writeItems writes it, without the CR LF: strings in
// double quotes, numbers in number form without the leading blank, separated
// by commas.
std::string formatRecord(const std::vector<Item>& items);

class SequentialFiles {
 public:
  SequentialFiles() = default;
  ~SequentialFiles();
  SequentialFiles(const SequentialFiles&) = delete;
  SequentialFiles& operator=(const SequentialFiles&) = delete;

  void setDirectory(const std::string& dir) { directory_ = dir; }
  const std::string& directory() const { return directory_; }
  std::string resolve(const std::string& name) const;

  // Only a regular file is read (a directory, device or pipe is refused with
  // "Path/File access error", and a pipe never blocks the open), and none
  // larger than kMaxInputFileBytes ("Bad record length").
  int openInput(const std::string& name);
  int openOutput(const std::string& name);  // creates or truncates
  // Like openOutput, but the records go to a temporary file beside the file
  // that replaces it only when closeAll finds every write done; a failed or
  // interrupted write leaves the old file as it was. The temporary file is
  // this save's alone (made only where no file has its name) and locked
  // until it is in place, so saves of one file at once never mix; the last
  // to finish wins. A symbolic link is
  // written through: the file it names is replaced and the link stays. A
  // file that may not be written fails as opening it for output would; when
  // no temporary file can be made beside it (a directory the player may not
  // write to), the file is written in place, locked, and one another game
  // holds locked fails with "Permission denied". Only a regular file is
  // written.
  int openOutputSafely(const std::string& name);
  // Removes the temporary files that saves of `name` killed in the middle
  // left beside it (".NAME.tmp", a process number and perhaps ".N"). One a
  // running save still holds is left alone.
  void removeLeftovers(const std::string& name);
  int closeAll();
  int writeItems(const std::vector<Item>& items);
  int readNumber(float& value);
  int readString(std::string& value);
  bool isOpen() const { return file_ != nullptr; }

 private:
  enum class Mode { None, Input, Output };
  int readItem(std::string& raw);
  int nextChar();
  int openInPlace(const std::string& path);
  std::string directory_;
  std::FILE* file_ = nullptr;
  Mode mode_ = Mode::None;
  std::string safeTarget_;  // final name when writing safely
  std::string safeTemp_;    // the temporary file being written
  bool writeFailed_ = false;
  std::size_t bytesRead_ = 0;  // of the input file, against kMaxInputFileBytes
  bool tooLong_ = false;       // the input went past kMaxInputFileBytes
};

}  // namespace vastaron
