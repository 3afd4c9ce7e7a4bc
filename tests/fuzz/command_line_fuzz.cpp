// Feeds arbitrary bytes to the command-line parser as arguments, split at each
// 0 byte (as the program gets them: no argument holds one). Whatever they are,
// the parse either refuses them with an OptionsError and a message, or gives
// options that keep every rule of the command line: a seed from 1 up, a scale
// from 1 to 8, no path empty, nothing given with what it cannot go with. Given
// back as a command line, those options parse again as themselves.
// libFuzzer options: -max_len=1048576
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "options.h"

namespace {

using vastaron::Options;

void check(bool ok, const char* what) { vastaron::fuzzing::check(ok, "command line", what); }

std::vector<std::string> commandLineOf(const Options& o) {
  std::vector<std::string> args;
  const auto flag = [&](bool on, const char* name) {
    if (on) args.push_back(name);
  };
  const auto value = [&](const std::optional<std::string>& v, const char* name) {
    if (!v) return;
    args.push_back(name);
    args.push_back(*v);
  };
  flag(o.headless, "--headless");
  flag(o.help, "--help");
  flag(o.version, "--version");
  flag(o.fullscreen, "--fullscreen");
  flag(o.integerScale, "--integer-scale");
  flag(o.mute, "--mute");
  if (o.seed) value(std::to_string(*o.seed), "--seed");
  if (o.scale) value(std::to_string(*o.scale), "--scale");
  if (o.directory != ".") value(o.directory, "--dir");
  value(o.keys, "--keys");
  value(o.keysFile, "--keys-file");
  value(o.out, "--out");
  value(o.record, "--record");
  value(o.replay, "--replay");
  return args;
}

bool nonEmpty(const std::optional<std::string>& v) { return !v || !v->empty(); }

void checkRules(const Options& o) {
  check(!o.seed || *o.seed >= 1, "a seed of 0");
  check(!o.scale || (*o.scale >= 1 && *o.scale <= 8), "a scale outside 1 to 8");
  check(!o.directory.empty() && nonEmpty(o.keysFile) && nonEmpty(o.out) && nonEmpty(o.record) &&
            nonEmpty(o.replay),
        "an empty path");
  check(!(o.keys && o.keysFile), "--keys with --keys-file");
  check(!o.replay || (!o.seed && !o.keys && !o.keysFile && !o.record), "--replay with what it replaces");
  if (o.headless)
    check(!o.fullscreen && !o.scale && !o.integerScale && !o.mute, "a window option with --headless");
  else
    check(!o.keys && !o.keysFile, "a key script without --headless");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  if (size > 0) {
    args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] == 0) args.emplace_back();
      else args.back() += static_cast<char>(data[i]);
    }
  }
  Options o;
  try {
    o = vastaron::parseOptions(args);
  } catch (const vastaron::OptionsError& e) {
    check(e.what()[0] != '\0', "a refusal without a message");
    return 0;
  }
  checkRules(o);
  Options again;
  try {
    again = vastaron::parseOptions(commandLineOf(o));
  } catch (const vastaron::OptionsError&) {
    check(false, "the options given back were refused");
  }
  check(again == o, "the options given back parsed as other options");
  return 0;
}
