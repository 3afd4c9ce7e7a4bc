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

#include "platform/common/run.h"
#include "platform/common/status_line.h"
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

SdlHostOptions hostOptions(const RunPlan& plan, const WindowLook& look, StatusWatch& status, Run& run) {
  SdlHostOptions options;
  options.audio = !look.mute;  // muted, no audio device is opened until F3
  options.muted = look.mute;
  options.volume = look.volume;
  options.fullscreen = look.fullscreen;
  options.scale = look.scale;
  options.place = look.place;
  options.integerScale = look.integerScale;
  options.keyBar = look.keyBar;
  options.scaleFilter = look.scaleFilter;
  options.settings = look.settings;
  options.status = &status;
  options.pictureDirectory = look.pictureDirectory;
  options.iconArtFile = plan.dataDirectory + "/VASTARON.DAT";
  options.startNotice = look.startNotice;
  ComputerKeys& computer = run.computer();
  if (run.computerOnCall()) options.onF2 = [&computer] { computer.togglePlayerOnTurn(); };
  const bool noDelay = plan.computer.delayMs == 0;
  options.keyComingSoon = [&computer, noDelay] { return noDelay && computer.answersNow(); };
  return options;
}

void sayReplayFinished() {
  std::fputs("vastaron: replay finished\n", stdout);
  std::fflush(stdout);
}

// The run on an open SDL: the window made, the game played, the window gone.
RunEnd playInWindow(const RunPlan& plan, const WindowLook& look, const ProgramFunction& program, Screen& screen,
                    Run& run) {
  StatusWatch status;
  followComputer(status, run.computer());
  run.whenReplayFinished(sayReplayFinished);
  SdlHost host(screen, run.journal(), hostOptions(plan, look, status, run));
  screen.setHost(&host);
  if (NetworkPlay* network = run.network()) {
    network->setStatus([&status](const std::string& text) { status.setNote(text); });
    network->setIdle([&host] { host.waitOneFrame(); });
  }
  const RunEnd end = run.play(followedBy(status, program));
  // The game ended because the other machine left it: said over the window
  // before it closes, as the title only flashes by.
  if (end == RunEnd::PeerLeft) showWindowMessage("The other machine has left the game; this one ends too.");
  screen.setHost(nullptr);
  return run.finish(end, host.tones());
}

int runWindowUnguarded(const RunPlan& plan, const WindowLook& look, const ProgramFunction& program, std::ostream& err) {
  auto screen = std::make_unique<Screen>();
  screen->setDirectory(plan.gameDirectory);
  Run run(plan, *screen, tellerOn(err), runFileWriters());
  if (!run.open()) return reportRunEnd(RunEnd::BadInput, nullptr);
  if (!startSdl(err)) return kExitFailure;
  RunEnd end = RunEnd::Failed;
  try {
    end = playInWindow(plan, look, program, *screen, run);
  } catch (const std::exception& e) {
    err << "vastaron: error: " << failureText(e) << "\n";
  }
  SDL_Quit();
  return reportRunEnd(end, nullptr);
}

}  // namespace

int runWindow(const RunPlan& plan, const WindowLook& look, const ProgramFunction& program, std::ostream& err) {
  return runGuarded(err, [&] { return runWindowUnguarded(plan, look, program, err); });
}

}  // namespace vastaron
