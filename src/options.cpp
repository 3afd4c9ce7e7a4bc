// The command line.
#include "options.h"

#include <algorithm>
#include <limits>

namespace vastaron {
namespace {

constexpr int kMaxScale = 8;

bool allDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number from 1 up, digits only.
std::uint64_t parseSeed(const std::string& text) {
  std::uint64_t value = 0;
  if (allDigits(text)) {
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

// The most a computer waits between two keys: a minute.
constexpr int kMaxComputerDelay = 60000;

int parseDelay(const std::string& text) {
  const int value = allDigits(text) && text.size() <= 5 ? std::stoi(text) : -1;
  if (value < 0 || value > kMaxComputerDelay)
    throw OptionsError("--computer-delay needs milliseconds from 0 to " + std::to_string(kMaxComputerDelay) +
                       ", not '" + text + "'");
  return value;
}

void parseComputer(Options& o, const std::string& text) {
  if (text == "1") o.computerOne = true;
  else if (text == "2") o.computerTwo = true;
  else if (text == "both") o.computerOne = o.computerTwo = true;
  else throw OptionsError("--computer needs 1, 2 or both, not '" + text + "'");
}

std::string parseLevel(const std::string& text) {
  if (text != "easy" && text != "normal")
    throw OptionsError("--computer-level needs easy or normal, not '" + text + "'");
  return text;
}

int parseScale(const std::string& text) {
  const int value = allDigits(text) && text.size() <= 2 ? std::stoi(text) : 0;
  if (value < 1 || value > kMaxScale)
    throw OptionsError("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" +
                       text + "'");
  return value;
}

bool isFlag(const std::string& name) {
  return name == "--headless" || name == "--help" || name == "--version" || name == "--fullscreen" ||
         name == "--integer-scale" || name == "--mute";
}

bool takesValue(const std::string& name) {
  return name == "--seed" || name == "--keys" || name == "--keys-file" || name == "--dir" ||
         name == "--out" || name == "--record" || name == "--replay" || name == "--scale" ||
         name == "--computer" || name == "--computer-delay" || name == "--computer-level";
}

// Paths may not be empty; a key script may (it presses nothing).
bool needsNonEmpty(const std::string& name) { return takesValue(name) && name != "--keys"; }

void apply(Options& o, const std::string& name, const std::string& value) {
  if (name == "--headless") o.headless = true;
  else if (name == "--help") o.help = true;
  else if (name == "--version") o.version = true;
  else if (name == "--fullscreen") o.fullscreen = true;
  else if (name == "--integer-scale") o.integerScale = true;
  else if (name == "--mute") o.mute = true;
  else if (name == "--seed") o.seed = parseSeed(value);
  else if (name == "--scale") o.scale = parseScale(value);
  else if (name == "--keys") o.keys = value;
  else if (name == "--keys-file") o.keysFile = value;
  else if (name == "--dir") o.directory = value;
  else if (name == "--out") o.out = value;
  else if (name == "--record") o.record = value;
  else if (name == "--replay") o.replay = value;
  else if (name == "--computer") parseComputer(o, value);
  else if (name == "--computer-delay") o.computerDelayMs = parseDelay(value);
  else if (name == "--computer-level") o.computerLevel = parseLevel(value);
}

void checkCombinations(const Options& o, const std::vector<std::string>& seen) {
  const auto given = [&](const char* name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
  const auto notTogether = [&](const char* a, const char* b) {
    if (given(a) && given(b)) throw OptionsError(std::string(a) + " and " + b + " cannot be used together");
  };
  notTogether("--keys", "--keys-file");
  // A recording holds its own seed and keys.
  // ... and the computer's keys among them.
  for (const char* other : {"--seed", "--keys", "--keys-file", "--record", "--computer"}) notTogether("--replay", other);
  if (!o.headless) {
    for (const char* headlessOnly : {"--keys", "--keys-file"})
      if (given(headlessOnly)) throw OptionsError(std::string(headlessOnly) + " needs --headless");
  } else {
    for (const char* windowOnly : {"--fullscreen", "--scale", "--integer-scale", "--mute"})
      if (given(windowOnly)) throw OptionsError(std::string(windowOnly) + " is for the window, not --headless");
  }
}

}  // namespace

std::string usageLine() {
  return "usage: vastaron [--seed N] [--dir DIR] [--fullscreen] [--scale N] [--integer-scale] [--mute]\n"
         "                [--record FILE | --replay FILE] [--out DIR]\n"
         "                [--computer 1|2|both] [--computer-delay MS] [--computer-level easy|normal]\n"
         "                [--headless [--keys TEXT | --keys-file FILE]] [--help] [--version]";
}

std::string helpText() {
  return usageLine() +
         "\n"
         "\n"
         "Without options the game opens in a window.\n"
         "\n"
         "  --seed N          seed the random stream with N (headless default 1;\n"
         "                    the window seeds from the time of day)\n"
         "  --dir DIR         the game directory: save slots, screenshots, and a picture\n"
         "                    file that overrides the installed one (default: the\n"
         "                    current directory)\n"
         "  --fullscreen      start in fullscreen (F11 or Alt+Enter switches back)\n"
         "  --scale N         a window of N times 640x480 (1 to 8; default 1280x960 or\n"
         "                    the largest that fits the desktop)\n"
         "  --integer-scale   sharp pixels: the picture at whole multiples across and\n"
         "                    down, the pair closest to 4:3 that fits, letterboxed\n"
         "  --mute            open no audio device\n"
         "  --record FILE     write the seed and every key with the moment it reached\n"
         "                    the game into FILE, a record file\n"
         "  --replay FILE     play a record file back: in the window at the game's own\n"
         "                    pace (the keyboard is yours again once it is over), or at\n"
         "                    once with --headless\n"
         "  --out DIR         where the run leaves screen.txt, screen.png, sound.txt and\n"
         "                    state.sav when it ends (headless default: the current\n"
         "                    directory; the window writes them only when asked)\n"
         "  --computer 1|2|both  the computer plays player 1, player 2 or both (with\n"
         "                    both it also passes the title and the overview, so a\n"
         "                    headless run with no keys plays a whole game)\n"
         "  --computer-delay MS  the window waits MS milliseconds between the\n"
         "                    computer's keys (default 120; 0: at once; headless\n"
         "                    never waits)\n"
         "  --computer-level easy|normal  normal (the default) weighs danger, repairs\n"
         "                    and markets; easy shoots what it can and goes for the\n"
         "                    nearest enemy\n"
         "  --headless        run without a window or sound, on a scripted keyboard\n"
         "  --keys TEXT       the key script: each character is a key press;\n"
         "                    {Enter} {Esc} {Bksp} {Tab} {Space} {Up} {Down} {Left}\n"
         "                    {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F12}\n"
         "                    are special keys, {Up*3} presses one 3 times, {#N} is the\n"
         "                    key of character code N, {{ is '{', {Snap} saves\n"
         "                    snap-NNN.txt/.png of the screen\n"
         "  --keys-file FILE  read the key script from FILE (line ends are skipped)\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "\n"
         "In the window F12 saves the screen as vastaron-DATE-TIME.png in the game\n"
         "directory, and F2 hands the player whose turn it is to the computer or\n"
         "takes it back (in the browser too: vastaron.html?computer=2 starts with the\n"
         "computer as player 2).\n";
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
    if (isFlag(name)) {
      if (value) throw OptionsError(name + " takes no value");
    } else if (takesValue(name)) {
      if (!value) {
        if (i + 1 >= args.size()) throw OptionsError(name + " needs a value");
        value = args[++i];
      }
      if (needsNonEmpty(name) && value->empty()) throw OptionsError(name + " needs a non-empty value");
    } else if (name.rfind("-", 0) == 0) {
      throw OptionsError("unknown option " + name);
    } else {
      throw OptionsError("unexpected argument '" + name + "'");
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
      throw OptionsError(name + " given twice");
    seen.push_back(name);
    apply(o, name, value.value_or(""));
  }
  checkCombinations(o, seen);
  return o;
}

}  // namespace vastaron
