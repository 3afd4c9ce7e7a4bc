// The program: options, then the game in a window or headless.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/startup.h"
#include "options.h"
#include "platform/common/data_directory.h"
#include "platform/common/program_loop.h"
#include "platform/common/record_file.h"
#include "platform/headless/headless_run.h"
#ifdef VASTARON_HAVE_WINDOW
#include "platform/sdl/window_run.h"
#endif

namespace {

int usageError(const std::string& message) {
  std::cerr << "vastaron: " << message << "\n" << vastaron::usageLine() << "\n";
  return vastaron::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vastaron;
  Options options;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const OptionsError& e) {
    return usageError(e.what());
  }
  if (options.help) {
    std::cout << helpText();
    return 0;
  }
  if (options.version) {
    std::cout << "vastaron " << VASTARON_VERSION << "\n";
    return 0;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.directory, ec))
    return usageError("--dir " + options.directory + ": no such directory");
  std::optional<Recording> replay;
  if (options.replay) {
    try {
      replay = readRecording(*options.replay);
    } catch (const RecordError& e) {
      std::cerr << "vastaron: --replay " << e.what() << "\n";
      return kExitUsage;
    }
  }

  const std::string dataDirectory = findDataDirectory();
  if (options.headless) {
    HeadlessSettings s;
    s.seed = options.seed.value_or(1);
    s.keys = options.keys;
    s.keysFile = options.keysFile;
    s.replay = std::move(replay);
    s.recordFile = options.record;
    s.gameDirectory = options.directory;
    s.outDirectory = options.out.value_or(".");
    s.dataDirectory = dataDirectory;
    if (options.computerOne || options.computerTwo)
      s.computer = ComputerSettings{options.computerOne, options.computerTwo,
                                    *opponent::levelNamed(options.computerLevel), 0};
    return runHeadless(s, runProgram, std::cout, std::cerr);
  }
#ifdef VASTARON_HAVE_WINDOW
  WindowSettings w;
  w.seed = options.seed ? *options.seed : seedFromTimeOfDay();
  w.gameDirectory = options.directory;
  w.dataDirectory = dataDirectory;
  w.fullscreen = options.fullscreen;
  w.scale = options.scale.value_or(0);
  w.integerScale = options.integerScale;
  w.mute = options.mute;
  w.recordFile = options.record;
  w.replay = std::move(replay);
  w.outDirectory = options.out;
  w.computer = ComputerSettings{options.computerOne, options.computerTwo,
                                *opponent::levelNamed(options.computerLevel),
                                options.computerDelayMs.value_or(kDefaultComputerDelayMs)};
  return runWindow(w, runProgram, std::cerr);
#else
  std::cerr << "vastaron: this build has no window; use --headless\n";
  return 1;
#endif
}
