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
  std::optional<std::string> out;    // run outputs (--out)
  std::optional<std::string> record;  // record file to write (--record)
  std::optional<std::string> replay;  // record file to play (--replay)
  // The window's own options.
  bool fullscreen = false;
  std::optional<int> scale;  // window of scale x 640x480
  bool integerScale = false;
  bool mute = false;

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
