// The play screen's regions, named once: the map window on the left, the
// status panel framed on the right, the text rows the screens print their
// messages on, and the middle of the page where the large pictures stand.
// Pixels are of the 640 x 350 page; rows (1-25) and columns (1-80) are text
// cells of 8 x 14 pixels.
#pragma once

#include "screen/screen.h"

namespace vastaron::layout {

// The whole page's middle: the galaxy overview's centre and the large ship
// picture's.
inline constexpr float kPageCentreX = 320, kPageCentreY = 175;

// The map window: 25 x 25 cells of 14 x 14 pixels, the viewed cell in the
// middle of the square of 350 x 350 pixels at the page's left.
inline constexpr int kMapCellPixels = 14;
inline constexpr int kMapReach = 12;  // cells shown on each side of the middle one
inline constexpr int kMapCentrePixel = 175;
inline constexpr int kMapWidthPixels = 350;
// A cell's pictures (worlds, ports, ships) are 13 pixels wide, centred on it.
inline constexpr int kCellPictureHalf = 6;
// A box around a cell, from half a cell before its centre to half a cell after.
inline constexpr int kCellBoxHalf = kMapCellPixels / 2;

// Across or down: the pixel of the middle of the cell `cells` cells from the
// middle one.
constexpr float mapPixel(float cells) { return kMapCentrePixel + kMapCellPixels * cells; }
// Across or down: the edges of the box around that cell (the map cursor, the
// mark around the ship on turn).
constexpr float cellBoxStart(int cells) { return mapPixel(static_cast<float>(cells)) - kCellBoxHalf; }
constexpr float cellBoxEnd(int cells) { return mapPixel(static_cast<float>(cells)) + kCellBoxHalf; }

// The status panel: a box in the player's colour from the map window's edge
// to the page's right edge, its lines printed from text column 45. At dx = 12
// a cell's box has its right edge on the panel's left one.
inline constexpr int kPanelLeft = kMapWidthPixels, kPanelRight = kScreenWidth - 1;
inline constexpr int kPanelTop = 0, kPanelBottom = kScreenHeight - 1;
inline constexpr int kPanelColumn = 45;
// The panel's rows: the ship's status from row 2 to 16, the action menu or a
// selection's help from row 17, a selection's distance on row 23.
inline constexpr int kPanelStatusRow = 2;
inline constexpr int kPanelMenuRow = 17;
inline constexpr int kPanelDistanceRow = 23;

// Messages: hazards and run-time errors are told on the top row of whatever
// screen is shown; the title's and the overview's "Press any key to
// continue..." stands on row 23.
inline constexpr int kMessageRow = 1;
inline constexpr int kPromptRow = 23;

// The band of the shipyard's page where the ship picture is drawn afresh.
inline constexpr int kShipBandTop = 70, kShipBandBottom = 250;

}  // namespace vastaron::layout
