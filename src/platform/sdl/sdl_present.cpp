// Presenting the picture: the visible page shown a frame at a time, through
// the window's own pixels or SDL's renderer, scaled as the options ask.
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <array>

#include "platform/common/page_image.h"
#include "platform/common/picture_fit.h"
#include "platform/common/scale_filter.h"

namespace vastaron {
namespace {

constexpr std::uint64_t kFrameMs = 16;

SDL_Rect toSdl(const FitRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

std::uint32_t argbOf(std::uint8_t colour) {
  const Rgb& c = kEgaPalette[colour & 0x0F];
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace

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
  updateKeyBar();
  if (!rows && !needsRender_) return now + kFrameMs;
  present(rows);
  lastFrame_ = now;
  return now + kFrameMs;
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
  const PictureAndBar placed = placeIn(surface->w, surface->h);
  const FitRect& picture = placed.picture;
  if (surface != surface_) {
    surface_ = surface;
    for (int i = 0; i < 16; ++i)
      surfaceColours_[i] = SDL_MapRGB(surface->format, kEgaPalette[i].r, kEgaPalette[i].g, kEgaPalette[i].b);
    fillAround(picture, SDL_MapRGB(surface->format, 0, 0, 0), out);
    drawScaledRows(shown_, options_.scaleFilter, RowSpan{}, surfaceColours_, picture, out);
    if (options_.keyBar) drawKeyBarImage(barImage_, surfaceColours_, placed.bar, out);
    barDirty_ = false;
    SDL_UpdateWindowSurface(window_);
    return;
  }
  const bool barDrawn = options_.keyBar && barDirty_;
  if (barDrawn) drawKeyBarImage(barImage_, surfaceColours_, placed.bar, out);
  barDirty_ = false;
  if (!rows) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  const WindowRows drawn = drawScaledRows(shown_, options_.scaleFilter, *rows, surfaceColours_, picture, out);
  SDL_Rect bands[2];
  int count = 0;
  if (drawn.end > drawn.begin) bands[count++] = SDL_Rect{picture.x, drawn.begin, picture.w, drawn.end - drawn.begin};
  if (barDrawn && placed.bar.h > 0) bands[count++] = toSdl(placed.bar);
  if (count > 0) SDL_UpdateWindowSurfaceRects(window_, bands, count);
}

void SdlHost::presentWithRenderer(std::optional<RowSpan> rows) {
  if (rows) {
    std::array<std::uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i) colours[i] = argbOf(static_cast<std::uint8_t>(i));
    const std::size_t from = static_cast<std::size_t>(rows->first) * kScreenWidth;
    const std::size_t to = static_cast<std::size_t>(rows->last + 1) * kScreenWidth;
    for (std::size_t i = from; i < to; ++i) argb_[i] = colours[shown_[i] & 0x0F];
    const SDL_Rect band{0, rows->first, kScreenWidth, rows->last - rows->first + 1};
    SDL_UpdateTexture(texture_, &band, argb_.data() + from, kScreenWidth * 4);
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PictureAndBar placed = placeIn(w, h);
  const SDL_Rect dst = toSdl(placed.picture);
  SDL_Texture* picture = sharpTexture(dst.w, dst.h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, picture, nullptr, &dst);
  if (options_.keyBar) presentKeyBarWithRenderer(placed.bar);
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

// The bar's own texture, filled anew when its buttons changed.
void SdlHost::presentKeyBarWithRenderer(const FitRect& box) {
  if (!barTexture_) {
    barTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kKeyBarWidth,
                                    kKeyBarHeight);
    if (!barTexture_) return;
    SDL_SetTextureScaleMode(barTexture_, SDL_ScaleModeNearest);
    barDirty_ = true;
  }
  if (barDirty_ && barImage_.size() == static_cast<std::size_t>(kKeyBarWidth) * kKeyBarHeight) {
    std::vector<std::uint32_t> argb(barImage_.size());
    for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = argbOf(barImage_[i]);
    SDL_UpdateTexture(barTexture_, nullptr, argb.data(), kKeyBarWidth * 4);
    barDirty_ = false;
  }
  if (barImage_.empty()) return;
  const SDL_Rect dst = toSdl(box);
  SDL_RenderCopy(renderer_, barTexture_, nullptr, &dst);
}

void SdlHost::announceReady() {
  if (!announceReady_ || readyAnnounced_) return;
  readyAnnounced_ = true;
  std::fputs("vastaron: ready\n", stdout);
  std::fflush(stdout);
}

}  // namespace vastaron
