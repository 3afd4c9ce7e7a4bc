// The window host: its making and ending, the polls of the game, the waits
// between frames and the window's events.
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#ifdef VASTARON_HAVE_X11
#include <poll.h>
#endif

#include "platform/common/key_sources.h"
#include "screen/program_end.h"

namespace vastaron {
namespace {

constexpr std::uint64_t kPumpEveryMs = 250;
constexpr std::uint64_t kSettleMs = 1000;  // a new window's place settles

}  // namespace

SdlHost::SdlHost(Screen& screen, KeyJournal& journal, SdlHostOptions options)
    : screen_(screen), journal_(journal), options_(std::move(options)) {
  const char* ready = std::getenv("VASTARON_READY");
  announceReady_ = ready && std::strcmp(ready, "1") == 0;
  if (const char* log = std::getenv("VASTARON_KEYLOG"); log && *log) keyLog_.file = std::fopen(log, "ab");
  if (keyLog_.file) journal_.addListener(keyLog_);
  if (const char* log = std::getenv("VASTARON_KEYBARLOG"); log && *log) keyBarLog_ = std::fopen(log, "ab");
  openWindow();
  audioAvailable_ = options_.audio;
  muted_ = options_.muted;
  volume_ = std::clamp(options_.volume, 0, kMaxVolume);
  if (!options_.startNotice.empty()) notice_.show(options_.startNotice, SDL_GetTicks64(), TitleNotice::kStartMs);
}

SdlHost::~SdlHost() {
  if (options_.settings) options_.settings->writeNow(std::cerr);
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (sharpTexture_) SDL_DestroyTexture(sharpTexture_);
  if (barTexture_) SDL_DestroyTexture(barTexture_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (keyBarLog_) std::fclose(keyBarLog_);
  if (keyLog_.file) {
    journal_.removeListener(keyLog_);
    std::fclose(keyLog_.file);
  }
}

void SdlHost::poll(Screen& screen, int emptyPolls) {
  waiting_ = emptyPolls >= kWaitingPolls;
  repeatHeldButton();
  // Keys typed since the last poll (while a tone waited) come first.
  const bool delivered = journal_.poll(screen, emptyPolls, pendingKeys_) > 0;
  pendingKeys_.clear();
  if (delivered) return;
  if (journal_.catchingUp()) {
    // A network game's other side is ahead: its keys are known, so the
    // empty polls of a wait go by at once (nothing happens in the game
    // between them), and the window is kept alive on the way.
    const JournalPoll& now = journal_.current();
    const std::uint64_t due = journal_.nextKeyDue();
    if (now.emptyPolls >= static_cast<std::uint64_t>(kScriptedKeyPolls) && due != kNoKeyDue && due > now.number + 1)
      journal_.skipEmptyPolls(due - now.number - 1);
    frameIfDue();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  } else if (emptyPolls < kWaitingPolls || (options_.keyComingSoon && options_.keyComingSoon())) {
    // Never sleep while keys could be waiting: only a game that keeps finding
    // the keyboard empty is waiting for the player.
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  } else {
    waitUntil(frameIfDue());
    closeAudioWhenSilent();
    if (options_.settings) options_.settings->writeIfDue(SDL_GetTicks64(), std::cerr);
  }
  if (closeRequested_) throw ProgramEnd{ProgramEnd::Reason::WindowClosed};
  deliverPendingKeys(screen);
}

void SdlHost::waitOneFrame() {
  waitUntil(frameIfDue());
  closeAudioWhenSilent();
  if (closeRequested_) throw ProgramEnd{ProgramEnd::Reason::WindowClosed};
}

std::size_t SdlHost::deliverPendingKeys(Screen& screen) {
  const std::size_t delivered = journal_.deliverDeviceKeys(screen, pendingKeys_);
  pendingKeys_.clear();
  return delivered;
}

void SdlHost::KeyLog::keyDelivered(std::uint64_t, const std::string& key) {
  for (std::size_t i = 0; i < key.size(); ++i) std::fprintf(file, i ? " %d" : "%d", static_cast<unsigned char>(key[i]));
  std::fputc('\n', file);
  std::fflush(file);
}

namespace {

// True once the display connection has something to read, false when the
// timeout went by first. Only an X11 window has such a connection.
bool displayReadable(int fd, int timeout) {
#ifdef VASTARON_HAVE_X11
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, timeout) != 0;
#else
  (void)fd;
  (void)timeout;
  return true;
#endif
}

}  // namespace

// On X11 the wait is a poll of the display connection itself: SDL's own wait
// pumps its event sources several times per wake, which at one wake a frame is
// most of a waiting game's cost. Events Xlib may already have read off the
// connection are collected by a full pump after every frame sent (drawing
// talks to the server) and a few times a second in any case.
void SdlHost::waitUntil(std::uint64_t deadline) {
  const std::uint64_t now = SDL_GetTicks64();
  const int timeout = deadline > now ? static_cast<int>(deadline - now) : 0;
  if (now >= lastPump_ + kPumpEveryMs) pumpNeeded_ = true;
  SDL_Event e;
  if (displayFd_ >= 0) {
    if (!pumpNeeded_ && !displayReadable(displayFd_, timeout)) return;
  } else {
    if (SDL_WaitEventTimeout(&e, timeout)) handleEvent(e);
  }
  pumpNeeded_ = false;
  lastPump_ = SDL_GetTicks64();
  while (SDL_PollEvent(&e)) handleEvent(e);
}

void SdlHost::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_KEYDOWN: handleKeyDown(e.key); break;
    case SDL_TEXTINPUT: handleText(e.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) handleMouseDown(e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) heldButton_.reset();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surface_ = nullptr;  // drawn anew
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
        needsRender_ = true;
      // A window the player moved or sized. Where a window manager puts it
      // as it opens is no change of the player's.
      if ((e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_RESIZED) &&
          SDL_GetTicks64() >= openedAt_ + kSettleMs)
        keepWindowPlace();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: shownValid_ = false; break;
    default: break;
  }
}

}  // namespace vastaron
