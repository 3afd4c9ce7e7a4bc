// The command line: one table of options, the parser that reads it, and the
// help made from it.
#include "options.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "platform/common/key_script.h"
#include "platform/common/read_file.h"

namespace vastaron {
namespace {

// The check and the error message both use this, but the --scale row spells out 8 in its help
// text, so change the two together.
constexpr int kMaxScale = 8;

// Signs, blanks, decimal points and the empty string all fail. The number parsers rely on this
// before calling std::stoi, which would otherwise throw its own exceptions or accept text such as
// "5x".
bool allDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number from 1 up, digits only.
std::uint64_t parseSeed(const std::string& text) {
  // 0 doubles as the mark for a bad seed: text that is not all digits leaves it at 0, and a typed
  // 0 is refused the same way. Leading zeros are accepted, so "007" is 7.
  std::uint64_t value = 0;
  if (allDigits(text)) {
    for (char c : text) {
      const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
      // Tests before multiplying, since unsigned overflow would wrap silently. The largest seed,
      // 18446744073709551615, still passes; with a last digit of 6 the limit drops by one and the
      // value is refused.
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

std::size_t parseMaxWatchers(const std::string& text) {
  // Four characters are enough for 4096, and the length limit keeps std::stoi within an int. The
  // range check below still has to turn away 4097 to 9999. Here 0 is a valid answer, so -1 marks
  // bad text.
  const bool digits = !text.empty() && text.size() <= 4 && allDigits(text);
  const int value = digits ? std::stoi(text) : -1;
  if (value < 0 || value > 4096) throw OptionsError("--max-watchers needs a number from 0 to 4096, not '" + text + "'");
  return static_cast<std::size_t>(value);
}

int parseScale(const std::string& text) {
  // At most two characters reach std::stoi, so "08" is taken as 8 while "008" is refused. Bad text
  // becomes 0, which lies outside the range and ends in the same error.
  const int value = allDigits(text) && text.size() <= 2 ? std::stoi(text) : 0;
  if (value < 1 || value > kMaxScale)
    throw OptionsError("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" + text + "'");
  return value;
}

// The most a computer waits between two keys: a minute.
constexpr int kMaxComputerDelay = 60000;

int parseDelay(const std::string& text) {
  // Five characters cover 60000; 60001 to 99999 parse and are then refused by the range. Since 0
  // is a real setting (no pause), bad text becomes -1.
  const int value = allDigits(text) && text.size() <= 5 ? std::stoi(text) : -1;
  if (value < 0 || value > kMaxComputerDelay)
    throw OptionsError("--computer-delay needs milliseconds from 0 to " + std::to_string(kMaxComputerDelay) +
                       ", not '" + text + "'");
  return value;
}

// Only ever sets flags to true and leaves the other player's flag as it was. The match is exact,
// so "Both" or "12" is an error.
void parseComputer(Options& o, const std::string& text) {
  if (text == "1")
    o.computerOne = true;
  else if (text == "2")
    o.computerTwo = true;
  else if (text == "both")
    o.computerOne = o.computerTwo = true;
  else
    throw OptionsError("--computer needs 1, 2 or both, not '" + text + "'");
}

// To add an option: a field in Options (options.h), one row here, then
// `cmake --build --preset test --target option-docs` writes it into the
// manual page and the guide. The order of the rows is the order of --help.
const std::vector<OptionInfo> kOptions = {
    {"--seed", "N", OptionScope::any,
     "seed the random stream with N, a whole number from 1 up: the same seed, the same galaxy "
     "(headless default 1; the window seeds from the time of day)",
     "", "", false, [](Options& o, const std::string& v) { o.seed = parseSeed(v); }},
    {"--dir", "DIR", OptionScope::any,
     "the game directory: the save slots, the screenshots, and a picture file VASTARON.DAT that, "
     "when there, is used instead of the installed one (default: the window keeps saved games in "
     "~/.local/share/vastaron and screenshots in the pictures folder; --headless uses the current "
     "directory)",
     "Without --dir the window keeps saved games in $XDG_DATA_HOME/vastaron (~/.local/share/vastaron) "
     "and F12's screenshots in the pictures folder of xdg-user-dirs (or that data folder). "
     "\"--dir .\" plays with the saved games of the current directory, as before.",
     "", false, [](Options& o, const std::string& v) { o.directory = v; }},
    {"--fullscreen", "", OptionScope::window, "start in fullscreen (F11 or Alt+Enter switches back)", "", "", false,
     [](Options& o, const std::string&) { o.fullscreen = true; }},
    {"--scale", "N", OptionScope::window,
     "a window of N times 640x480, N from 1 to 8, whatever the desktop (default: 1280x960, or the "
     "largest that fits the desktop)",
     "", "", false, [](Options& o, const std::string& v) { o.scale = parseScale(v); }},
    {"--integer-scale", "", OptionScope::window,
     "sharp pixels: the picture at whole multiples across and down, the pair closest to 4:3 that fits "
     "the window, between black bars (a 1280x960 window shows it at 2x2, 1920x1080 at 2x3)",
     "", "", false, [](Options& o, const std::string&) { o.integerScale = true; }},
    {"--key-bar", "", OptionScope::window,
     "buttons under the picture for the keys the game waits for, to click or touch: its menu's keys in its own "
     "words, a direction pad at the map cursor (held, it repeats), F1, F10, F2 and F3; a click on the map moves the "
     "cursor there",
     "", "", false, [](Options& o, const std::string&) { o.keyBar = true; }},
    {"--scale-filter", "FILTER", OptionScope::window,
     "how the picture is stretched to the window, FILTER one of: sharp (the default) blows it up by whole multiples, "
     "then smoothly to the size, so every row and column of pixels stays and letters keep every "
     "stroke; nearest stretches it straight (rows of uneven height); linear smooths it all (blurred)",
     "", "", false,
     [](Options& o, const std::string& v) {
       // Checked while parsing, so a misspelt filter stops the start with a message. A new filter
       // needs its name in this test, in the message and in the help text above.
       if (v != "sharp" && v != "nearest" && v != "linear")
         throw OptionsError("--scale-filter needs sharp, nearest or linear, not '" + v + "'");
       o.scaleFilter = v;
     }},
    {"--mute", "", OptionScope::window, "open no audio device; tones still take their time", "", "", false,
     [](Options& o, const std::string&) { o.mute = true; }},
    {"--record", "FILE", OptionScope::any,
     "write the seed and every key, with the moment it reached the game, into FILE, a record file",
     "The file is written as the game goes, so a game that crashes leaves its keys behind "
     "(see RECORD FILES).",
     "", false, [](Options& o, const std::string& v) { o.record = v; }},
    {"--replay", "FILE", OptionScope::any,
     "play a record file back: in the window at the game's own pace (the keyboard is the player's "
     "again once it is over), or at once with --headless",
     "The recording brings its own seed and keys (the computer's among them), so --seed, --keys, "
     "--keys-file, --record and --computer cannot be given with it. A replay reads the save slots of its game "
     "directory as the game finds them.",
     "--seed --keys --keys-file --record --computer", false, [](Options& o, const std::string& v) { o.replay = v; }},
    {"--out", "DIR", OptionScope::any,
     "where the run leaves screen.txt, screen.png, sound.txt and state.sav when it ends: always for "
     "--headless (default: the current directory), for the window only when given",
     "screen.txt is the screen read back as 25 lines of 80 characters, screen.png the screen as a "
     "picture, sound.txt one \"frequency ticks\" line per tone, and state.sav the game in the "
     "save-file form.",
     "", false, [](Options& o, const std::string& v) { o.out = v; }},
    {"--computer", "1|2|both", OptionScope::any,
     "the computer plays player 1, player 2 or both, through the same screens and keys as a person; "
     "with both it also passes the title and the overview, so a headless run with no keys plays a "
     "whole game",
     "Its keys are recorded like any others. It never opens the options box and never saves or "
     "loads: what a person opens with F1 or F10, and the save menu a person asked for, wait for that "
     "person. F2 in the window hands the player whose turn it is to the computer or takes it back.",
     "--replay --host --join --watch", false, [](Options& o, const std::string& v) { parseComputer(o, v); }},
    {"--computer-delay", "MS", OptionScope::any,
     "the window's pause between two of the computer's keys, in milliseconds from 0 to 60000 "
     "(default 120, so each move can be followed; 0 plays at once); a headless run never waits",
     "", "", false, [](Options& o, const std::string& v) { o.computerDelayMs = parseDelay(v); }},
    {"--computer-level", "LEVEL", OptionScope::any,
     "how the computer plays, LEVEL one of: normal (the default) weighs the danger of every cell, "
     "steps back to repair, takes cargo to the better price and builds strong designs; easy shoots "
     "whatever is in reach and otherwise heads for the nearest enemy",
     "", "", false,
     [](Options& o, const std::string& v) {
       // As with the filter, the level is kept as text once it is known to be one of the two
       // words.
       if (v != "easy" && v != "normal") throw OptionsError("--computer-level needs easy or normal, not '" + v + "'");
       o.computerLevel = v;
     }},
    {"--headless", "", OptionScope::any, "run without a window or sound, on a scripted keyboard",
     "A key is pressed only when the game waits for one, like a player who types once the screen is "
     "there. The run ends when the script is used up and the game waits again, or when the game "
     "ends; the last line printed is \"ended: script\", \"ended: quit\" or \"ended: game over\".",
     "", false, [](Options& o, const std::string&) { o.headless = true; }},
    {"--keys", "TEXT", OptionScope::headless,
     "the key script: each character is a key press; {Enter} {Esc} {Bksp} {Tab} {Space} {Up} {Down} "
     "{Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F12} are special keys, {Up*3} "
     "presses one 3 times, {#N} is the key of character code N, {{ is '{', {Snap} saves "
     "snap-NNN.txt and snap-NNN.png of the screen before the next key",
     "", "--keys-file", true, [](Options& o, const std::string& v) { o.keys = v; }},
    {"--keys-file", "FILE", OptionScope::headless, "read the key script from FILE (line ends are skipped)", "", "",
     false, [](Options& o, const std::string& v) { o.keysFile = v; }},
    {"--host", "[PORT]", OptionScope::any,
     "host a game over the network as player 1, taking connections on PORT (default 8642; 0: any free "
     "port); it prints the address and the game code to join with",
     "The game starts once player 2 is in. The seed is the host's (--seed, or the time of day in the "
     "window). A player 2 whose connection drops can come back with the same code; headless, the host "
     "waits 30 seconds for that. See PLAYING OVER THE NETWORK.",
     "--join --watch --replay", false, [](Options& o, const std::string& v) { o.host = v; }, true},
    {"--join", "HOST[:PORT]", OptionScope::any,
     "join the game hosted at HOST (port 8642 unless given) as player 2; needs --code",
     "The game, its seed and every key typed so far come from the host, so a player who rejoins goes on "
     "where the game is. Saves land in this side's own game directory.",
     "--watch --replay --seed", false, [](Options& o, const std::string& v) { o.join = v; }},
    {"--watch", "HOST[:PORT]", OptionScope::any,
     "follow the game hosted at HOST without taking part; needs --code. Up to 256 may watch at once (the "
     "host's --max-watchers)",
     "", "--replay --seed --keys --keys-file", false, [](Options& o, const std::string& v) { o.watch = v; }},
    {"--code", "CODE", OptionScope::any,
     "the game code, 1 to 16 letters and digits: the one the host shows, for --join and --watch; on the "
     "host it sets the code instead of a random one, and needs at least 8",
     "", "", false, [](Options& o, const std::string& v) { o.code = v; }},
    {"--allow-origin", "ORIGIN", OptionScope::any,
     "on the host: let the browser page served from ORIGIN (such as http://mybox:8640) join or watch; "
     "pages of any other site are refused (native programs always come in)",
     "The page's own origin is always let in. Given more than once, each origin is let in.", "", false,
     [](Options& o, const std::string& v) { o.allowOrigins.push_back(v); }},
    {"--max-watchers", "N", OptionScope::any, "on the host: how many may watch at once, 0 to 4096 (default 256)", "",
     "", false, [](Options& o, const std::string& v) { o.maxWatchers = parseMaxWatchers(v); }},
    {"--help", "", OptionScope::info, "list the options", "", "", false,
     [](Options& o, const std::string&) { o.help = true; }},
    {"--version", "", OptionScope::info, "show the version", "", "", false,
     [](Options& o, const std::string&) { o.version = true; }},
};

// The whole name must match: abbreviations such as "--full" are not found. The pointer leads into
// kOptions, which is const and does not change, so it stays valid; an unknown name gives nullptr.
const OptionInfo* findOption(const std::string& name) {
  for (const OptionInfo& info : kOptions)
    if (name == info.name) return &info;
  return nullptr;
}

// Runs of blanks and line ends count as one separator, and empty text gives an empty list. It
// splits both the notWith lists and the help texts.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Works on the names in the order given, and the first conflict found is the one reported. --help
// and --version get no exemption: with --keys but no --headless beside them, the command line is
// still refused.
void checkCombinations(const Options& o, const std::vector<std::string>& seen) {
  const auto given = [&](const std::string& name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
  for (const std::string& name : seen) {
    // Safe to dereference only because parseOptions puts a name into seen after findOption has
    // found it.
    const OptionInfo& info = *findOption(name);
    // A conflict needs to stand in just one of the two rows, since every given option has its own
    // list checked. --seed names nothing, yet "--seed 5 --replay f" is refused through the row of
    // --replay.
    for (const std::string& other : words(info.notWith))
      if (given(other)) throw OptionsError(name + " and " + other + " cannot be used together");
    // This looks at the finished options, so --headless may come after the option that needs it.
    if (info.scope == OptionScope::headless && !o.headless) throw OptionsError(name + " needs --headless");
    if (info.scope == OptionScope::window && o.headless)
      throw OptionsError(name + " is for the window, not --headless");
  }
}

// Used for the usage line and for the left column of --help, so both show a value in the same
// form.
std::string optionWithValue(const OptionInfo& info) {
  return std::string(info.name) + (*info.value ? std::string(" ") + info.value : "");
}

// "[--seed N] [--dir DIR] ...", wrapped to 80 columns under `indent` blanks.
std::string bracketedOptions(OptionScope form, std::size_t column, std::size_t indent) {
  // Grows as one string with line breaks inside it, while column follows the width of the last
  // line only. The first line starts after the caller's prefix, which is not part of the result.
  std::string out;
  for (const OptionInfo& info : kOptions) {
    if (!inUsageForm(info, form)) continue;
    const std::string item = "[" + optionWithValue(info) + "]";
    // Counts the separating blank as well, so a line ends at column 80 at the latest. An item
    // wider than the space after the indent is not broken and runs past that.
    if (column + 1 + item.size() > 80) {
      out += "\n" + std::string(indent, ' ');
      // The new line already begins with its indent, so no separating blank is added in this case.
      column = indent;
    } else if (!out.empty() || column > indent) {
      // The first item gets no blank when column equals indent, because the caller's prefix
      // already ends in one.
      out += " ";
      ++column;
    }
    out += item;
    column += item.size();
  }
  return out;
}

// Words of `text` filled into lines of at most `width` characters.
std::vector<std::string> fill(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& w : words(text)) {
    // With a width of 10, "a whole number" gives "a whole" (7 characters) and "number", as 7 + 1 +
    // 6 is over 10. The test for an empty line keeps an overlong first word from producing a blank
    // line before it.
    if (!line.empty() && line.size() + 1 + w.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  }
  // The last line is pushed here, as the loop pushes a line only when the next word does not fit.
  // Empty text therefore gives no lines at all.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// The table is filled while the program's static objects are set up, so a static object in another
// source file must not call this from its constructor.
const std::vector<OptionInfo>& optionTable() { return kOptions; }

// Options for any scope show in both forms, except --headless, which is itself the start of the
// second form. Options of the info scope match neither form; usageLine names them on its last
// line.
bool inUsageForm(const OptionInfo& info, OptionScope form) {
  if (info.scope == OptionScope::any) return std::string(info.name) != "--headless";
  return info.scope == form;
}

// Three lines of forms: window, headless, and the two options that only print something. Each
// prefix length is passed twice, as the starting column and as the indent, so wrapped options line
// up under the first one.
std::string usageLine() {
  const std::string window = "usage: vastaron ";
  const std::string headless = "       vastaron --headless ";
  return window + bracketedOptions(OptionScope::window, window.size(), window.size()) + "\n" + headless +
         bracketedOptions(OptionScope::headless, headless.size(), headless.size()) + "\n" +
         "       vastaron --help | --version";
}

std::string helpText() {
  // Column where the summaries begin, which leaves them 60 of the 80 characters.
  constexpr std::size_t kColumn = 20;
  std::string out = usageLine() + "\n\nWithout options the game opens in a window.\n\n";
  for (const OptionInfo& info : kOptions) {
    std::string head = "  " + optionWithValue(info);
    // A row needs a summary: with none, this list is empty and a short option name would not be
    // printed at all.
    const std::vector<std::string> lines = fill(info.summary, 80 - kColumn);
    // "  --computer-level LEVEL" has 24 characters, so it stands alone and its summary starts on
    // the next line. The check also keeps kColumn - head.size() below from going under zero, where
    // the unsigned result would be huge.
    if (head.size() + 2 > kColumn) {
      out += head + "\n";
      head.clear();
    }
    for (const std::string& line : lines) {
      // "  --seed N" has 10 characters and gets 10 blanks after it; once the head is cleared, each
      // further line gets 20.
      out += head + std::string(kColumn - head.size(), ' ') + line + "\n";
      head.clear();
    }
  }
  // The message shows whole millions and whole megabytes; a limit that is not a multiple would be
  // shown smaller than it is, so it fails to build.
  static_assert(kMaxScriptSteps % 1'000'000 == 0 && kMaxKeyFileBytes % (1 << 20) == 0);
  const std::string limits = "A key script holds at most " + std::to_string(kMaxScriptSteps / 1'000'000) +
                             " million key presses with its repeats counted out, and a keys file or "
                             "record file at most " +
                             std::to_string(kMaxKeyFileBytes >> 20) +
                             " MB; a larger one is refused with exit status 2. The exit status is 0 "
                             "when the game ended, 2 for a bad option or input file, 1 for anything "
                             "else (out of memory included).";
  out += "\n";
  // These lines start at the left edge, so they may use the full width.
  for (const std::string& line : fill(limits, 80)) out += line + "\n";
  return out +
         "\n"
         "Keys of the window (never the game's): F11 or Alt+Enter switches fullscreen,\n"
         "F12 saves the screen as vastaron-DATE-TIME.png, F3 switches the sound off and\n"
         "on, F4 and F5 make it quieter and louder, F2 hands the player whose turn it is\n"
         "to the computer or takes it back (in the browser too, where the address\n"
         "?computer=2 starts with the computer as player 2). Settings (the window's\n"
         "size and place, fullscreen, scaling, sound) are kept in\n"
         "~/.config/vastaron/vastaron.ini.\n";
}

// Each argument is split, looked up, given its value and applied to o at once, from left to right;
// rules between options wait for the end. Whatever is wrong throws OptionsError, so the caller
// gets either complete options or none.
Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    // No value and an empty value are different things here: "--mute" has none, "--mute=" has an
    // empty one and is refused.
    std::optional<std::string> value;
    // Only the first '=' splits, so "--dir=a=b" gives the value "a=b". An argument that does not
    // begin with "--" is left whole.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionInfo* info = findOption(name);
    if (!info) {
      // Anything with a leading dash is reported as an option, the rest as a stray argument, such
      // as a value placed after a switch that takes none.
      if (name.rfind("-", 0) == 0) throw OptionsError("unknown option " + name);
      throw OptionsError("unexpected argument '" + name + "'");
    }
    if (!*info->value) {
      if (value) throw OptionsError(name + " takes no value");
    } else if (info->valueOptional) {
      // An optional value is taken from the next argument unless that starts with a dash: "--host
      // 9000" takes the port, while "--host --code X" leaves the value empty and reads --code as
      // the next option.
      if (!value && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) value = args[++i];
    } else {
      if (!value) {
        if (i + 1 >= args.size()) throw OptionsError(name + " needs a value");
        // A required value is taken as it comes, even with a leading dash, so a key script may
        // begin with '-'. It also means that "--out --mute" names a directory "--mute".
        value = args[++i];
      }
      // Catches both "--dir=" and an empty quoted argument. --keys allows an empty value, which is
      // a script without keys.
      if (!info->mayBeEmpty && value->empty()) throw OptionsError(name + " needs a non-empty value");
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw OptionsError(name + " given twice");
    seen.push_back(name);
    // Switches and a bare --host pass an empty string. The row's function may throw as well, when
    // the value does not parse.
    info->apply(o, value.value_or(""));
  }
  // Must come after the loop, when the full list of names and the final --headless setting are
  // known.
  checkCombinations(o, seen);
  return o;
}

}  // namespace vastaron
