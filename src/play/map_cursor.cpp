// The map cursor: a box stepped over the 25 x 25 map window with the keypad
// keys, a running distance readout in the panel, Space to accept, Q to cancel.
#include "play/map_cursor.h"

#include <cmath>

#include "play/key_readers.h"
#include "play/layout.h"
#include "play/panel.h"
#include "screen/number_form.h"
#include "screen/strings.h"

namespace vastaron {
namespace {

constexpr int kCursorBound = layout::kMapReach;

struct CursorStep {
  WaitKey key;
  int dx, dy;
};

// Keypad layout; tested in this order, at most one matches.
constexpr CursorStep kCursorSteps[] = {
    {mapCellKeys::DownLeft, -1, +1}, {mapCellKeys::Down, 0, +1},     {mapCellKeys::DownRight, +1, +1},
    {mapCellKeys::Left, -1, 0},      {mapCellKeys::Right, +1, 0},    {mapCellKeys::UpLeft, -1, -1},
    {mapCellKeys::Up, 0, -1},        {mapCellKeys::UpRight, +1, -1},
};

using layout::cellBoxEnd;
using layout::cellBoxStart;

void drawCursorBox(Game& g, MapOffset c, int colour) {
  g.screen.line(cellBoxStart(c.dx), cellBoxStart(c.dy), cellBoxEnd(c.dx), cellBoxEnd(c.dy), colour, LineShape::Box);
}

// At dx = 12 the box's right edge lies on the panel frame (x = 350); erasing the
// box blackens that piece of the frame, so it is drawn again.
void drawFramePiece(Game& g, MapOffset c, int colour) {
  if (c.dx != kCursorBound) return;
  g.screen.line(cellBoxEnd(c.dx), cellBoxEnd(c.dy), cellBoxEnd(c.dx), cellBoxStart(c.dy), colour);
}

void clampCursor(MapOffset& c) {
  if (c.dx < -kCursorBound) c.dx = -kCursorBound;
  if (c.dx > kCursorBound) c.dx = kCursorBound;
  if (c.dy > kCursorBound) c.dy = kCursorBound;
  if (c.dy < -kCursorBound) c.dy = -kCursorBound;
}

}  // namespace

float cursorDistance(MapOffset offset) {
  const float dx = static_cast<float>(offset.dx);
  const float dy = static_cast<float>(offset.dy);
  return std::sqrt(dx * dx + dy * dy);
}

float cutToHundredths(float distance) {
  // Both steps in single precision: the product is cut to a whole number, and
  // the division of two whole floats gives the float nearest the two-decimal
  // value (1.41421 -> 141 -> 1.41).
  const float hundredths = std::floor(distance * 100.0f);
  return hundredths / 100.0f;
}

std::string readCursorKey(Game& g) {
  const std::string key = g.screen.inkey();
  for (const CursorStep& step : kCursorSteps) {
    if (step.key == key) {
      g.state.mapCursor.dx += step.dx;
      g.state.mapCursor.dy += step.dy;
      break;
    }
  }
  return upperCase(key);
}

void printSelectionHelp(Game& g) {
  g.screen.locate(layout::kPanelMenuRow, 1);
  for (int i = 0; i < 6; ++i) printPanelLine(g, blanks(35));
  g.screen.locate(layout::kPanelMenuRow, 1);
  printPanelLine(g, "SPACE BAR=SELECT");
  printPanelLine(g, "Q=CANCEL");
}

// Erases the box of the offset shown last, mends the frame under it, and
// draws the box of the current offset with its distance readout.
void showCursorMove(Game& g, MapOffset shown, float limit, int nearColour) {
  const MapOffset cursor = g.state.mapCursor;
  drawCursorBox(g, shown, Colour::Black);
  drawFramePiece(g, shown, playerColour(g.state.currentPlayer));
  const float distance = cursorDistance(cursor);
  drawCursorBox(g, cursor, distance > limit ? Colour::LightMagenta : nearColour);
  g.screen.locate(layout::kPanelDistanceRow, 1);
  // Intended: only three blanks follow the figure, so a step from 10.04 down
  // to 9 leaves the old last digit standing ("Distance: 9   4").
  printPanelLine(g, "Distance:" + formatNumber(cutToHundredths(distance)) + "   ");
}

std::string selectionPass(Game& g, float limit, int nearColour) {
  // The key is read while the box stands on the screen; the erase of the old
  // box follows it. The page is shown to the player only while the game polls
  // an empty keyboard, so reading between the erase and the draw would keep
  // the box from ever being seen.
  const MapOffset shown = g.state.mapCursor;
  const std::string key = readCursorKey(g);
  clampCursor(g.state.mapCursor);
  showCursorMove(g, shown, limit, nearColour);
  return key;
}

std::string selectMapCell(Game& g, float limit, int nearColour) {
  nameWait(g, WaitPlace::MapCell);
  // The first showing erases the yellow mark the panel drew around the ship's
  // cell; no selection draws it again.
  showCursorMove(g, g.state.mapCursor, limit, nearColour);
  // A busy loop: inkey() never waits, so the box is erased and drawn again on
  // every pass while no key is pressed (the host shows only changed frames).
  std::string key;
  do {
    key = selectionPass(g, limit, nearColour);
  } while (key != mapCellKeys::Select && key != mapCellKeys::Cancel);
  drawCursorBox(g, g.state.mapCursor, Colour::Black);
  // Intended: accepting at dx = 12 leaves a yellow piece on the panel frame
  // until the next map view is drawn.
  drawFramePiece(g, g.state.mapCursor, Colour::Yellow);
  return key;
}

}  // namespace vastaron
