// The command line read by the option table.
#include <algorithm>

#include "options.h"

namespace vastaron {
namespace {

void checkCombinations(const Options& o, const std::vector<std::string>& seen) {
  const auto given = [&](const std::string& name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
  for (const std::string& name : seen) {
    const OptionInfo& info = *findOption(name);
    for (const std::string& other : splitWords(info.notWith))
      if (given(other)) throw OptionsError(name + " and " + other + " cannot be used together");
    if (info.scope == OptionScope::headless && !o.headless) throw OptionsError(name + " needs --headless");
    if (info.scope == OptionScope::window && o.headless)
      throw OptionsError(name + " is for the window, not --headless");
  }
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionInfo* info = findOption(name);
    if (!info) {
      if (name.rfind("-", 0) == 0) throw OptionsError("unknown option " + name);
      throw OptionsError("unexpected argument '" + name + "'");
    }
    if (!*info->value) {
      if (value) throw OptionsError(name + " takes no value");
    } else if (info->valueOptional) {
      if (!value && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) value = args[++i];
    } else {
      if (!value) {
        if (i + 1 >= args.size()) throw OptionsError(name + " needs a value");
        value = args[++i];
      }
      if (!info->mayBeEmpty && value->empty()) throw OptionsError(name + " needs a non-empty value");
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw OptionsError(name + " given twice");
    seen.push_back(name);
    info->apply(o, value.value_or(""));
  }
  checkCombinations(o, seen);
  return o;
}

}  // namespace vastaron
