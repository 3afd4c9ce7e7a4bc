// Feeds arbitrary bytes to the key script parser: the first byte says whether
// they come from a keys file (line ends skipped) or the command line, the rest
// is the script. Whatever it holds, the parse either refuses it with
// std::invalid_argument and a message, or gives steps within the limit, each a
// snapshot or one key a host can deliver. Written back step by step in the
// script's grammar, those steps read back as themselves.
// libFuzzer options: -max_len=1048576
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/common/key_script.h"

namespace {

using vastaron::ScriptStep;

void check(bool ok, const char* what) { vastaron::fuzzing::check(ok, "key script", what); }

// A smaller limit than the program's keeps one input's steps within half a
// megabyte, so each input takes a moment; the counting is the same for any
// limit.
constexpr std::size_t kFuzzMaxSteps = 10000;

bool deliverable(const std::string& key) {
  if (key.size() == 1) return true;
  return key.size() == 2 && key[0] == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool fromFile = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<ScriptStep> steps;
  try {
    steps = vastaron::parseKeyScript(text, fromFile, kFuzzMaxSteps);
  } catch (const std::invalid_argument& e) {
    check(e.what()[0] != '\0', "a refusal without a message");
    return 0;
  }
  check(steps.size() <= kFuzzMaxSteps, "more steps than the limit");

  std::string written;
  for (const ScriptStep& step : steps) {
    if (step.kind == ScriptStep::Kind::Snap) {
      check(step.key.empty(), "a snapshot that carries a key");
      written += "{Snap}";
      continue;
    }
    check(deliverable(step.key), "a key no host delivers");
    try {
      written += vastaron::keyScriptText(step.key);
    } catch (const std::invalid_argument&) {
      check(false, "a parsed key has no written form");
    }
  }
  std::vector<ScriptStep> again;
  try {
    again = vastaron::parseKeyScript(written, fromFile, kFuzzMaxSteps);
  } catch (const std::invalid_argument&) {
    check(false, "the steps written back were refused");
  }
  check(again.size() == steps.size(), "the steps written back read back as another number of steps");
  for (std::size_t i = 0; i < steps.size() && i < again.size(); ++i)
    check(again[i].kind == steps[i].kind && again[i].key == steps[i].key,
          "a step written back read back as another step");
  return 0;
}
