// Recorded games.
#include "platform/common/record_file.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <ostream>

#include "platform/common/key_script.h"
#include "platform/common/read_file.h"

namespace vastaron {
namespace {

[[noreturn]] void lineError(std::size_t line, const std::string& what) {
  throw RecordError("line " + std::to_string(line) + ": " + what);
}

// A whole number from digits only; false when it is empty, has other
// characters or does not fit.
bool parseCount(const std::string& text, std::uint64_t& value) {
  // The largest 64-bit number, 18446744073709551615, has 20 digits; leading zeros count towards
  // that length too.
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned overflow would wrap unnoticed: after
    // 1844674407370955161 a digit 5 still fits, while a 6 lowers the limit to 1844674407370955160
    // and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
    value = value * 10 + d;
  }
  return true;
}

// Blank lines are kept, so index + 1 is the line number in messages; a final line end adds no
// empty line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Files saved with CR LF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void parseHeader(const std::vector<std::string>& lines) {
  const std::string header = lines.empty() ? "" : lines[0];
  if (header == kRecordHeader) return;
  const std::string prefix = "vastaron-record ";
  if (header.rfind(prefix, 0) == 0)
    lineError(1, "record version '" + header.substr(prefix.size()) + "' is not one this program reads (it reads '" +
                     kRecordHeader + "')");
  lineError(1, std::string("not a record file (the first line must be '") + kRecordHeader + "')");
}

// parseCount gets everything after "seed ", so a trailing space or a sign is refused as well.
std::uint64_t parseSeedLine(const std::vector<std::string>& lines) {
  std::uint64_t seed = 0;
  if (lines.size() < 2 || lines[1].rfind("seed ", 0) != 0 || !parseCount(lines[1].substr(5), seed) || seed == 0)
    lineError(2, "expected 'seed N' with a whole number N from 1 up");
  return seed;
}

// Splits at the first space, as the key may itself be a space: "12" followed by two spaces is the
// space key at poll 12.
RecordedKey parseKeyLine(const std::string& line, std::size_t number) {
  const std::size_t space = line.find(' ');
  RecordedKey k;
  if (space == std::string::npos || !parseCount(line.substr(0, space), k.poll) || k.poll == 0)
    lineError(number, "expected 'POLL KEY' with a poll number from 1 up, not '" + line + "'");
  if (k.poll > kLastRecordedPoll)
    lineError(number, "poll " + std::to_string(k.poll) + " is beyond any run (the highest is " +
                          std::to_string(kLastRecordedPoll) + ")");
  const std::string keyText = line.substr(space + 1);
  std::vector<ScriptStep> steps;
  try {
    steps = parseKeyScript(keyText);
  } catch (const std::invalid_argument& e) {
    lineError(number, e.what());
  }
  // The grammar also allows repeats, several keys and snapshots: "{Up*3}" gives three steps and is
  // refused.
  if (steps.size() != 1 || steps[0].kind != ScriptStep::Kind::Key)
    lineError(number, "expected exactly one key press, not '" + keyText + "'");
  k.key = steps[0].key;
  return k;
}

}  // namespace

Recording parseRecording(const std::string& text) {
  const auto lines = splitLines(text);
  parseHeader(lines);
  Recording r;
  r.seed = parseSeedLine(lines);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] == '#') continue;
    RecordedKey k = parseKeyLine(lines[i], i + 1);
    if (!r.keys.empty() && k.poll < r.keys.back().poll)
      lineError(i + 1, "poll " + std::to_string(k.poll) + " comes before the previous key's poll " +
                           std::to_string(r.keys.back().poll));
    r.keys.push_back(std::move(k));
  }
  return r;
}

Recording readRecording(const std::string& path) {
  std::string text, problem;
  if (!readWholeFile(path, text, problem)) throw RecordError(path + ": " + problem);
  try {
    return parseRecording(text);
  } catch (const RecordError& e) {
    throw RecordError(path + ", " + e.what());
  }
}

std::string recordLine(std::uint64_t poll, const std::string& key) {
  return std::to_string(poll) + " " + keyScriptText(key);
}

// Opening empties a file that is already there. The header is flushed at once, so a place that
// cannot be written shows up before the game starts recording keys.
KeyRecorder::KeyRecorder(const std::string& path, std::uint64_t seed) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");  // the same bytes on every system
  if (!file_) throw RecordError(path + ": cannot be written: " + std::strerror(errno));
  if (std::fprintf(file_, "%s\nseed %llu\n", kRecordHeader, static_cast<unsigned long long>(seed)) < 0 ||
      std::fflush(file_) != 0) {
    // Taken before fclose, which may change errno.
    const std::string why = std::strerror(errno);
    std::fclose(file_);  // the destructor of a recorder never made does not run
    file_ = nullptr;
    throw RecordError(path + ": cannot be written: " + why);
  }
}

KeyRecorder::~KeyRecorder() {
  if (file_) std::fclose(file_);
}

// Without a path there is nothing to record: that counts as success and `recorder` stays as it
// was.
bool startRecording(const std::optional<std::string>& path, std::uint64_t seed, std::unique_ptr<KeyRecorder>& recorder,
                    std::ostream& err) {
  if (!path) return true;
  try {
    recorder = std::make_unique<KeyRecorder>(*path, seed);
    return true;
  } catch (const RecordError& e) {
    err << "vastaron: --record " << e.what() << "\n";
    return false;
  }
}

bool finishRecording(KeyRecorder* recorder, std::ostream& err) {
  if (!recorder || recorder->finish()) return true;
  err << "vastaron: --record " << recorder->error() << "\n";
  return false;
}

void KeyRecorder::fail(const std::string& what) {
  // The first failure is kept, as later ones often follow from it.
  if (error_.empty()) error_ = path_ + ": " + what;
}

// Each key is flushed as it comes, so a run that breaks off still leaves the keys before it.
// Failures do not stop the game; they are stored until finish() reports them.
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

// fclose writes out what is still buffered and can fail too. The stream is gone either way, so the
// pointer is cleared to keep the destructor from closing it again; a second call just repeats the
// result.
bool KeyRecorder::finish() {
  if (file_ && std::fclose(file_) != 0) fail(std::string("write failed: ") + std::strerror(errno));
  file_ = nullptr;
  return error_.empty();
}

}  // namespace vastaron
