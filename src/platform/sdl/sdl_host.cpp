// The window host.
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <SDL_syswm.h>
#include <poll.h>

#include "platform/common/page_image.h"
#include "platform/common/picture_fit.h"
#include "platform/common/screenshot.h"
#include "screen/program_end.h"

namespace vastaron {
namespace {

constexpr int kDefaultWidth = 1280, kDefaultHeight = 960;
constexpr int kShapeWidth = 640, kShapeHeight = 480;  // --scale multiplies this
constexpr std::uint64_t kFrameMs = 16;
constexpr std::int16_t kToneAmplitude = 4000;
constexpr std::uint64_t kAudioIdleMs = 3000;
constexpr std::uint64_t kPumpEveryMs = 250;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Extended keys: character 0 and the scan code.
int extendedScanCode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_HOME: return scan::Home;
    case SDL_SCANCODE_UP: return scan::Up;
    case SDL_SCANCODE_PAGEUP: return scan::PageUp;
    case SDL_SCANCODE_LEFT: return scan::Left;
    case SDL_SCANCODE_RIGHT: return scan::Right;
    case SDL_SCANCODE_END: return scan::End;
    case SDL_SCANCODE_DOWN: return scan::Down;
    case SDL_SCANCODE_PAGEDOWN: return scan::PageDown;
    case SDL_SCANCODE_INSERT: return scan::Insert;
    case SDL_SCANCODE_DELETE: return scan::Delete;
    default: break;
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return scan::F1 + (sc - SDL_SCANCODE_F1);
  return 0;
}

// The numeric keypad always works as the cursor keys laid out on it.
int keypadScanCode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_7: return scan::Home;
    case SDL_SCANCODE_KP_8: return scan::Up;
    case SDL_SCANCODE_KP_9: return scan::PageUp;
    case SDL_SCANCODE_KP_4: return scan::Left;
    case SDL_SCANCODE_KP_6: return scan::Right;
    case SDL_SCANCODE_KP_1: return scan::End;
    case SDL_SCANCODE_KP_2: return scan::Down;
    case SDL_SCANCODE_KP_3: return scan::PageDown;
    case SDL_SCANCODE_KP_0: return scan::Insert;
    case SDL_SCANCODE_KP_PERIOD: return scan::Delete;
    default: return 0;
  }
}

// The text a keypad key types when Num Lock is on.
const char* keypadText(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_7: return "7";
    case SDL_SCANCODE_KP_8: return "8";
    case SDL_SCANCODE_KP_9: return "9";
    case SDL_SCANCODE_KP_4: return "4";
    case SDL_SCANCODE_KP_5: return "5";
    case SDL_SCANCODE_KP_6: return "6";
    case SDL_SCANCODE_KP_1: return "1";
    case SDL_SCANCODE_KP_2: return "2";
    case SDL_SCANCODE_KP_3: return "3";
    case SDL_SCANCODE_KP_0: return "0";
    case SDL_SCANCODE_KP_PERIOD: return ".";
    default: return "";
  }
}

void audioCallback(void* host, Uint8* stream, int bytes) {
  static_cast<SdlHost*>(host)->fillAudio(reinterpret_cast<std::int16_t*>(stream),
                                         bytes / static_cast<int>(sizeof(std::int16_t)));
}

SDL_Rect toSdl(const FitRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

}  // namespace

SdlHost::SdlHost(Screen& screen, KeyJournal& journal, SdlHostOptions options)
    : screen_(screen),
      journal_(journal),
      options_(std::move(options)),
      argb_(static_cast<std::size_t>(kScreenWidth * kScreenHeight)) {
  const char* ready = std::getenv("VASTARON_READY");
  announceReady_ = ready && std::strcmp(ready, "1") == 0;
  if (const char* log = std::getenv("VASTARON_KEYLOG"); log && *log) keyLog_.file = std::fopen(log, "a");
  if (keyLog_.file) journal_.addListener(keyLog_);
  openWindow();
  audioAvailable_ = options_.audio;
}

SdlHost::~SdlHost() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (keyLog_.file) {
    journal_.removeListener(keyLog_);
    std::fclose(keyLog_.file);
  }
}

void SdlHost::openWindow() {
  int w = kDefaultWidth, h = kDefaultHeight;
  SDL_Rect usable;
  if (options_.scale > 0) {
    // Asked for: exactly that size, whatever the desktop.
    w = kShapeWidth * options_.scale;
    h = kShapeHeight * options_.scale;
  } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h)) {
    const FitRect fit = letterbox(usable.w, usable.h);
    w = std::max(fit.w, 320);
    h = std::max(fit.h, 240);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const std::string title = options_.title ? options_.title() : "Vastaron";
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) throw std::runtime_error(sdlError("cannot open the window"));
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) throw std::runtime_error(sdlError("cannot draw in the window"));
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) throw std::runtime_error(sdlError("cannot make the screen texture"));
  SDL_StartTextInput();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
    displayFd_ = ConnectionNumber(info.info.x11.display);
  // Until the game shows its first page the window is black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

// The audio device is opened for the first tone and closed again after a
// while of silence, so a waiting game keeps no audio thread busy. No audio
// device is no error: the game then plays silently.
void SdlHost::openAudio() {
  if (audio_ || !audioAvailable_) return;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!audio_) {
    audioAvailable_ = false;
    return;
  }
  sampleRate_ = have.freq;
  toneQueue_.clear();
  phase_ = 0;
  SDL_PauseAudioDevice(audio_, 0);
}

void SdlHost::closeAudioWhenSilent() {
  if (!audio_ || SDL_GetTicks64() < toneEnds_ + kAudioIdleMs) return;
  SDL_LockAudioDevice(audio_);
  const bool idle = toneQueue_.empty();
  SDL_UnlockAudioDevice(audio_);
  if (!idle) return;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
}

void SdlHost::fillAudio(std::int16_t* samples, int count) {
  int i = 0;
  while (i < count && !toneQueue_.empty()) {
    ToneSegment& t = toneQueue_.front();
    const bool audible = t.frequency >= 20 && t.frequency <= 20000;
    const double step = audible ? t.frequency / sampleRate_ : 0;
    for (; i < count && t.samplesLeft > 0; ++i, --t.samplesLeft) {
      samples[i] = audible ? (phase_ < 0.5 ? kToneAmplitude : -kToneAmplitude) : 0;
      phase_ += step;
      if (phase_ >= 1) phase_ -= std::floor(phase_);
    }
    if (t.samplesLeft <= 0) toneQueue_.pop_front();
  }
  for (; i < count; ++i) samples[i] = 0;
}

void SdlHost::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  // A tone waits for the one before it: keep showing the page and taking keys
  // while it does, so drawing between tones appears as the game made it.
  while (!closeRequested_ && SDL_GetTicks64() < toneEnds_) {
    const std::uint64_t nextFrame = frameIfDue();
    waitUntil(std::min(nextFrame, toneEnds_));
  }
  if (!(ticks > 0)) return;
  const double seconds = ticks / kTicksPerSecond;
  toneEnds_ = SDL_GetTicks64() + static_cast<std::uint64_t>(std::llround(seconds * 1000));
  openAudio();
  if (!audio_) return;
  SDL_LockAudioDevice(audio_);
  toneQueue_.push_back({frequency, static_cast<std::int64_t>(std::llround(seconds * sampleRate_))});
  SDL_UnlockAudioDevice(audio_);
}

void SdlHost::poll(Screen& screen, int emptyPolls) {
  // Keys typed since the last poll (while a tone waited) come first.
  const bool delivered = journal_.poll(screen, emptyPolls, pendingKeys_) > 0;
  pendingKeys_.clear();
  if (delivered) return;
  if (emptyPolls < kWaitingPolls || (options_.keyComingSoon && options_.keyComingSoon())) {
    // Never sleep while keys could be waiting: only a game that keeps finding
    // the keyboard empty is waiting for the player.
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  } else {
    waitUntil(frameIfDue());
    closeAudioWhenSilent();
  }
  if (closeRequested_) throw ProgramEnd{ProgramEnd::Reason::WindowClosed};
  deliverPendingKeys(screen);
}

std::size_t SdlHost::deliverPendingKeys(Screen& screen) {
  const std::size_t delivered = journal_.deliverDeviceKeys(screen, pendingKeys_);
  pendingKeys_.clear();
  return delivered;
}

void SdlHost::KeyLog::keyDelivered(std::uint64_t, const std::string& key) {
  for (std::size_t i = 0; i < key.size(); ++i)
    std::fprintf(file, i ? " %d" : "%d", static_cast<unsigned char>(key[i]));
  std::fputc('\n', file);
  std::fflush(file);
}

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
  if (displayFd_ >= 0 && !pumpNeeded_) {
    pollfd p{displayFd_, POLLIN, 0};
    if (::poll(&p, 1, timeout) == 0) return;
  } else if (displayFd_ < 0) {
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
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
        needsRender_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      shownValid_ = false;
      break;
    default: break;
  }
}

void SdlHost::handleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode sc = key.keysym.scancode;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  suppressText_.clear();
  if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
    if (!key.repeat) toggleFullscreen();
    return;
  }
  if (sc == SDL_SCANCODE_F2) {  // the window's, never the game's
    if (!key.repeat && options_.onF2) {
      options_.onF2();
      if (options_.title) SDL_SetWindowTitle(window_, options_.title().c_str());
    }
    return;
  }
  if (sc == SDL_SCANCODE_F12) {  // the window's, never the game's
    if (!key.repeat) takeScreenshot();
    return;
  }
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: queueKey("\r"); return;
    case SDL_SCANCODE_BACKSPACE: queueKey("\b"); return;
    case SDL_SCANCODE_TAB: queueKey("\t"); return;
    case SDL_SCANCODE_ESCAPE: queueKey("\x1b"); return;
    default: break;
  }
  if (const int code = keypadScanCode(sc)) {
    queueKey(extendedKey(code));
    suppressText_ = keypadText(sc);
    return;
  }
  if (sc == SDL_SCANCODE_KP_5) {
    suppressText_ = "5";  // the keypad's centre has no cursor meaning
    return;
  }
  if (const int code = extendedScanCode(sc)) queueKey(extendedKey(code));
  // Everything else arrives as typed text.
}

void SdlHost::handleText(const char* utf8) {
  if (!suppressText_.empty() && suppressText_ == utf8) {
    suppressText_.clear();
    return;
  }
  suppressText_.clear();
  // Characters in the Latin-1 range are keys of their own code; others cannot
  // be typed into the game.
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    std::uint32_t cp = 0;
    int extra = 0;
    if (*p < 0x80) cp = *p;
    else if ((*p & 0xE0) == 0xC0) cp = *p & 0x1F, extra = 1;
    else if ((*p & 0xF0) == 0xE0) cp = *p & 0x0F, extra = 2;
    else if ((*p & 0xF8) == 0xF0) cp = *p & 0x07, extra = 3;
    else cp = 0xFFFFFFFF;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3F);
    if (extra == 0 && cp >= 0x20 && cp <= 0xFF && cp != 0x7F) queueKey(std::string(1, static_cast<char>(cp)));
  }
}

void SdlHost::queueKey(const std::string& key) {
  if (journal_.keyboardHeld()) return;  // a replay has the keyboard
  pendingKeys_.push_back(key);
}

void SdlHost::takeScreenshot() {
  std::string error;
  const std::string path = saveScreenshot(screen_.visiblePage(), options_.pictureDirectory,
                                          std::chrono::system_clock::now(), error);
  if (path.empty()) {
    std::fprintf(stderr, "vastaron: the screen could not be saved: %s\n", error.c_str());
    return;
  }
  std::printf("vastaron: screen saved as %s\n", path.c_str());
  std::fflush(stdout);
}

void SdlHost::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needsRender_ = true;
  pumpNeeded_ = true;
}

std::uint64_t SdlHost::frameIfDue() {
  const std::uint64_t now = SDL_GetTicks64();
  if (lastFrame_ != 0 && now < lastFrame_ + kFrameMs) return lastFrame_ + kFrameMs;
  lastFrame_ = now;
  // The drawing counter and the visible page number tell cheaply that nothing
  // was drawn; when something was, the pixels decide (a loop that erases and
  // redraws the same box changes nothing).
  const bool maybeChanged = !shownValid_ || screen_.drawGeneration() != checkedGeneration_ ||
                            screen_.visiblePageNumber() != checkedPage_;
  checkedGeneration_ = screen_.drawGeneration();
  checkedPage_ = screen_.visiblePageNumber();
  const Page& page = screen_.visiblePage();
  if (maybeChanged && (!shownValid_ || page != shown_)) {
    uploadPage(page);
    needsRender_ = true;
  }
  if (needsRender_) render();
  return lastFrame_ + kFrameMs;
}

void SdlHost::uploadPage(const Page& page) {
  shown_ = page;
  shownValid_ = true;
  std::array<std::uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i)
    colours[i] = 0xFF000000u | (std::uint32_t{kEgaPalette[i].r} << 16) |
                 (std::uint32_t{kEgaPalette[i].g} << 8) | kEgaPalette[i].b;
  for (std::size_t i = 0; i < page.size(); ++i) argb_[i] = colours[page[i] & 0x0F];
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), kScreenWidth * 4);
}

void SdlHost::render() {
  needsRender_ = false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect dst = toSdl(options_.integerScale ? integerLetterbox(w, h) : letterbox(w, h));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  pumpNeeded_ = true;
  if (announceReady_ && !readyAnnounced_ && shownValid_) {
    readyAnnounced_ = true;
    std::fputs("vastaron: ready\n", stdout);
    std::fflush(stdout);
  }
}

}  // namespace vastaron
