// The window host.
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include <SDL_syswm.h>
#ifdef VASTARON_HAVE_X11
#include <poll.h>
#endif

#include "platform/common/icon.h"
#include "platform/common/key_sources.h"
#include "platform/common/page_image.h"
#include "platform/common/picture_fit.h"
#include "platform/common/scale_filter.h"
#include "platform/common/screenshot.h"
#include "platform/sdl/display_facts.h"
#include "screen/program_end.h"
#include "screen/utf8.h"

namespace vastaron {
namespace {

constexpr int kDefaultWidth = 1280, kDefaultHeight = 960;
constexpr int kShapeWidth = 640, kShapeHeight = 480;  // --scale multiplies this
constexpr std::uint64_t kFrameMs = 16;
constexpr std::uint64_t kAudioIdleMs = 3000;
// Device blocks kept queued ahead of the audio device: one being played, one
// ready, so a block never runs short while the next tone is on its way.
constexpr int kAudioLeadBlocks = 2;
constexpr std::uint64_t kPumpEveryMs = 250;
constexpr std::uint64_t kSettleMs = 1000;  // a new window's place settles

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

// SDL's renderer would make its window again for GL unless the window is made
// for GL in the first place.
bool rendererUsesGl(const char* renderDriver) {
  if (!renderDriver || !*renderDriver) return true;  // GL comes first on this platform
  return !SDL_strncasecmp(renderDriver, "opengl", 6);
}

}  // namespace

SdlHost::SdlHost(Screen& screen, KeyJournal& journal, SdlHostOptions options)
    : screen_(screen), journal_(journal), options_(std::move(options)) {
  const char* ready = std::getenv("VASTARON_READY");
  announceReady_ = ready && std::strcmp(ready, "1") == 0;
  if (const char* log = std::getenv("VASTARON_KEYLOG"); log && *log) keyLog_.file = std::fopen(log, "a");
  if (keyLog_.file) journal_.addListener(keyLog_);
  openWindow();
  audioAvailable_ = options_.audio;
  muted_ = options_.muted;
  volume_ = std::clamp(options_.volume, 0, kMaxVolume);
}

SdlHost::~SdlHost() {
  if (options_.settings) options_.settings->writeNow(std::cerr);
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (sharpTexture_) SDL_DestroyTexture(sharpTexture_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (keyLog_.file) {
    journal_.removeListener(keyLog_);
    std::fclose(keyLog_.file);
  }
}

// The saved place when it still lies on a display, the window within it.
std::optional<SDL_Rect> placeOnADisplay(const WindowPlace& p) {
  const SDL_Rect wanted{p.x, p.y, p.width, p.height};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect usable, overlap;
    if (SDL_GetDisplayUsableBounds(d, &usable) != 0 || !SDL_IntersectRect(&wanted, &usable, &overlap)) continue;
    // Mostly off the display (its resolution shrank): keep the size that fits.
    SDL_Rect r = wanted;
    r.w = std::max(std::min(r.w, usable.w), kMinWindowWidth);
    r.h = std::max(std::min(r.h, usable.h), kMinWindowHeight);
    r.x = std::clamp(r.x, usable.x, std::max(usable.x, usable.x + usable.w - r.w));
    r.y = std::clamp(r.y, usable.y, std::max(usable.y, usable.y + usable.h - r.h));
    return r;
  }
  return std::nullopt;
}

// The icon drawn from the installed picture file, as the desktop's icons are;
// a window without one is no failure.
void SdlHost::setIcon() {
  if (options_.iconArtFile.empty()) return;
  std::string error;
  const auto art = readIconArt(options_.iconArtFile, error);
  if (!art) return;
  constexpr int kIconSize = 64;
  std::vector<std::uint8_t> rgba = drawIcon(*art, kIconSize);
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlHost::openWindow() {
  int w = kDefaultWidth, h = kDefaultHeight;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect usable;
  const std::optional<SDL_Rect> saved = options_.place ? placeOnADisplay(*options_.place) : std::nullopt;
  if (options_.scale > 0) {
    // Asked for: exactly that size, whatever the desktop.
    w = kShapeWidth * options_.scale;
    h = kShapeHeight * options_.scale;
  } else if (saved) {
    x = saved->x, y = saved->y, w = saved->w, h = saved->h;
  } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h)) {
    const FitRect fit = letterbox(usable.w, usable.h);
    w = std::max(fit.w, kMinWindowWidth);
    h = std::max(fit.h, kMinWindowHeight);
  }
  const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  presentation_ = choosePresentation(renderDriver, readDisplayFacts(SDL_GetCurrentVideoDriver()));
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (presentation_ == Presentation::Renderer && rendererUsesGl(renderDriver)) flags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow("Vastaron", x, y, w, h, flags);
  if (!window_) throw std::runtime_error(sdlError("cannot open the window"));
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  openedAt_ = SDL_GetTicks64();
  setIcon();
  if (presentation_ == Presentation::Framebuffer && !openFramebuffer()) {
    // SDL's software renderer takes the window's pixels in any format.
    presentation_ = Presentation::Renderer;
    openRenderer(SDL_RENDERER_SOFTWARE);
  } else if (presentation_ == Presentation::Renderer) {
    openRenderer(0);
  }
  SDL_StartTextInput();
#ifdef VASTARON_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
    displayFd_ = ConnectionNumber(info.info.x11.display);
#endif
}

// The window's own pixels, drawn by the CPU and sent to the display (by shared
// memory on a local X server). Without SDL_FRAMEBUFFER_ACCELERATION=0 SDL
// would back even these with a GL texture. False when the window's pixels are
// not 32-bit (the renderer then converts).
bool SdlHost::openFramebuffer() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The first frame draws all of it, black bars and all, moments later.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  return surface && surface->format->BytesPerPixel == 4;
}

void SdlHost::openRenderer(Uint32 flags) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (!renderer_ && flags) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) throw std::runtime_error(sdlError("cannot draw in the window"));
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (!texture_) throw std::runtime_error(sdlError("cannot make the screen texture"));
  argb_.resize(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

// The audio device is opened for the first tone and closed again after a
// while of silence, so a waiting game keeps no audio thread busy. No audio
// device is no error: the game then plays silently.
void SdlHost::openAudio() {
  if (audio_ || !audioAvailable_ || muted_) return;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audioAvailable_ = false;
    return;
  }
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
  toneQueue_.emplace(have.freq);
  toneQueue_->setVolume(volume_);
  audioLead_ = std::int64_t{kAudioLeadBlocks} * have.samples;
  SDL_PauseAudioDevice(audio_, 0);
}

void SdlHost::closeAudioWhenSilent() {
  if (!audio_ || SDL_GetTicks64() < toneEnds_ + kAudioIdleMs) return;
  if (samplesPending() > 0) return;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  toneQueue_.reset();
}

std::int64_t SdlHost::samplesPending() {
  SDL_LockAudioDevice(audio_);
  const std::int64_t pending = toneQueue_->pending();
  SDL_UnlockAudioDevice(audio_);
  return pending;
}

void SdlHost::fillAudio(std::int16_t* samples, int count) {
  if (toneQueue_)
    toneQueue_->fill(samples, count);
  else
    std::fill(samples, samples + count, std::int16_t{0});
}

void SdlHost::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  const double seconds = ticks > 0 ? ticks / kTicksPerSecond : 0;
  if (seconds > 0) openAudio();
  if (audio_)
    queueTone(frequency, seconds);
  else
    waitSilently(seconds);
}

// A tone waits for the one before it: keep showing the page and taking keys
// while it does, so drawing between tones appears as the game made it. The
// device takes its samples a block at a time, so the wait ends when what is
// left to play is down to the lead, at the latest a millisecond late.
void SdlHost::queueTone(float frequency, double seconds) {
  const int rate = toneQueue_->sampleRate();
  for (std::int64_t pending = samplesPending(); !closeRequested_ && pending > audioLead_; pending = samplesPending()) {
    const std::uint64_t now = SDL_GetTicks64();
    const auto untilLead = static_cast<std::uint64_t>((pending - audioLead_) * 1000 / rate);
    waitUntil(std::min(frameIfDue(), now + std::max<std::uint64_t>(untilLead, 1)));
  }
  if (!(seconds > 0)) return;
  SDL_LockAudioDevice(audio_);
  toneQueue_->push(frequency, seconds);
  const std::int64_t pending = toneQueue_->pending();
  SDL_UnlockAudioDevice(audio_);
  toneEnds_ = SDL_GetTicks64() + static_cast<std::uint64_t>(pending * 1000 / rate);
}

void SdlHost::waitSilently(double seconds) {
  while (!closeRequested_ && static_cast<double>(SDL_GetTicks64()) < silenceEnds_) {
    const std::uint64_t nextFrame = frameIfDue();
    waitUntil(std::min(nextFrame, static_cast<std::uint64_t>(std::ceil(silenceEnds_))));
  }
  if (!(seconds > 0)) return;
  // A tone asked for on time starts where the last one ended, so lengths
  // shorter than the clock's milliseconds keep their sum.
  silenceEnds_ = std::max(silenceEnds_, static_cast<double>(SDL_GetTicks64())) + seconds * 1000;
  toneEnds_ = static_cast<std::uint64_t>(std::ceil(silenceEnds_));
}

void SdlHost::poll(Screen& screen, int emptyPolls) {
  waiting_ = emptyPolls >= kWaitingPolls;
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

// On X11 the wait is a poll of the display connection itself: SDL's own wait
// pumps its event sources several times per wake, which at one wake a frame is
// most of a waiting game's cost. Events Xlib may already have read off the
// connection are collected by a full pump after every frame sent (drawing
// talks to the server) and a few times a second in any case.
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
      updateTitle();
    }
    return;
  }
  if (sc == SDL_SCANCODE_F12) {  // the window's, never the game's
    if (!key.repeat) takeScreenshot();
    return;
  }
  // The window's sound keys; the game does not use F3 to F5.
  if (sc == SDL_SCANCODE_F3) {
    if (!key.repeat) toggleMute();
    return;
  }
  if (sc == SDL_SCANCODE_F4 || sc == SDL_SCANCODE_F5) {
    changeVolume(sc == SDL_SCANCODE_F4 ? -kVolumeStep : kVolumeStep);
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
  const std::string_view text(utf8);
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = nextCodePoint(text, at);
    if (c >= 0x20 && c <= 0xFF && c != 0x7F) queueKey(std::string(1, static_cast<char>(c)));
  }
}

void SdlHost::queueKey(const std::string& key) {
  if (journal_.keyboardHeld()) return;  // a replay has the keyboard
  pendingKeys_.push_back(key);
}

void SdlHost::takeScreenshot() {
  std::string error;
  const std::string path =
      saveScreenshot(screen_.visiblePage(), options_.pictureDirectory, std::chrono::system_clock::now(), error);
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
  keepSettings([&](Settings& s) { s.fullscreen = !full; });
}

void SdlHost::toggleMute() {
  muted_ = !muted_;
  // Unmuted, even a window started with --mute may open the audio device.
  if (!muted_) audioAvailable_ = true;
  setLoudness();
  keepSettings([&](Settings& s) { s.mute = muted_; });
  announceSound();
}

void SdlHost::changeVolume(int step) {
  volume_ = std::clamp(volume_ + step, 0, kMaxVolume);
  setLoudness();
  keepSettings([&](Settings& s) { s.volume = volume_; });
  announceSound();
}

// Silent at once when muted: what is queued plays on without sound, so the
// game's time stays as it was.
void SdlHost::setLoudness() {
  if (!audio_) return;
  SDL_LockAudioDevice(audio_);
  toneQueue_->setVolume(muted_ ? 0 : volume_);
  SDL_UnlockAudioDevice(audio_);
}

void SdlHost::announceSound() {
  if (muted_)
    std::printf("vastaron: sound off (volume %d%%)\n", volume_);
  else
    std::printf("vastaron: sound on, volume %d%%\n", volume_);
  std::fflush(stdout);
}

void SdlHost::keepWindowPlace() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    return;
  WindowPlace p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  keepSettings([&](Settings& s) { s.window = p; });
}

void SdlHost::keepSettings(const std::function<void(Settings&)>& edit) {
  if (options_.settings) options_.settings->change(edit, SDL_GetTicks64());
}

std::uint64_t SdlHost::frameIfDue() {
  const std::uint64_t now = SDL_GetTicks64();
  // Paced from the last frame shown: the first change after a wait is shown
  // at once, and changes come at most a frame apart.
  if (lastFrame_ != 0 && now < lastFrame_ + kFrameMs) return lastFrame_ + kFrameMs;
  // The drawing counter and the visible page number tell cheaply that nothing
  // was drawn; when something was, the pixels decide (a loop that erases and
  // redraws the same box changes nothing).
  const bool maybeChanged =
      !shownValid_ || screen_.drawGeneration() != checkedGeneration_ || screen_.visiblePageNumber() != checkedPage_;
  checkedGeneration_ = screen_.drawGeneration();
  checkedPage_ = screen_.visiblePageNumber();
  std::optional<RowSpan> rows;
  if (maybeChanged) {
    const Page& page = screen_.visiblePage();
    rows = shownValid_ ? changedRows(shown_, page) : RowSpan{};
    if (rows) {
      const auto from = static_cast<std::ptrdiff_t>(rows->first) * kScreenWidth;
      const auto to = static_cast<std::ptrdiff_t>(rows->last + 1) * kScreenWidth;
      std::copy(page.begin() + from, page.begin() + to, shown_.begin() + from);
      shownValid_ = true;
      if (options_.status) options_.status->shown();
    }
  }
  updateTitle();
  if (!rows && !needsRender_) return now + kFrameMs;
  present(rows);
  lastFrame_ = now;
  return now + kFrameMs;
}

void SdlHost::updateTitle() {
  if (!options_.status) return;
  std::string title = options_.status->line(screen_, waiting_);
  if (title == title_) return;
  title_ = std::move(title);
  SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlHost::present(std::optional<RowSpan> rows) {
  needsRender_ = false;
  if (presentation_ == Presentation::Framebuffer)
    presentToFramebuffer(rows);
  else
    presentWithRenderer(rows);
  pumpNeeded_ = true;
  if (shownValid_) announceReady();
}

FitRect SdlHost::pictureIn(int w, int h) const {
  return options_.integerScale ? integerLetterbox(w, h) : letterbox(w, h);
}

void SdlHost::presentToFramebuffer(std::optional<RowSpan> rows) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made anew after a resize
  if (!surface) return;
  PixelBuffer out{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
  const FitRect picture = pictureIn(surface->w, surface->h);
  if (surface != surface_) {
    surface_ = surface;
    for (int i = 0; i < 16; ++i)
      surfaceColours_[i] = SDL_MapRGB(surface->format, kEgaPalette[i].r, kEgaPalette[i].g, kEgaPalette[i].b);
    fillAround(picture, SDL_MapRGB(surface->format, 0, 0, 0), out);
    drawScaledRows(shown_, options_.scaleFilter, RowSpan{}, surfaceColours_, picture, out);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  if (!rows) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  const WindowRows drawn = drawScaledRows(shown_, options_.scaleFilter, *rows, surfaceColours_, picture, out);
  if (drawn.end <= drawn.begin) return;
  const SDL_Rect band{picture.x, drawn.begin, picture.w, drawn.end - drawn.begin};
  SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

void SdlHost::presentWithRenderer(std::optional<RowSpan> rows) {
  if (rows) {
    std::array<std::uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i)
      colours[i] = 0xFF000000u | (std::uint32_t{kEgaPalette[i].r} << 16) | (std::uint32_t{kEgaPalette[i].g} << 8) |
                   kEgaPalette[i].b;
    const std::size_t from = static_cast<std::size_t>(rows->first) * kScreenWidth;
    const std::size_t to = static_cast<std::size_t>(rows->last + 1) * kScreenWidth;
    for (std::size_t i = from; i < to; ++i) argb_[i] = colours[shown_[i] & 0x0F];
    const SDL_Rect band{0, rows->first, kScreenWidth, rows->last - rows->first + 1};
    SDL_UpdateTexture(texture_, &band, argb_.data() + from, kScreenWidth * 4);
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect dst = toSdl(pictureIn(w, h));
  SDL_Texture* picture = sharpTexture(dst.w, dst.h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, picture, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

// Sharp scaling on the GPU: the page blown up by whole multiples (nearest
// neighbour) into a texture of its own, which goes to the window smoothly.
// Linear and nearest take the page's texture straight, as does sharp where
// the renderer has no texture targets.
SDL_Texture* SdlHost::sharpTexture(int w, int h) {
  const bool sharp = options_.scaleFilter == ScaleFilter::Sharp;
  SDL_SetTextureScaleMode(texture_,
                          options_.scaleFilter == ScaleFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (!sharp) return texture_;
  const int across = sharpMultiple(kScreenWidth, w) * kScreenWidth,
            down = sharpMultiple(kScreenHeight, h) * kScreenHeight;
  if (!sharpTexture_ || sharpWidth_ != across || sharpHeight_ != down) {
    if (sharpTexture_) SDL_DestroyTexture(sharpTexture_);
    sharpTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, across, down);
    sharpWidth_ = across, sharpHeight_ = down;
    if (sharpTexture_) SDL_SetTextureScaleMode(sharpTexture_, SDL_ScaleModeLinear);
  }
  if (!sharpTexture_ || SDL_SetRenderTarget(renderer_, sharpTexture_) != 0) {
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return texture_;
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return sharpTexture_;
}

void SdlHost::announceReady() {
  if (!announceReady_ || readyAnnounced_) return;
  readyAnnounced_ = true;
  std::fputs("vastaron: ready\n", stdout);
  std::fflush(stdout);
}

}  // namespace vastaron
