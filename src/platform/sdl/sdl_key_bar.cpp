// The key bar in the window: buttons for the keys of the wait the game is in,
// under the picture, pressed with the mouse or a touch (which SDL hands over
// as the mouse); and a click on the map at a cursor wait, which steps the
// cursor there. Both go into the key journal as the keys they stand for.
#include <SDL.h>

#include <algorithm>

#include "platform/common/map_click.h"
#include "platform/sdl/sdl_host.h"
#include "state/game.h"

namespace vastaron {
namespace {

constexpr std::uint64_t kRepeatDelayMs = 400;
constexpr std::uint64_t kRepeatEveryMs = 90;

}  // namespace

PictureAndBar SdlHost::placeIn(int w, int h) const {
  if (!options_.keyBar) return PictureAndBar{pictureIn(w, h), FitRect{}};
  return placePictureAndBar(w, h, options_.integerScale ? integerLetterbox : letterbox);
}

void SdlHost::updateKeyBar() {
  if (!options_.keyBar || !waiting_) return;
  static const GameState kNoGame;  // the title comes before a game is followed
  const Game* game = options_.status ? options_.status->game() : nullptr;
  const bool answersHere = !journal_.keyboardHeld() && !journal_.answeredForPlayer();
  std::vector<KeyBarButton> buttons =
      layoutKeyBar(keyBarFor(game ? game->state : kNoGame, screen_.keyWait(), answersHere));
  if (buttons == barButtons_ && !barImage_.empty()) return;
  barButtons_ = std::move(buttons);
  barImage_ = drawKeyBar(barButtons_);
  barDirty_ = true;
  needsRender_ = true;
  logKeyBar();
  if (heldButton_ && std::find(barButtons_.begin(), barButtons_.end(), *heldButton_) == barButtons_.end())
    heldButton_.reset();
}

void SdlHost::drawableSize(int& w, int& h) {
  w = h = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    w = surface->w, h = surface->h;
  }
}

// One block a bar: "bar WAIT", then "LABEL<tab>KEY CODES<tab>X Y" a button
// (the window's own keys as F2 and F3), then "end".
void SdlHost::logKeyBar() {
  if (!keyBarLog_) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  drawableSize(pw, ph);
  if (pw <= 0 || ph <= 0) return;
  const FitRect bar = placeIn(pw, ph).bar;
  std::fprintf(keyBarLog_, "bar %s\n", std::string(waitPlaceName(screen_.keyWait().place)).c_str());
  for (const KeyBarButton& b : barButtons_) {
    std::string codes;
    for (const char c : b.key) codes += (codes.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    if (b.action == KeyBarAction::Computer) codes = "F2";
    if (b.action == KeyBarAction::Sound) codes = "F3";
    const int x = bar.x + (b.box.x + b.box.w / 2) * bar.w / kKeyBarWidth;
    const int y = bar.y + (b.box.y + b.box.h / 2) * bar.h / kKeyBarHeight;
    std::fprintf(keyBarLog_, "%s\t%s\t%d %d\n", b.label.c_str(), codes.c_str(), x * ww / pw, y * wh / ph);
  }
  std::fputs("end\n", keyBarLog_);
  std::fflush(keyBarLog_);
}

void SdlHost::handleMouseDown(int x, int y) {
  if (!options_.keyBar) return;
  // The mouse is in the window's points; the drawing may have more pixels.
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  drawableSize(pw, ph);
  if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
  x = x * pw / ww, y = y * ph / wh;
  const PictureAndBar placed = placeIn(pw, ph);
  const FitRect& bar = placed.bar;
  if (bar.w > 0 && bar.h > 0 && x >= bar.x && x < bar.x + bar.w && y >= bar.y && y < bar.y + bar.h) {
    const int bx = (x - bar.x) * kKeyBarWidth / bar.w, by = (y - bar.y) * kKeyBarHeight / bar.h;
    if (const KeyBarButton* b = keyBarButtonAt(barButtons_, bx, by)) {
      pressButton(*b);
      if (b->repeats) {
        heldButton_ = *b;
        nextRepeat_ = SDL_GetTicks64() + kRepeatDelayMs;
      }
    }
    return;
  }
  const FitRect& pic = placed.picture;
  if (pic.w <= 0 || pic.h <= 0 || x < pic.x || x >= pic.x + pic.w || y < pic.y || y >= pic.y + pic.h) return;
  const Game* game = options_.status ? options_.status->game() : nullptr;
  if (!game || screen_.keyWait().place != WaitPlace::MapCell) return;
  if (journal_.keyboardHeld() || journal_.answeredForPlayer()) return;
  const auto cell = mapCellAtPixel((x - pic.x) * kScreenWidth / pic.w, (y - pic.y) * kScreenHeight / pic.h);
  if (!cell) return;
  for (const std::string& key : keysToMapCell(game->state.mapCursor, *cell)) queueKey(key);
}

void SdlHost::pressButton(const KeyBarButton& button) {
  switch (button.action) {
    case KeyBarAction::GameKey: queueKey(button.key); break;
    case KeyBarAction::Computer:
      if (options_.onF2) {
        options_.onF2();
        updateTitle();
      }
      break;
    case KeyBarAction::Sound: toggleMute(); break;
  }
}

void SdlHost::repeatHeldButton() {
  if (!heldButton_) return;
  const std::uint64_t now = SDL_GetTicks64();
  if (now < nextRepeat_) return;
  nextRepeat_ = now + kRepeatEveryMs;
  pressButton(*heldButton_);
}

}  // namespace vastaron
