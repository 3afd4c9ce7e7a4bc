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

  int openInput(const std::string& name);
  int openOutput(const std::string& name);  // creates or truncates
  // Like openOutput, but the records go to a temporary file in the same
  // directory that replaces `name` only when closeAll finds every write done;
  // a failed or interrupted write leaves the old file as it was.
  int openOutputSafely(const std::string& name);
  int closeAll();
  int writeItems(const std::vector<Item>& items);
  int readNumber(float& value);
  int readString(std::string& value);
  bool isOpen() const { return file_ != nullptr; }

 private:
  enum class Mode { None, Input, Output };
  int readItem(std::string& raw);
  std::string directory_;
  std::FILE* file_ = nullptr;
  Mode mode_ = Mode::None;
  std::string safeTarget_;  // final name when writing safely
  std::string safeTemp_;    // the temporary file being written
  bool writeFailed_ = false;
};

}  // namespace vastaron
