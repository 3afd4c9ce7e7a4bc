// The program: options, then the game headless or in a window. The window is
// a program of its own (built from this file with VASTARON_WINDOW_PROGRAM),
// the only one that loads SDL and its libraries: this one hands over to it, so
// a headless run starts without them.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "flow/startup.h"
#include "options.h"
#include "platform/common/data_directory.h"
#include "platform/common/program_loop.h"
#include "platform/common/record_file.h"
#include "platform/common/settings.h"
#include "platform/common/title_notice.h"
#include "platform/common/user_folders.h"
#include "platform/headless/headless_run.h"
#include "platform/net/net_play.h"
#ifdef VASTARON_WINDOW_PROGRAM
#include "platform/sdl/window_message.h"
#include "platform/sdl/window_run.h"
#elif defined(VASTARON_HAVE_WINDOW)
#include "screen/system_calls.h"
#endif

namespace {

int usageError(const std::string& message) {
  std::cerr << "vastaron: " << message << "\n" << vastaron::usageLine() << "\n";
  return vastaron::kExitUsage;
}

// The network game the options ask for, if any: a bad value is a usage error
// (status 2), a game that cannot be hosted or joined a failure (status 1).
// With `start` false the values are only checked: the window program that is
// handed over to starts it.
std::optional<int> prepareNetwork(const vastaron::Options& options, const std::string& gameDirectory, bool start,
                                  std::unique_ptr<vastaron::NetworkPlay>& network) {
  using namespace vastaron;
  if (!options.host && !options.join && !options.watch) {
    if (options.code) return usageError("--code needs --host, --join or --watch");
    if (!options.allowOrigins.empty() || options.maxWatchers)
      return usageError("--allow-origin and --max-watchers need --host");
    return std::nullopt;
  }
  net::NetRequest r;
  r.mode = options.host   ? net::NetRequest::Mode::host
           : options.join ? net::NetRequest::Mode::join
                          : net::NetRequest::Mode::watch;
  r.port = options.host.value_or("");
  r.address = options.join ? *options.join : options.watch.value_or("");
  r.code = options.code.value_or("");
  r.seed = options.seed ? *options.seed : options.headless ? 1 : seedFromTimeOfDay();
  r.headless = options.headless;
  r.gameDirectory = gameDirectory;
  r.origins = options.allowOrigins;
  if (options.maxWatchers) r.maxWatchers = *options.maxWatchers;
  std::string problem;
  if (!net::checkRequest(r, problem)) return usageError(problem);
  if (!start) return std::nullopt;
  network = net::startNetworkPlay(r, std::cout, problem);
  if (network) return std::nullopt;
  std::cerr << "vastaron: " << problem << "\n";
#ifdef VASTARON_WINDOW_PROGRAM
  // The window's player may have started it without a terminal.
  if (!options.headless) showWindowMessage("The network game could not start.\n\n" + problem);
#endif
  return kExitFailure;
}

int runCommandLine(int argc, char** argv) {
  using namespace vastaron;
  // A file-size limit makes a write fail ("Disk full") instead of ending the
  // program, so a save past the limit keeps the slot and the game goes on.
  // (Windows has no such limit.)
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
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
  if (options.directory && !std::filesystem::is_directory(*options.directory, ec))
    return usageError("--dir " + *options.directory + ": no such directory");
  std::optional<Recording> replay;
  if (options.replay) {
    try {
      replay = readRecording(*options.replay);
    } catch (const RecordError& e) {
      std::cerr << "vastaron: --replay " << e.what() << "\n";
      return kExitUsage;
    }
  }

  // Network play starts where the game is played: here headless, in the
  // window program for the window.
  std::unique_ptr<NetworkPlay> network;
  if (const auto status = prepareNetwork(options, ".", false, network)) return *status;

  const std::string dataDirectory = findDataDirectory();
  if (options.headless) {
    HeadlessSettings s;
    s.seed = options.seed.value_or(1);
    s.keys = options.keys;
    s.keysFile = options.keysFile;
    s.replay = std::move(replay);
    s.recordFile = options.record;
    // Scripts and bug reports run where they are started, and never touch
    // the player's own saved games.
    s.gameDirectory = options.directory.value_or(".");
    if (const auto status = prepareNetwork(options, s.gameDirectory, true, network)) return *status;
    s.network = network.get();
    s.outDirectory = options.out.value_or(".");
    s.dataDirectory = dataDirectory;
    if (options.computerOne || options.computerTwo)
      s.computer =
          ComputerSettings{options.computerOne, options.computerTwo, *opponent::levelNamed(options.computerLevel), 0};
    return runHeadless(s, runProgram, std::cout, std::cerr);
  }
#if defined(VASTARON_WINDOW_PROGRAM)
  const WindowFolders folders = chooseWindowFolders(options.directory, std::cerr);
  std::string settingsNotSaved;
  Settings saved = loadSettings(settingsPath(), std::cerr, settingsNotSaved);
  const bool told = !options.directory && tellAboutOldSaves(".", folders.game, saved, std::cerr);
  SettingsStore settings(settingsPath(), saved, settingsNotSaved);
  if (told) {
    settings.change([&](Settings& s) { s = saved; }, 0);
    settings.writeNow(std::cerr);
  }
  WindowSettings w;
  w.seed = options.seed ? *options.seed : seedFromTimeOfDay();
  w.gameDirectory = folders.game;
  w.pictureDirectory = folders.pictures;
  w.dataDirectory = dataDirectory;
  // The command line wins for this run; only changes made in play are saved.
  w.fullscreen = options.fullscreen || saved.fullscreen;
  w.scale = options.scale.value_or(0);
  if (!options.scale) w.place = saved.window;
  w.integerScale = options.integerScale || saved.integerScale;
  w.keyBar = options.keyBar || saved.keyBar;
  w.scaleFilter =
      options.scaleFilter ? scaleFilterFromName(*options.scaleFilter).value_or(ScaleFilter::Sharp) : saved.scaleFilter;
  w.mute = options.mute || saved.mute;
  w.volume = saved.volume;
  w.settings = &settings;
  w.startNotice = startNotice(folders.notice, settingsNotSaved);
  w.recordFile = options.record;
  w.replay = std::move(replay);
  w.outDirectory = options.out;
  w.computer =
      ComputerSettings{options.computerOne, options.computerTwo, *opponent::levelNamed(options.computerLevel),
                       options.computerDelayMs.value_or(saved.computerDelayMs.value_or(kDefaultComputerDelayMs))};
  if (const auto status = prepareNetwork(options, folders.game, true, network)) return *status;
  w.network = network.get();
  return runWindow(w, runProgram, std::cerr);
#elif defined(VASTARON_HAVE_WINDOW)
  // The same options, read again by the window program.
  const std::string window = findWindowProgram();
  int error = 0;
  const int status = sys::runInPlace(window, argv, error);
  if (status >= 0) return status;
  std::cerr << "vastaron: cannot start the window (" << window << "): " << std::strerror(error) << "\n";
  return kExitFailure;
#else
  std::cerr << "vastaron: this build has no window; use --headless\n";
  return 1;
#endif
}

}  // namespace

// Whatever fails on the way (memory that ran out included) ends the program
// with a message and status 1.
int main(int argc, char** argv) {
  return vastaron::runGuarded(std::cerr, [&] { return runCommandLine(argc, argv); });
}
