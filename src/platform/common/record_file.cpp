// Recorded games.
#include "platform/common/record_file.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/common/key_script.h"
#include "platform/common/read_file.h"
#include "platform/common/run_end.h"
#include "state/save_records.h"

namespace vastaron {
namespace {

// A whole number from digits only; false when it is empty, has other
// characters or does not fit.
bool parseCount(const std::string& text, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
    value = value * 10 + d;
  }
  return true;
}

bool parseHash(const std::string& text, std::uint64_t& value) {
  if (text.size() != 16) return false;
  value = 0;
  for (const char c : text) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    value = value << 4 | static_cast<std::uint64_t>(d);
  }
  return true;
}

bool skipped(const std::string& line) { return line.empty() || line[0] == '#'; }

constexpr const char* kEndPrefix = "end ";

}  // namespace

RecordReader::RecordReader(std::string text) : text_(std::move(text)) { readHead(); }

RecordReader RecordReader::fromFile(const std::string& path) {
  std::string problem;
  if (!isReadableRegularFile(path, problem)) throw RecordError(path + ": " + problem);
  RecordReader reader;
  reader.name_ = path;
  reader.file_ = std::fopen(path.c_str(), "rb");
  if (!reader.file_) throw RecordError(path + ": cannot be read: " + std::strerror(errno));
  reader.readHead();
  return reader;
}

RecordReader::RecordReader(RecordReader&& other) noexcept { *this = std::move(other); }

RecordReader& RecordReader::operator=(RecordReader&& other) noexcept {
  if (this != &other) {
    if (file_) std::fclose(file_);
    name_ = std::move(other.name_);
    file_ = std::exchange(other.file_, nullptr);
    text_ = std::move(other.text_);
    at_ = other.at_;
    lineNumber_ = other.lineNumber_;
    seed_ = other.seed_;
    lastPoll_ = other.lastPoll_;
    end_ = std::move(other.end_);
    over_ = other.over_;
  }
  return *this;
}

RecordReader::~RecordReader() {
  if (file_) std::fclose(file_);
}

void RecordReader::lineError(const std::string& what) const {
  const std::string where = "line " + std::to_string(lineNumber_) + ": " + what;
  throw RecordError(name_.empty() ? where : name_ + ", " + where);
}

// The next line without its line end; false at the end of the record. A
// line longer than kMaxRecordLine is refused before more of it is read.
bool RecordReader::nextLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    int c;
    if (file_) {
      c = std::getc(file_);
      if (c == EOF && std::ferror(file_)) lineError("the file cannot be read on");
    } else {
      c = at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : EOF;
    }
    if (c == EOF) {
      if (!any) return false;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() == kMaxRecordLine) {
      ++lineNumber_;
      lineError("longer than " + std::to_string(kMaxRecordLine) + " bytes, the most one line may hold");
    }
    line.push_back(static_cast<char>(c));
  }
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void RecordReader::readHead() {
  std::string header, seedLine;
  const bool hasHeader = nextLine(header);
  if (!hasHeader) lineNumber_ = 1;
  if (header != kRecordHeader) {
    const std::string prefix = "vastaron-record ";
    if (header.rfind(prefix, 0) == 0)
      lineError("record version '" + header.substr(prefix.size()) + "' is not one this program reads (it reads '" +
                kRecordHeader + "')");
    lineError(std::string("not a record file (the first line must be '") + kRecordHeader + "')");
  }
  if (!nextLine(seedLine)) lineNumber_ = 2;
  if (seedLine.rfind("seed ", 0) != 0 || !parseCount(seedLine.substr(5), seed_) || seed_ == 0)
    lineError("expected 'seed N' with a whole number N from 1 up");
}

void RecordReader::readEnd(const std::string& line) {
  // "end POLL HASH REASON"
  const std::size_t pollEnd = line.find(' ', 4);
  const std::size_t hashEnd = pollEnd == std::string::npos ? pollEnd : line.find(' ', pollEnd + 1);
  RecordEnd end;
  if (hashEnd == std::string::npos || !parseCount(line.substr(4, pollEnd - 4), end.poll) ||
      !parseHash(line.substr(pollEnd + 1, hashEnd - pollEnd - 1), end.stateHash) || hashEnd + 1 >= line.size())
    lineError("expected 'end POLL HASH REASON' with a poll number, 16 hex digits and how the run ended, not '" + line +
              "'");
  if (end.poll < lastPoll_)
    lineError("the end at poll " + std::to_string(end.poll) + " comes before the last key's poll " +
              std::to_string(lastPoll_));
  end.reason = line.substr(hashEnd + 1);
  if (!runEndNamed(end.reason)) lineError("'" + end.reason + "' is not a way a run ends");
  end_ = std::move(end);
}

// "POLL KEY": a poll from 1 up, no earlier than the key before, and one key.
RecordedKey RecordReader::keyLine(const std::string& line) {
  const std::size_t space = line.find(' ');
  RecordedKey k;
  if (space == std::string::npos || !parseCount(line.substr(0, space), k.poll) || k.poll == 0)
    lineError("expected 'POLL KEY' with a poll number from 1 up, not '" + line + "'");
  if (k.poll > kLastRecordedPoll)
    lineError("poll " + std::to_string(k.poll) + " is beyond any run (the highest is " +
              std::to_string(kLastRecordedPoll) + ")");
  if (k.poll < lastPoll_)
    lineError("poll " + std::to_string(k.poll) + " comes before the previous key's poll " + std::to_string(lastPoll_));
  const std::string keyText = line.substr(space + 1);
  // Read a step at a time, so a line asking for many presses is refused
  // without counting them out.
  KeyScriptReader keys(keyText);
  std::optional<ScriptStep> first, second;
  try {
    first = keys.next();
    if (first) second = keys.next();
  } catch (const std::invalid_argument& e) {
    lineError(e.what());
  }
  if (!first || second || first->kind != ScriptStep::Kind::Key)
    lineError("expected exactly one key press, not '" + keyText + "'");
  k.key = std::move(first->key);
  lastPoll_ = k.poll;
  return k;
}

std::optional<RecordedKey> RecordReader::next() {
  std::string line;
  while (!over_ && nextLine(line)) {
    if (skipped(line)) continue;
    if (end_) lineError("nothing may follow the record's end line, not '" + line + "'");
    if (line.rfind(kEndPrefix, 0) == 0)
      readEnd(line);
    else
      return keyLine(line);
  }
  over_ = true;
  return std::nullopt;
}

namespace {

Recording readAll(RecordReader reader) {
  Recording r;
  r.seed = reader.seed();
  while (auto k = reader.next()) r.keys.push_back(std::move(*k));
  r.end = reader.end();
  return r;
}

std::optional<RecordEnd> readThrough(RecordReader reader) {
  while (reader.next()) {
  }
  return reader.end();
}

}  // namespace

Recording parseRecording(const std::string& text) { return readAll(RecordReader(text)); }

Recording readRecording(const std::string& path) { return readAll(RecordReader::fromFile(path)); }

std::optional<RecordEnd> checkRecordFile(const std::string& path) { return readThrough(RecordReader::fromFile(path)); }

std::optional<RecordEnd> checkRecordText(const std::string& text) { return readThrough(RecordReader(text)); }

std::uint64_t stateHash(const GameState& state) {
  std::uint64_t hash = 0xcbf29ce484222325;  // FNV-1a, 64 bits
  for (const char c : persistentStateText(state)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

std::string recordEndLine(const RecordEnd& end) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(end.stateHash));
  return kEndPrefix + std::to_string(end.poll) + " " + hash + " " + end.reason;
}

std::string recordLine(std::uint64_t poll, const std::string& key) {
  return std::to_string(poll) + " " + keyScriptText(key);
}

KeyRecorder::KeyRecorder(const std::string& path, std::uint64_t seed) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");  // the same bytes on every system
  if (!file_) throw RecordError(path + ": cannot be written: " + std::strerror(errno));
  if (std::fprintf(file_, "%s\nseed %llu\n", kRecordHeader, static_cast<unsigned long long>(seed)) < 0 ||
      std::fflush(file_) != 0) {
    const std::string why = std::strerror(errno);
    std::fclose(file_);  // the destructor of a recorder never made does not run
    file_ = nullptr;
    throw RecordError(path + ": cannot be written: " + why);
  }
}

KeyRecorder::~KeyRecorder() {
  if (file_) std::fclose(file_);
}

void KeyRecorder::fail(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what;
}

void KeyRecorder::keyDelivered(std::uint64_t poll, const std::string& key) {
  if (!file_) return;
  std::string line;
  try {
    line = recordLine(poll, key) + "\n";
  } catch (const std::invalid_argument&) {
    fail("a key with no written form was left out of the record");
    return;
  }
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0)
    fail(std::string("write failed: ") + std::strerror(errno));
}

bool KeyRecorder::finish(const std::optional<RecordEnd>& end) {
  if (file_ && end) {
    const std::string line = recordEndLine(*end) + "\n";
    if (std::fputs(line.c_str(), file_) < 0) fail(std::string("write failed: ") + std::strerror(errno));
  }
  if (file_ && std::fclose(file_) != 0) fail(std::string("write failed: ") + std::strerror(errno));
  file_ = nullptr;
  return error_.empty();
}

}  // namespace vastaron
