// The key bar's buttons, their pixels and their place in the window.
#include "platform/common/key_bar_picture.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen/font.h"
#include "screen/palette.h"

namespace vastaron {
namespace {

// Lays the keys out as boxes in a strip of fixed size, finds the box under a point, paints the
// strip as colour numbers and scales it into a window. layoutKeyBar settles the boxes, and both
// keyBarButtonAt and drawKeyBar work from its list, so a press meets the button that was drawn.
// placePictureAndBar works apart from the buttons, dividing the window between picture and strip;
// drawKeyBarImage then stretches the painted strip over the box it is given.
constexpr int kGap = 2;                               // between buttons and rows
constexpr int kRowStep = kKeyBarButtonHeight + kGap;  // one row of buttons to the next
constexpr int kPadCell = 40;                          // a direction pad key's width
constexpr int kFunctionWidth = 38;
// Two columns of 38 and a gap of 2 each: 640 - 80 = 560. The second column ends at 638.
constexpr int kFunctionLeft = kKeyBarWidth - 2 * (kFunctionWidth + kGap);
constexpr int kWaitKeysRight = kFunctionLeft - 3 * kGap;  // the wait's keys end before the group
constexpr int kGlyphWidth = 8, kGlyphHeight = 14;
constexpr int kPadding = 4;  // either side of a label

// The picture's 350 rows are shown as 480 (the 4:3 monitors); the strip's
// rows are shown as tall, so its letters have the game's shape.
constexpr double kRowHeight = 480.0 / 350.0;

struct PadPlace {
  std::string_view script, label;
  int column, row;
};
// The keypad's layout: the diagonals are its Home, PgUp, End and PgDn; the
// arrows are the font's own.
constexpr PadPlace kPad[] = {
    {"{Home}", "Home", 0, 0},  {"{Up}", "\x18", 1, 0}, {"{PgUp}", "PgUp", 2, 0}, {"{Left}", "\x1b", 0, 1},
    {"{Right}", "\x1a", 2, 1}, {"{End}", "End", 0, 2}, {"{Down}", "\x19", 1, 2}, {"{PgDn}", "PgDn", 2, 2},
};

// Null for a key with no place on the pad, which layoutKeyBar then sets out as an ordinary button.
const PadPlace* padPlace(std::string_view script) {
  for (const PadPlace& p : kPad)
    if (p.script == script) return &p;
  return nullptr;
}

// Rows 0, 1 and 2 start at 2, 22 and 42; the last ends at 60, which leaves a gap of 2 below it in
// the 62 rows.
FitRect rowBox(int x, int row, int w) { return FitRect{x, kGap + row * kRowStep, w, kKeyBarButtonHeight}; }

void addFunctionKeys(std::vector<KeyBarButton>& out) {
  const auto at = [](int column, int row) {
    return rowBox(kFunctionLeft + column * (kFunctionWidth + kGap), row, kFunctionWidth);
  };
  out.push_back({at(0, 0), "F1", extendedKey(scan::F1), KeyBarAction::GameKey, false});
  out.push_back({at(1, 0), "F10", extendedKey(scan::F10), KeyBarAction::GameKey, false});
  // No key text for these two: they are the window's own actions, not keys of the game.
  out.push_back({at(0, 1), "F2", "", KeyBarAction::Computer, false});
  out.push_back({at(1, 1), "F3", "", KeyBarAction::Sound, false});
}

void fill(KeyBarImage& image, const FitRect& r, int colour) {
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kKeyBarHeight); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kKeyBarWidth); ++x)
      image[static_cast<std::size_t>(y) * kKeyBarWidth + x] = static_cast<std::uint8_t>(colour);
}

void drawLabel(KeyBarImage& image, const KeyBarButton& b, int colour) {
  const int width = static_cast<int>(b.label.size()) * kGlyphWidth;
  // Centres the label: "Home" is 32 wide, so it starts 4 into a pad key of 40. A label wider than
  // its box starts left of it and is cut at both sides by the test below.
  const int left = b.box.x + (b.box.w - width) / 2, top = b.box.y + (b.box.h - kGlyphHeight) / 2;
  for (std::size_t i = 0; i < b.label.size(); ++i) {
    const std::uint8_t* rows = glyphRows(static_cast<std::uint8_t>(b.label[i]));
    for (int gy = 0; gy < kGlyphHeight; ++gy)
      for (int gx = 0; gx < kGlyphWidth; ++gx) {
        const int x = left + static_cast<int>(i) * kGlyphWidth + gx, y = top + gy;
        // Each glyph row is one byte with its leftmost pixel in the top bit.
        if ((rows[gy] & (0x80 >> gx)) && x >= b.box.x && x < b.box.x + b.box.w && y >= 0 && y < kKeyBarHeight)
          image[static_cast<std::size_t>(y) * kKeyBarWidth + x] = static_cast<std::uint8_t>(colour);
      }
  }
}

}  // namespace

std::vector<KeyBarButton> layoutKeyBar(const KeyBar& bar) {
  std::vector<KeyBarButton> out;
  // Without keys from the wait the function keys are left out as well.
  if (bar.keys.empty()) return out;
  int x = 0, row = 0;
  // Ordinary buttons start right of the pad: 3 x 42 + 6 = 132.
  if (bar.cursor) x = 3 * (kPadCell + kGap) + 3 * kGap;
  for (const KeyBarKey& k : bar.keys) {
    // Turns the code back into the key's text, the reverse of keyBarCode: 328 becomes the extended
    // key with scan code 72.
    std::string key = k.code >= 256 ? extendedKey(k.code - 256) : std::string(1, static_cast<char>(k.code));
    // The arrows form a pad only for the map cursor; at other waits they are buttons in line with
    // the rest. Pad keys have fixed places, so they leave x and row alone.
    if (const PadPlace* p = bar.cursor ? padPlace(k.script) : nullptr) {
      out.push_back({rowBox(p->column * (kPadCell + kGap), p->row, kPadCell), std::string(p->label), std::move(key),
                     KeyBarAction::GameKey, true});
      continue;
    }
    const int w = static_cast<int>(k.label.size()) * kGlyphWidth + 2 * kPadding;
    // At x 500 a button 56 wide would end at 556, past the limit of 554, and moves down a row. Row
    // 2 has no such limit: the function keys fill only rows 0 and 1, and there is no fourth row to
    // go to.
    if (x > 0 && x + w > kWaitKeysRight && row < 2) {
      const int first = bar.cursor ? 3 * (kPadCell + kGap) + 3 * kGap : 0;
      x = first;
      ++row;
    }
    out.push_back({rowBox(x, row, w), k.label, std::move(key), KeyBarAction::GameKey, false});
    x += w + kGap;
  }
  addFunctionKeys(out);
  return out;
}

// Null in the gaps between buttons. The result points into `buttons`, so it lasts only as long as
// that list is unchanged.
const KeyBarButton* keyBarButtonAt(const std::vector<KeyBarButton>& buttons, int x, int y) {
  for (const KeyBarButton& b : buttons)
    if (x >= b.box.x && x < b.box.x + b.box.w && y >= b.box.y && y < b.box.y + b.box.h) return &b;
  return nullptr;
}

KeyBarImage drawKeyBar(const std::vector<KeyBarButton>& buttons) {
  KeyBarImage image(static_cast<std::size_t>(kKeyBarWidth) * kKeyBarHeight, Colour::Black);
  for (const KeyBarButton& b : buttons) {
    const bool windowKey = b.box.x >= kFunctionLeft;  // the function keys' group
    // The whole box in grey, then the same box one pixel smaller on each side, leaves a one-pixel
    // border.
    fill(image, b.box, Colour::LightGrey);
    fill(image, FitRect{b.box.x + 1, b.box.y + 1, b.box.w - 2, b.box.h - 2},
         windowKey ? Colour::DarkGrey : Colour::Blue);
    drawLabel(image, b, windowKey ? Colour::LightGrey : Colour::White);
  }
  return image;
}

PictureAndBar placePictureAndBar(int w, int h, FitRect (*fit)(int, int)) {
  // The page and the strip together are 640 wide and 480 + the strip's shown
  // rows high; the bar takes its share of the height at that shape.
  const double stripRows = kKeyBarHeight * kRowHeight;
  // The tighter of width and height decides. The strip shows as about 85 rows, so a 640 x 565
  // window reserves 85 and hands `fit` 640 x 480.
  const double scale = std::min(w / 640.0, h / (480.0 + stripRows));
  const int reserve = std::min(h, static_cast<int>(stripRows * scale + 0.5));
  PictureAndBar out;
  out.picture = fit(w, h - reserve);
  // Taken from the width `fit` really chose, not from the scale, so the strip keeps its shape
  // beside the picture; the min below stops it at the window's bottom.
  const int barHeight = static_cast<int>(stripRows * out.picture.w / 640.0 + 0.5);
  out.bar = FitRect{out.picture.x, out.picture.y + out.picture.h, out.picture.w,
                    std::min(barHeight, h - out.picture.y - out.picture.h)};
  return out;
}

void drawKeyBarImage(const KeyBarImage& image, const PageColours& colours, const FitRect& box, PixelBuffer out) {
  if (box.w <= 0 || box.h <= 0) return;
  for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, out.height); ++y) {
    // Doubling keeps the half-pixel centre in whole numbers. With a box 124 high, window rows 0
    // and 1 take strip row 0, and row 2 takes strip row 1. The offset is below box.h, so the
    // result stays below 62.
    const int sy = static_cast<int>((static_cast<long long>(y - box.y) * 2 + 1) * kKeyBarHeight / (2LL * box.h));
    // The pitch is added to a pointer to 32-bit pixels, so it counts pixels, not bytes.
    std::uint32_t* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
    for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, out.width); ++x) {
      const int sx = static_cast<int>((static_cast<long long>(x - box.x) * 2 + 1) * kKeyBarWidth / (2LL * box.w));
      row[x] = colours[image[static_cast<std::size_t>(sy) * kKeyBarWidth + sx] & 0x0F];
    }
  }
}

}  // namespace vastaron
