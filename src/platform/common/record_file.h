// Recorded games. A record file is plain text:
//
//   vastaron-record 1
//   seed 42
//   118 {Space}
//   5003 {Up}
//   5003 a
//
// The header line, the seed the run started with, then one line per key press
// in the order the game got them: the number of the keyboard poll that
// delivered it (the host counts every poll the game makes, the first is 1) and
// the key in the key-script grammar. Blank lines and lines starting with '#'
// are skipped. The game is deterministic for a seed and never reads the clock,
// so handing the same keys to it at the same polls replays the run exactly.
// A poll number has at most 15 digits (kLastRecordedPoll): a game that looked
// at the keyboard ten million times a second would need three years to pass
// it, and the count never comes near the end of its range.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/common/key_journal.h"

namespace vastaron {

inline constexpr const char* kRecordHeader = "vastaron-record 1";
// The highest poll number a record file may give.
inline constexpr std::uint64_t kLastRecordedPoll = 999'999'999'999'999;

struct RecordedKey {
  std::uint64_t poll = 0;
  std::string key;  // as inkey() returns it
};

struct Recording {
  std::uint64_t seed = 1;
  std::vector<RecordedKey> keys;
};

struct RecordError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws RecordError "line N: ..." at the first line that is not right.
Recording parseRecording(const std::string& text);
// Reads and parses a record file; RecordError names the file and the line.
Recording readRecording(const std::string& path);

// Reads a record file through without keeping its keys: RecordError names
// the file and the first line that is not right.
void checkRecordFile(const std::string& path);

// One key's line, without the line end.
std::string recordLine(std::uint64_t poll, const std::string& key);

// Writes a record file as the run goes: the header and the seed at once, then
// every key as it is delivered, each line flushed, so a run that crashes still
// leaves its keys behind. It listens to the key journal.
class KeyRecorder : public KeyListener {
 public:
  // Throws RecordError when the file cannot be made.
  KeyRecorder(const std::string& path, std::uint64_t seed);
  ~KeyRecorder() override;
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  void keyDelivered(std::uint64_t poll, const std::string& key) override;
  // Closes the file; false (with error() set) when any write failed.
  bool finish();
  const std::string& error() const { return error_; }

 private:
  void fail(const std::string& what);

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

// A program's --record option: the recorder writing `path`, none without a
// path. A file that cannot be made is reported on `err`, and the result is
// false.
bool startRecording(const std::optional<std::string>& path, std::uint64_t seed, std::unique_ptr<KeyRecorder>& recorder,
                    std::ostream& err);
// Closes the recording, if any; a write that failed on the way is reported on
// `err`, and the result is false.
bool finishRecording(KeyRecorder* recorder, std::ostream& err);

}  // namespace vastaron
