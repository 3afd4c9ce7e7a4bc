// Recorded games. A record file is plain text:
//
//   vastaron-record 1
//   seed 42
//   118 {Space}
//   5003 {Up}
//   5003 a
//
//   end 5003 9c1d6e0f2b7a4358 quit
//
// The header line, the seed the run started with, then one line per key press
// in the order the game got them: the number of the keyboard poll that
// delivered it (the host counts every poll the game makes, the first is 1) and
// the key in the key-script grammar. The last line tells where the run ended:
// its last poll, a hash of the state it ended in (stateHash, 16 hex digits)
// and how it ended (the word of its "ended: ..." line); a record cut short
// has none, and neither has one written before records had it, and both
// still replay. Blank lines and lines starting with '#' are skipped. The game is deterministic for a seed and never
// reads the clock, so handing the same keys to it at the same polls replays the run exactly. A poll number has at most
// 15 digits (kLastRecordedPoll): a game that looked at the keyboard ten million times a second would need three years
// to pass it, and the count never comes near the end of its range.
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
#include "state/game_state.h"

namespace vastaron {

inline constexpr const char* kRecordHeader = "vastaron-record 1";
// The highest poll number a record file may give.
inline constexpr std::uint64_t kLastRecordedPoll = 999'999'999'999'999;

struct RecordedKey {
  std::uint64_t poll = 0;
  std::string key;  // as inkey() returns it
};

// The most bytes one line of a record file may hold, far more than a key's
// line takes: a longer line is refused as soon as it is read, so a record is
// read a line at a time and never held whole, however long it is.
inline constexpr std::size_t kMaxRecordLine = 4096;

// Where a recorded run ended.
struct RecordEnd {
  std::uint64_t poll = 0;       // its last poll
  std::uint64_t stateHash = 0;  // stateHash of the state it ended in
  std::string reason;           // "quit", "round limit": the word of its "ended: ..." line
  bool operator==(const RecordEnd&) const = default;
};

struct Recording {
  std::uint64_t seed = 1;
  std::vector<RecordedKey> keys;
  std::optional<RecordEnd> end;  // none in a record cut short, or an older one
};

struct RecordError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A record read a line at a time: the header and the seed at once, then each
// key as it is asked for, and the end line after the last key.
class RecordReader {
 public:
  // What a record holds, already read (the page fetches its own).
  explicit RecordReader(std::string text);
  // A record file. RecordError names the file: one that is not a regular
  // file (a pipe or a device would block or never end) or cannot be read.
  static RecordReader fromFile(const std::string& path);
  RecordReader(RecordReader&&) noexcept;
  RecordReader& operator=(RecordReader&&) noexcept;
  ~RecordReader();

  std::uint64_t seed() const { return seed_; }
  // The next key; none once the keys are over, when end() is known. Throws
  // RecordError "line N: ..." (after the file's name) at a line that is not
  // right.
  std::optional<RecordedKey> next();
  const std::optional<RecordEnd>& end() const { return end_; }

 private:
  RecordReader() = default;
  bool nextLine(std::string& line);
  [[noreturn]] void lineError(const std::string& what) const;
  void readHead();
  void readEnd(const std::string& line);
  RecordedKey keyLine(const std::string& line);

  std::string name_;  // the file's, for its errors; "" for text
  std::FILE* file_ = nullptr;
  std::string text_;
  std::size_t at_ = 0;
  std::size_t lineNumber_ = 0;
  std::uint64_t seed_ = 1;
  std::uint64_t lastPoll_ = 0;
  std::optional<RecordEnd> end_;
  bool over_ = false;
};

// Throws RecordError "line N: ..." at the first line that is not right.
Recording parseRecording(const std::string& text);
// Reads and parses a record file; RecordError names the file and the line.
Recording readRecording(const std::string& path);

// Reads a record through without keeping its keys: RecordError names the
// first line that is not right (and the file). Returns its end line, if any.
std::optional<RecordEnd> checkRecordFile(const std::string& path);
std::optional<RecordEnd> checkRecordText(const std::string& text);

// A hash of the game's state in its saved-game form (64-bit FNV-1a): the
// same state gives the same hash on every machine and in the page.
std::uint64_t stateHash(const GameState& state);
// "end POLL HASH REASON", without the line end.
std::string recordEndLine(const RecordEnd& end);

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
  // Writes the end line, if given, and closes the file; false (with error()
  // set) when any write failed.
  bool finish(const std::optional<RecordEnd>& end = std::nullopt);
  const std::string& error() const { return error_; }

 private:
  void fail(const std::string& what);

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace vastaron
