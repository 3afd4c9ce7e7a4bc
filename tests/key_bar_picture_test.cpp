// The key bar as the window draws it: every wait's buttons fit the strip
// without overlapping, the map cursor's keys stand as the keypad does, a point
// finds its button, and the bar stands under the picture, never over it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/common/key_bar_picture.h"

namespace vastaron {
namespace {

// The line flag comes from the wait table's own takes entry, so a loop over the places gets a
// KeyWait that agrees with the table. The last argument must be true: with false, keyBarFor
// returns a bar without keys.
KeyBar barAt(WaitPlace place) {
  KeyWait w;
  w.place = place;
  w.line = waitEntry(place).takes == Takes::Line;
  GameState s;
  s.placeKind = PlaceKind::Planet;  // the action menu's fullest form
  return keyBarFor(s, w, true);
}

// The comparisons are strict, so boxes that only touch do not overlap: with x 0 and w 10 beside x
// 10, the test 10 < 10 fails.
bool overlap(const FitRect& a, const FitRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(KeyBarPicture, EveryWaitsButtonsFitTheStripApartAndOfferItsKeysAndTheFunctionKeys) {
  for (std::size_t i = 0; i < kWaitPlaceCount; ++i) {
    const KeyBar bar = barAt(static_cast<WaitPlace>(i));
    const std::vector<KeyBarButton> buttons = layoutKeyBar(bar);
    // A wait without keys gets no function keys either, so the size check below must not see it.
    if (bar.keys.empty()) {
      EXPECT_TRUE(buttons.empty());
      continue;
    }
    // The four extras follow the wait's own keys in a fixed order: F1, F10, Computer, Sound. A
    // wrong size has to stop the test here, because the lines below index by that order.
    ASSERT_EQ(buttons.size(), bar.keys.size() + 4) << waitPlaceName(bar.place);
    std::set<std::string> labels;
    for (std::size_t a = 0; a < buttons.size(); ++a) {
      const FitRect& r = buttons[a].box;
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, kKeyBarWidth) << waitPlaceName(bar.place) << " " << buttons[a].label;
      EXPECT_LE(r.y + r.h, kKeyBarHeight) << waitPlaceName(bar.place) << " " << buttons[a].label;
      for (std::size_t b = a + 1; b < buttons.size(); ++b)
        EXPECT_FALSE(overlap(r, buttons[b].box)) << buttons[a].label << " / " << buttons[b].label;
      // A point inside a button finds it.
      EXPECT_EQ(keyBarButtonAt(buttons, r.x + r.w / 2, r.y + r.h / 2), &buttons[a]);
    }
    // A one-byte key has its byte as code, and a longer one 256 plus its second byte. The mask
    // keeps bytes above 127 from turning negative where char is signed.
    for (std::size_t k = 0; k < bar.keys.size(); ++k)
      EXPECT_EQ(buttons[k].key.size() == 1 ? buttons[k].key[0] & 0xFF : 256 + (buttons[k].key[1] & 0xFF),
                bar.keys[k].code);
    EXPECT_EQ(buttons[bar.keys.size()].key, extendedKey(scan::F1));
    EXPECT_EQ(buttons[bar.keys.size() + 1].key, extendedKey(scan::F10));
    EXPECT_EQ(buttons[bar.keys.size() + 2].action, KeyBarAction::Computer);
    EXPECT_EQ(buttons[bar.keys.size() + 3].action, KeyBarAction::Sound);
  }
  EXPECT_EQ(keyBarButtonAt(layoutKeyBar(barAt(WaitPlace::ActionMenu)), 0, 0), nullptr);  // the gap above the row
}

TEST(KeyBarPicture, TheCursorsKeysAreADirectionPadThatRepeats) {
  const std::vector<KeyBarButton> buttons = layoutKeyBar(barAt(WaitPlace::MapCell));
  // Integer division turns a box's top left corner into a pad cell: x from 42 to 83 is column 1, y
  // from 20 to 39 is row 1. An empty result means that no repeating button starts there.
  const auto at = [&](int column, int row) -> std::string {
    for (const KeyBarButton& b : buttons)
      if (b.repeats && b.box.x / 42 == column && b.box.y / 20 == row) return b.label;
    return "";
  };
  EXPECT_EQ(at(0, 0), "Home");
  EXPECT_EQ(at(1, 0), "\x18");
  EXPECT_EQ(at(2, 0), "PgUp");
  EXPECT_EQ(at(0, 1), "\x1b");
  EXPECT_EQ(at(1, 1), "");
  EXPECT_EQ(at(2, 1), "\x1a");
  EXPECT_EQ(at(0, 2), "End");
  EXPECT_EQ(at(1, 2), "\x19");
  EXPECT_EQ(at(2, 2), "PgDn");
  // The lookup above returns the first match, so it would miss two buttons in one cell or one
  // outside the pad. The count catches both: nine cells less the empty middle leave 8.
  int repeating = 0;
  for (const KeyBarButton& b : buttons) repeating += b.repeats;
  EXPECT_EQ(repeating, 8);
}

TEST(KeyBarPicture, TheStripIsDrawnInTheGamesColoursWithItsLabels) {
  const std::vector<KeyBarButton> buttons = layoutKeyBar(barAt(WaitPlace::FireRetros));
  const KeyBarImage image = drawKeyBar(buttons);
  ASSERT_EQ(image.size(), static_cast<std::size_t>(kKeyBarWidth) * kKeyBarHeight);
  const FitRect& y = buttons[0].box;
  std::set<int> inside;
  // Starting one pixel in and ending one pixel early leaves the edge out of the set, so a third
  // colour in it would come from the face or the label.
  for (int py = y.y + 1; py < y.y + y.h - 1; ++py)
    for (int px = y.x + 1; px < y.x + y.w - 1; ++px) inside.insert(image[py * kKeyBarWidth + px]);
  EXPECT_EQ(inside, (std::set<int>{Colour::Blue, Colour::White}));  // the face and its letter
  EXPECT_EQ(image[y.y * kKeyBarWidth + y.x], Colour::LightGrey);    // the edge
  EXPECT_EQ(drawKeyBar({}), KeyBarImage(image.size(), Colour::Black));
}

TEST(KeyBarPicture, TheBarStandsUnderThePictureAsWideAndInsideTheWindow) {
  const struct { int w, h; } windows[] = {{1280, 960}, {640, 480}, {1920, 1080}, {800, 1200}, {2000, 600}, {320, 240}};
  // Both fits must keep the same promises, in windows wider, taller and smaller than the picture's
  // usual shape.
  for (const auto fit : {letterbox, integerLetterbox}) {
    for (const auto& win : windows) {
      const PictureAndBar p = placePictureAndBar(win.w, win.h, fit);
      EXPECT_EQ(p.bar.y, p.picture.y + p.picture.h) << win.w << "x" << win.h;
      EXPECT_EQ(p.bar.x, p.picture.x);
      EXPECT_EQ(p.bar.w, p.picture.w);
      EXPECT_GT(p.bar.h, 0);
      EXPECT_LE(p.bar.y + p.bar.h, win.h);
      EXPECT_FALSE(overlap(p.picture, p.bar));
    }
  }
  // At the window's plain shape, the bar is the strip's rows shown as tall as
  // the picture's.
  const PictureAndBar p = placePictureAndBar(1280, 960, letterbox);
  // Dividing by the picture's height and multiplying by its 350 rows turns the bar's window height
  // back into strip rows: 80 under a picture 700 high would be 40. One row of slack allows for
  // rounding to whole pixels.
  EXPECT_NEAR(p.bar.h * 350.0 / p.picture.h, kKeyBarHeight, 1.0);
}

}  // namespace
}  // namespace vastaron
