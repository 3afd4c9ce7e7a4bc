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
  std::string directory = ".";       // the game directory (--dir)
  std::optional<std::string> out;    // run outputs (--out)
  std::optional<std::string> record;  // record file to write (--record)
  std::optional<std::string> replay;  // record file to play (--replay)
  // The window's own options.
  bool fullscreen = false;
  std::optional<int> scale;  // window of scale x 640x480
  bool integerScale = false;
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

// args without the program name. Throws OptionsError naming the bad option.
Options parseOptions(const std::vector<std::string>& args);

std::string usageLine();
std::string helpText();

}  // namespace vastaron
