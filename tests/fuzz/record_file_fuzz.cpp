// Feeds arbitrary bytes to the record file parser. Whatever they hold, the
// parse either refuses them with a RecordError that names a line, or gives a
// recording whose seed is from 1 up and whose keys come at polls from 1 up, in
// order, each one key a host can deliver. Written out again the way the
// recorder writes, that recording reads back as itself.
// libFuzzer options: -max_len=1048576
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/common/record_file.h"

namespace {

void check(bool ok, const char* what) { vastaron::fuzzing::check(ok, "record file", what); }

bool deliverable(const std::string& key) { return key.size() == 1 || (key.size() == 2 && key[0] == '\0'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vastaron::Recording r;
  try {
    r = vastaron::parseRecording(text);
  } catch (const vastaron::RecordError& e) {
    check(std::string(e.what()).rfind("line ", 0) == 0, "a refusal that names no line");
    return 0;
  }
  check(r.seed >= 1, "a seed of 0");
  std::string written = std::string(vastaron::kRecordHeader) + "\nseed " + std::to_string(r.seed) + "\n";
  std::uint64_t previous = 1;
  for (const vastaron::RecordedKey& k : r.keys) {
    check(k.poll >= previous, "a key before the previous one, or at poll 0");
    check(deliverable(k.key), "a key no host delivers");
    previous = k.poll;
    written += vastaron::recordLine(k.poll, k.key) + "\n";
  }
  if (r.end) {
    check(r.keys.empty() || r.end->poll >= r.keys.back().poll, "an end before the last key");
    written += vastaron::recordEndLine(*r.end) + "\n";
  }
  vastaron::Recording again;
  try {
    again = vastaron::parseRecording(written);
  } catch (const vastaron::RecordError&) {
    check(false, "the recording written out again was refused");
  }
  check(again.seed == r.seed, "the seed read back as another");
  check(again.keys.size() == r.keys.size(), "another number of keys read back");
  check(again.end == r.end, "the end line read back as another");
  for (std::size_t i = 0; i < r.keys.size() && i < again.keys.size(); ++i)
    check(again.keys[i].poll == r.keys[i].poll && again.keys[i].key == r.keys[i].key, "a key read back as another");
  return 0;
}
