// The command line, parsed in one place.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vastaron {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> keys;
  std::optional<std::string> keysFile;
  // The game directory (--dir); without it the window keeps its files in the
  // player's own folders and the headless runner in the current directory.
  std::optional<std::string> directory;
  std::optional<std::string> out;     // run outputs (--out)
  std::optional<std::string> record;  // record file to write (--record)
  std::optional<std::string> replay;  // record file to play (--replay)
  // Network play: host a game (on a port, "" for the default), join or watch one.
  std::optional<std::string> host;
  std::optional<std::string> join;
  std::optional<std::string> watch;
  std::optional<std::string> code;
  // The host's: pages of other sites that may join, and how many may watch.
  std::vector<std::string> allowOrigins;
  std::optional<std::size_t> maxWatchers;
  // The window's own options.
  bool fullscreen = false;
  std::optional<int> scale;  // window of scale x 640x480
  bool integerScale = false;
  bool keyBar = false;                     // buttons for the wait's keys under the picture
  std::optional<std::string> scaleFilter;  // "sharp", "nearest" or "linear"
  bool mute = false;
  // The computer opponent.
  bool computerOne = false, computerTwo = false;  // --computer 1|2|both
  std::optional<int> computerDelayMs;             // --computer-delay MS
  std::string computerLevel = "normal";           // --computer-level easy|normal

  bool operator==(const Options&) const = default;
};

struct OptionsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where an option may be given.
enum class OptionScope {
  any,       // the window and --headless
  window,    // refused with --headless
  headless,  // needs --headless
  info,      // prints something and ends (--help, --version)
};

// One row of the option table: everything --help, the manual page and the
// guide's table say about an option, and how the parser takes it. The table
// (optionTable() in options.cpp) is the one place an option is written; the
// manual page and the guide are made from it (tools/option-docs.cpp).
struct OptionInfo {
  const char* name;   // "--seed"
  const char* value;  // what follows it ("N"), "" for a flag
  OptionScope scope;
  const char* summary;                                  // --help, the guide's table and the manual page
  const char* details;                                  // more, for the manual page only ("" for none)
  const char* notWith;                                  // options that cannot be given with it, blank-separated
  bool mayBeEmpty;                                      // an empty value is taken (a key script may press nothing)
  void (*apply)(Options& o, const std::string& value);  // throws OptionsError on a bad value
  // The value may be left out ("--host" or "--host 8642"): the next argument
  // is taken only when it does not begin with '-'.
  bool valueOptional = false;
};

const std::vector<OptionInfo>& optionTable();

// Whether the option is listed in the usage form of the window
// (form = OptionScope::window: "vastaron [...]") or of the headless runner
// (OptionScope::headless: "vastaron --headless [...]").
bool inUsageForm(const OptionInfo& info, OptionScope form);

// args without the program name. Throws OptionsError naming the bad option.
Options parseOptions(const std::vector<std::string>& args);

std::string usageLine();
std::string helpText();

}  // namespace vastaron
