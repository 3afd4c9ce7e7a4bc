// The game in a window.
#include "platform/sdl/window_run.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "platform/common/run_outputs.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/window_message.h"

namespace vastaron {
namespace {

// Video only, and audio later, for the first tone (the window comes sooner):
// the joystick subsystem would make SDL's event wait wake every millisecond.
bool startSdl(std::ostream& err) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    err << "vastaron: cannot start the window: " << SDL_GetError() << "\n";
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a game
  // nobody can see would wait for keys forever.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
      !(asked && !std::strcmp(asked, driver))) {
    err << "vastaron: no display to open the window on (--headless runs without one)\n";
    SDL_Quit();
    return false;
  }
  return true;
}

// What the other machine is told when this window's game ends.
const char* endReason(ProgramEnd::Reason reason) {
  switch (reason) {
    case ProgramEnd::Reason::Quit: return "quit";
    case ProgramEnd::Reason::GameOver: return "game over";
    case ProgramEnd::Reason::WindowClosed: return "the window was closed";
    case ProgramEnd::Reason::ScriptEnded: return "ended";
  }
  return "ended";
}

int runWindowUnguarded(const WindowSettings& settings, const ProgramFunction& program, std::ostream& err) {
  NetworkPlay* network = settings.network;
  const std::uint64_t seed = network ? network->seed() : settings.replay ? settings.replay->seed : settings.seed;
  if (settings.outDirectory && !makeOutputDirectory(*settings.outDirectory, err)) return kExitUsage;
  std::unique_ptr<KeyRecorder> recorder;
  if (!startRecording(settings.recordFile, seed, recorder, err)) return kExitUsage;
  if (!startSdl(err)) return kExitFailure;

  int result = kExitOk;
  try {
    auto screen = std::make_unique<Screen>();
    screen->setDirectory(settings.gameDirectory);
    SdlHostOptions options;
    options.audio = !settings.mute;  // muted, no audio device is opened until F3
    options.muted = settings.mute;
    options.volume = settings.volume;
    options.fullscreen = settings.fullscreen;
    options.scale = settings.scale;
    options.place = settings.place;
    options.integerScale = settings.integerScale;
    options.keyBar = settings.keyBar;
    options.scaleFilter = settings.scaleFilter;
    options.settings = settings.settings;
    StatusWatch status;
    options.status = &status;
    options.pictureDirectory = settings.pictureDirectory;
    options.iconArtFile = settings.dataDirectory + "/VASTARON.DAT";
    options.startNotice = settings.startNotice;
    KeyJournal journal;
    std::optional<ReplaySource> replayKeys;
    if (settings.replay) {
      replayKeys.emplace(settings.replay->keys);
      replayKeys->whenFinished([] {
        std::fputs("vastaron: replay finished\n", stdout);
        std::fflush(stdout);
      });
      journal.addSource(*replayKeys);
    }
    // The computer is always there for F2, with no players unless asked;
    // not in a replay, which holds its keys, nor in a game with another
    // machine, whose keys must be the same on both sides.
    ComputerKeys computer(settings.computer, *screen);
    if (!settings.replay && !network) {
      journal.addSource(computer);
      options.onF2 = [&computer] { computer.togglePlayerOnTurn(); };
    }
    followComputer(status, computer);
    options.keyComingSoon = [&computer, &settings] { return settings.computer.delayMs == 0 && computer.answersNow(); };
    if (recorder) journal.addListener(*recorder);
    SdlHost host(*screen, journal, std::move(options));
    screen->setHost(&host);
    if (network) {
      network->setStatus([&status](const std::string& text) { status.setNote(text); });
      network->setIdle([&host] { host.waitOneFrame(); });
      network->attach(journal, nullptr);
    }
    const GamePaths paths{settings.gameDirectory, settings.dataDirectory};
    ProgramOutcome outcome;
    const ProgramFunction withComputer = [&](Game& g) {
      computer.attach(&g);
      program(g);
    };
    ProgramFunction played = followedBy(status, network ? network->wrap(withComputer) : withComputer);
    if (!runGamesReporting(*screen, paths, seed, played, outcome, err)) result = kExitFailure;
    computer.attach(nullptr);
    if (network) network->finish(result != kExitOk ? "failed" : endReason(outcome.reason));
    // The game ended because the other machine left it: said over the
    // window before it closes, as the title only flashes by.
    if (network && network->peerLeft()) showWindowMessage("The other machine has left the game; this one ends too.");
    screen->setHost(nullptr);
    if (replayKeys && replayKeys->keysLeft() > 0)
      err << "vastaron: the game ended with " << replayKeys->keysLeft() << " recorded keys not played\n";
    if (settings.outDirectory)
      writeRunOutputs(*settings.outDirectory, screen->visiblePage(), host.tones(), outcome.finalState);
  } catch (const std::exception& e) {
    err << "vastaron: error: " << failureText(e) << "\n";
    result = kExitFailure;
  }
  if (!finishRecording(recorder.get(), err)) result = kExitFailure;
  SDL_Quit();
  return result;
}

}  // namespace

int runWindow(const WindowSettings& settings, const ProgramFunction& program, std::ostream& err) {
  return runGuarded(err, [&] { return runWindowUnguarded(settings, program, err); });
}

}  // namespace vastaron
