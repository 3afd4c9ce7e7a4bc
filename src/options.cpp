// The command line.
#include "options.h"

#include <algorithm>
#include <limits>

namespace vastaron {
namespace {

// A whole number from 1 up, digits only.
std::uint64_t parseSeed(const std::string& text) {
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  std::uint64_t value = 0;
  if (digits) {
    for (char c : text) {
      const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
      if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
        value = 0;
        break;
      }
      value = value * 10 + d;
    }
  }
  if (value == 0) throw OptionsError("--seed needs a whole number from 1 up, not '" + text + "'");
  return value;
}

bool takesValue(const std::string& name) {
  return name == "--seed" || name == "--keys" || name == "--keys-file" || name == "--dir" ||
         name == "--out";
}

}  // namespace

std::string usageLine() {
  return "usage: vastaron [--headless [--keys TEXT | --keys-file FILE] [--out DIR]] "
         "[--seed N] [--dir DIR] [--help] [--version]";
}

std::string helpText() {
  return usageLine() +
         "\n"
         "\n"
         "Without options the game opens in a window.\n"
         "\n"
         "  --headless        run without a window or sound, on a scripted keyboard\n"
         "  --seed N          seed the random stream with N (headless default 1;\n"
         "                    the window seeds from the time of day)\n"
         "  --keys TEXT       the key script: each character is a key press;\n"
         "                    {Enter} {Esc} {Bksp} {Tab} {Space} {Up} {Down} {Left}\n"
         "                    {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F12}\n"
         "                    are special keys, {Up*3} presses one 3 times, {{ is '{',\n"
         "                    {Snap} saves snap-NNN.txt/.png of the screen\n"
         "  --keys-file FILE  read the key script from FILE (line ends are skipped)\n"
         "  --dir DIR         the game directory: save slots, and a picture file that\n"
         "                    overrides the installed one (default: current directory)\n"
         "  --out DIR         where a headless run writes screen.txt, screen.png,\n"
         "                    sound.txt and state.sav (default: current directory)\n"
         "  --help            show this text\n"
         "  --version         show the version\n";
}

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
    if (name == "--headless" || name == "--help" || name == "--version") {
      if (value) throw OptionsError(name + " takes no value");
    } else if (takesValue(name)) {
      if (!value) {
        if (i + 1 >= args.size()) throw OptionsError(name + " needs a value");
        value = args[++i];
      }
    } else if (name.rfind("-", 0) == 0) {
      throw OptionsError("unknown option " + name);
    } else {
      throw OptionsError("unexpected argument '" + name + "'");
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
      throw OptionsError(name + " given twice");
    seen.push_back(name);

    if (name == "--headless") o.headless = true;
    else if (name == "--help") o.help = true;
    else if (name == "--version") o.version = true;
    else if (name == "--seed") o.seed = parseSeed(*value);
    else if (name == "--keys") o.keys = *value;
    else if (name == "--keys-file") o.keysFile = *value;
    else if (name == "--dir") o.directory = *value;
    else if (name == "--out") o.out = *value;
    if ((name == "--dir" || name == "--out" || name == "--keys-file") && value->empty())
      throw OptionsError(name + " needs a non-empty value");
  }
  if (o.keys && o.keysFile) throw OptionsError("--keys and --keys-file cannot be used together");
  if (!o.headless) {
    for (const char* headlessOnly : {"--keys", "--keys-file", "--out"})
      if (std::find(seen.begin(), seen.end(), headlessOnly) != seen.end())
        throw OptionsError(std::string(headlessOnly) + " needs --headless");
  }
  return o;
}

}  // namespace vastaron
