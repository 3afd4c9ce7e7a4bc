// The map window: 25 x 25 cells of 14 x 14 pixels centred on (viewX, viewY),
// drawn afresh from the game state, with the panel frame on the right.
#include "play/map_view.h"

#include "play/layout.h"
#include "play/strokes.h"

namespace vastaron {
namespace {

using layout::kCellPictureHalf;

constexpr int kDustSpecks = 60;
constexpr int kBlackHoleSpecks = 20;
constexpr float kBlackHoleRadius = 3;

// A cross of two yellow lines over the Space Port's two port pictures.
constexpr Stroke kSpacePortCross[] = {
    line({0, -5}, {0, 5}, Colour::Yellow),
    line({-5, 0}, {5, 0}, Colour::Yellow),
};

// The warper: a grey cross with a round white middle ringed in grey.
constexpr Stroke kWarper[] = {
    // The cross from corner to corner of its cell.
    line({-6, -6}, {6, 6}, Colour::LightGrey),
    line({-6, 6}, {6, -6}, Colour::LightGrey),
    // The middle: filled white within a white ring, then ringed in grey.
    ellipse({0, 0}, 3, Colour::White, 1),
    fill({0, 0}, Colour::White, Colour::White),
    ellipse({0, 0}, 3, Colour::LightGrey, 1),
    fill({0, 0}, Colour::White, Colour::LightGrey),
};

struct CellCentre {
  float x, y;
};

CellCentre cellCentre(const GameState& s, float x, float y) {
  return {layout::mapPixel(x - s.viewX), layout::mapPixel(y - s.viewY)};
}

// Grey and white specks anywhere in the map window.
void drawDust(Screen& screen) {
  for (int i = 0; i < kDustSpecks; ++i) {
    int x = screen.rndInt(layout::kMapWidthPixels);
    int y = screen.rndInt(layout::kMapWidthPixels);
    int colour = screen.rndInt(2) + Colour::LightGrey;
    screen.pset(x, y, colour);
  }
}

void drawPanelFrame(Game& g) {
  g.screen.line(layout::kPanelLeft, layout::kPanelTop, layout::kPanelRight, layout::kPanelBottom,
                playerColour(g.state.currentPlayer), LineShape::Box);
}

void drawPlanets(Game& g) {
  const GameState& s = g.state;
  for (int w = 1; w <= kPlanets; ++w) {
    const Planet& planet = s.planet[w];
    if (!inView(s, planet.x, planet.y)) continue;
    CellCentre c = cellCentre(s, planet.x, planet.y);
    g.screen.putBlock(c.x - kCellPictureHalf, c.y - kCellPictureHalf, g.pictures.worldPicture, PutAction::Pset);
  }
}

void drawStarPorts(Game& g) {
  const GameState& s = g.state;
  for (int p = 1; p <= kPlayers; ++p) {
    const Player& owner = s.player[p];
    if (!inView(s, owner.portX, owner.portY) || !(owner.portArmor > 0)) continue;
    CellCentre c = cellCentre(s, owner.portX, owner.portY);
    g.screen.putBlock(c.x - kCellPictureHalf, c.y - kCellPictureHalf, g.pictures.portPicture[p], PutAction::Or);
  }
}

void drawSpacePort(Game& g) {
  if (!inView(g.state, 0, 0)) return;
  CellCentre c = cellCentre(g.state, 0, 0);
  g.screen.putBlock(c.x - kCellPictureHalf, c.y - kCellPictureHalf, g.pictures.portPicture[1], PutAction::Or);
  g.screen.putBlock(c.x - kCellPictureHalf, c.y - kCellPictureHalf, g.pictures.portPicture[2], PutAction::And);
  drawStrokes(g.screen, kSpacePortCross, c.x, c.y);
}

void drawWarper(Game& g) {
  const GameState& s = g.state;
  if (!inView(s, s.warperX, s.warperY)) return;
  CellCentre c = cellCentre(s, s.warperX, s.warperY);
  drawStrokes(g.screen, kWarper, c.x, c.y);
}

void drawBlackHoles(Game& g) {
  const GameState& s = g.state;
  Screen& screen = g.screen;
  for (int b = 1; b <= kBlackHoles; ++b) {
    const BlackHole& hole = s.blackHole[b];
    if (!inView(s, hole.x, hole.y)) continue;
    CellCentre c = cellCentre(s, hole.x, hole.y);
    screen.circleAspect(c.x, c.y, kBlackHoleRadius, Colour::DarkGrey, 1);
    // Specks anywhere in the cell's 13 x 13 pixels.
    for (int i = 0; i < kBlackHoleSpecks; ++i) {
      float x = c.x - kCellPictureHalf + screen.rndInt(2 * kCellPictureHalf + 1);
      float y = c.y - kCellPictureHalf + screen.rndInt(2 * kCellPictureHalf + 1);
      int colour = screen.rndInt(2) + Colour::LightGrey;
      screen.pset(x, y, colour);
    }
  }
}

// The icon for a pod count, or null when the count has no icon.
const Picture* shipIconFor(const Game& g, int p, float podCount) {
  for (int k = 0; k <= 4; ++k)
    if (podCount == static_cast<float>(k)) return &g.pictures.shipIcon[p][k];
  return nullptr;
}

// Player 1's ships first, then player 2's, each in slot order; ships sharing
// a cell are OR-ed together into one icon area.
void drawShips(Game& g) {
  const GameState& s = g.state;
  for (int p = 1; p <= kPlayers; ++p)
    for (int slot = 1; slot <= s.fleetSlots(); ++slot) {
      const Ship& ship = s.ship[p][slot];
      if (ship.active != 1 || !inView(s, ship.x, ship.y)) continue;
      const Picture* icon = shipIconFor(g, p, ship.podCount);
      if (icon == nullptr) continue;
      CellCentre c = cellCentre(s, ship.x, ship.y);
      // A ship's icon is 3 pixels high, on the cell's middle rows.
      g.screen.putBlock(c.x - kCellPictureHalf, c.y - 1, *icon, PutAction::Or);
    }
}

}  // namespace

bool inView(const GameState& s, float x, float y) {
  using layout::kMapReach;
  return s.viewX - kMapReach <= x && x <= s.viewX + kMapReach && s.viewY - kMapReach <= y && y <= s.viewY + kMapReach;
}

void drawMapView(Game& g) {
  g.screen.line(0, 0, kScreenWidth, kScreenHeight, Colour::Black, LineShape::FilledBox);
  drawDust(g.screen);
  drawPanelFrame(g);
  drawPlanets(g);
  drawStarPorts(g);
  drawSpacePort(g);
  drawWarper(g);
  drawBlackHoles(g);
  drawShips(g);
  // The frame once more, over everything drawn since.
  drawPanelFrame(g);
}

}  // namespace vastaron
