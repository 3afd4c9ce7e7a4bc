// Feeds arbitrary bytes to the command-line parser as arguments, split at each
// 0 byte (as the program gets them: no argument holds one). Whatever they are,
// the parse either refuses them with an OptionsError and a message, or gives
// options that keep the rules of the command line: a seed from 1 up, a scale
// from 1 to 8, no path empty, nothing given with what it cannot go with. The
// same arguments with every value spelt the other way ("--seed 7" as
// "--seed=7" and back) parse as the same options.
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

const vastaron::OptionInfo* optionNamed(const std::string& name) {
  for (const vastaron::OptionInfo& info : vastaron::optionTable())
    if (name == info.name) return &info;
  return nullptr;
}

// The arguments with each option's value joined to it by '=' where it stood
// apart, and apart where it was joined. An optional value stands apart only
// where the parser would take the next argument for it.
std::vector<std::string> respelt(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto eq = arg.find('=');
    const bool joined = arg.rfind("--", 0) == 0 && eq != std::string::npos;
    const vastaron::OptionInfo* info = optionNamed(joined ? arg.substr(0, eq) : arg);
    if (!info || !*info->value) {
      out.push_back(arg);
      continue;
    }
    const auto takenApart = [&](const std::string& v) { return !info->valueOptional || v.rfind('-', 0) != 0; };
    if (joined) {
      const std::string value = arg.substr(eq + 1);
      if (takenApart(value)) {
        out.push_back(arg.substr(0, eq));
        out.push_back(value);
      } else {
        out.push_back(arg);
      }
    } else if (i + 1 < args.size() && takenApart(args[i + 1])) {
      out.push_back(arg + "=" + args[++i]);
    } else {
      out.push_back(arg);
    }
  }
  return out;
}

bool nonEmpty(const std::optional<std::string>& v) { return !v || !v->empty(); }

void checkRules(const Options& o) {
  check(!o.seed || *o.seed >= 1, "a seed of 0");
  check(!o.scale || (*o.scale >= 1 && *o.scale <= 8), "a scale outside 1 to 8");
  check(nonEmpty(o.directory) && nonEmpty(o.keysFile) && nonEmpty(o.out) && nonEmpty(o.record) && nonEmpty(o.replay),
        "an empty path");
  check(!(o.keys && o.keysFile), "--keys with --keys-file");
  check(!o.replay || (!o.seed && !o.keys && !o.keysFile && !o.record), "--replay with what it replaces");
  if (o.headless)
    check(!o.fullscreen && !o.scale && !o.integerScale && !o.scaleFilter && !o.mute, "a window option with --headless");
  else
    check(!o.keys && !o.keysFile, "a key script without --headless");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  if (size > 0) {
    args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] == 0)
        args.emplace_back();
      else
        args.back() += static_cast<char>(data[i]);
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
    again = vastaron::parseOptions(respelt(args));
  } catch (const vastaron::OptionsError&) {
    check(false, "the arguments spelt the other way were refused");
  }
  check(again == o, "the arguments spelt the other way parsed as other options");
  return 0;
}
