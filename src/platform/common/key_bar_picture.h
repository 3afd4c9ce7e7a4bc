// The key bar drawn in pixels, for a host that draws it itself (the window):
// the buttons of the wait's keys laid out in a strip as wide as the page, in
// the game's own font and colours, the map cursor's keys as a direction pad,
// and the function keys in a small group at the right. The strip is scaled
// like the picture and stands under it, never over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/key_bar.h"
#include "platform/common/picture_fit.h"
#include "platform/common/scaled_page.h"

namespace vastaron {

inline constexpr int kKeyBarWidth = 640;  // the page's width
inline constexpr int kKeyBarHeight = 62;  // three rows of buttons
inline constexpr int kKeyBarButtonHeight = 18;

// What a button does: a key of the game, or one of the window's own keys.
enum class KeyBarAction : std::uint8_t { GameKey, Computer, Sound };

struct KeyBarButton {
  FitRect box;        // in the strip's pixels
  std::string label;  // as drawn
  std::string key;    // the key handed to the game (GameKey)
  KeyBarAction action = KeyBarAction::GameKey;
  bool repeats = false;  // held down, it presses again (the direction pad)
  bool operator==(const KeyBarButton&) const = default;
};

// The buttons for a bar: none when the bar offers no keys.
std::vector<KeyBarButton> layoutKeyBar(const KeyBar& bar);
// The button at strip pixel x, y, if any.
const KeyBarButton* keyBarButtonAt(const std::vector<KeyBarButton>& buttons, int x, int y);

// The strip's pixels as colour numbers, row by row.
using KeyBarImage = std::vector<std::uint8_t>;
KeyBarImage drawKeyBar(const std::vector<KeyBarButton>& buttons);

// Where the picture and the bar go in a window of w x h: the picture as
// `fit` places it in the space above the bar, the bar under it, as wide.
struct PictureAndBar {
  FitRect picture, bar;
};
PictureAndBar placePictureAndBar(int w, int h, FitRect (*fit)(int, int));

// Draws the strip at `box` (clipped to the buffer), each window pixel taking
// the strip pixel under its centre.
void drawKeyBarImage(const KeyBarImage& image, const PageColours& colours, const FitRect& box, PixelBuffer out);

}  // namespace vastaron
