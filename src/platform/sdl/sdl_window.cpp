// The window itself: opening it where it was last time, its icon and title,
// fullscreen, its kept place and settings, and the F12 screenshot.
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <SDL_syswm.h>

#include "platform/common/icon.h"
#include "platform/common/picture_fit.h"
#include "platform/common/screenshot.h"
#include "platform/sdl/display_facts.h"

namespace vastaron {
namespace {

constexpr int kDefaultWidth = 1280, kDefaultHeight = 960;
constexpr int kShapeWidth = 640, kShapeHeight = 480;  // --scale multiplies this

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// SDL's renderer would make its window again for GL unless the window is made
// for GL in the first place.
bool rendererUsesGl(const char* renderDriver) {
  if (!renderDriver || !*renderDriver) return true;  // GL comes first on this platform
  return !SDL_strncasecmp(renderDriver, "opengl", 6);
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

}  // namespace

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
  // Only an X11 window has a display connection to wait on.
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

void SdlHost::updateTitle() {
  const std::string status = options_.status ? options_.status->line(screen_, waiting_) : "Vastaron";
  std::string title = notice_.title(status, SDL_GetTicks64());
  if (title == title_) return;
  title_ = std::move(title);
  SDL_SetWindowTitle(window_, title_.c_str());
}

}  // namespace vastaron
