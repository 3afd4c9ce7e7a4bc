// The map window: 25 x 25 cells of 14 x 14 pixels centred on (viewX, viewY),
// drawn afresh from the game state, with the panel frame on the right.
#include "play/map_view.h"

namespace vastaron {
namespace {

constexpr int kViewReach = 12;  // cells drawn on each side of the centre
constexpr int kCellPixels = 14;
constexpr int kCentrePixel = 175;

struct CellCentre {
  float x, y;
};

CellCentre cellCentre(const GameState& s, float x, float y) {
  return {kCentrePixel + kCellPixels * (x - s.viewX), kCentrePixel + kCellPixels * (y - s.viewY)};
}

void drawDust(Screen& screen) {
  for (int i = 0; i < 60; ++i) {
    int x = screen.rndInt(350);
    int y = screen.rndInt(350);
    int colour = screen.rndInt(2) + Colour::LightGrey;
    screen.pset(x, y, colour);
  }
}

void drawPanelFrame(Game& g) { g.screen.line(350, 0, 639, 349, playerColour(g.state.currentPlayer), LineShape::Box); }

void drawPlanets(Game& g) {
  const GameState& s = g.state;
  for (int w = 1; w <= kPlanets; ++w) {
    const Planet& planet = s.planet[w];
    if (!inView(s, planet.x, planet.y)) continue;
    CellCentre c = cellCentre(s, planet.x, planet.y);
    g.screen.putBlock(c.x - 6, c.y - 6, g.pictures.worldPicture, PutAction::Pset);
  }
}

void drawStarPorts(Game& g) {
  const GameState& s = g.state;
  for (int p = 1; p <= kPlayers; ++p) {
    const Player& owner = s.player[p];
    if (!inView(s, owner.portX, owner.portY) || !(owner.portArmor > 0)) continue;
    CellCentre c = cellCentre(s, owner.portX, owner.portY);
    g.screen.putBlock(c.x - 6, c.y - 6, g.pictures.portPicture[p], PutAction::Or);
  }
}

void drawSpacePort(Game& g) {
  if (!inView(g.state, 0, 0)) return;
  CellCentre c = cellCentre(g.state, 0, 0);
  g.screen.putBlock(c.x - 6, c.y - 6, g.pictures.portPicture[1], PutAction::Or);
  g.screen.putBlock(c.x - 6, c.y - 6, g.pictures.portPicture[2], PutAction::And);
  g.screen.line(c.x, c.y - 5, c.x, c.y + 5, Colour::Yellow);
  g.screen.line(c.x - 5, c.y, c.x + 5, c.y, Colour::Yellow);
}

void drawWarper(Game& g) {
  const GameState& s = g.state;
  if (!inView(s, s.warperX, s.warperY)) return;
  CellCentre c = cellCentre(s, s.warperX, s.warperY);
  Screen& screen = g.screen;
  screen.line(c.x - 6, c.y - 6, c.x + 6, c.y + 6, Colour::LightGrey);
  screen.line(c.x - 6, c.y + 6, c.x + 6, c.y - 6, Colour::LightGrey);
  screen.circleAspect(c.x, c.y, 3, Colour::White, 1);
  screen.paint(c.x, c.y, Colour::White, Colour::White);
  screen.circleAspect(c.x, c.y, 3, Colour::LightGrey, 1);
  screen.paint(c.x, c.y, Colour::White, Colour::LightGrey);
}

void drawBlackHoles(Game& g) {
  const GameState& s = g.state;
  Screen& screen = g.screen;
  for (int b = 1; b <= kBlackHoles; ++b) {
    const BlackHole& hole = s.blackHole[b];
    if (!inView(s, hole.x, hole.y)) continue;
    CellCentre c = cellCentre(s, hole.x, hole.y);
    screen.circleAspect(c.x, c.y, 3, Colour::DarkGrey, 1);
    for (int i = 0; i < 20; ++i) {
      float x = c.x - 6 + screen.rndInt(13);
      float y = c.y - 6 + screen.rndInt(13);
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
      g.screen.putBlock(c.x - 6, c.y - 1, *icon, PutAction::Or);
    }
}

}  // namespace

bool inView(const GameState& s, float x, float y) {
  return s.viewX - kViewReach <= x && x <= s.viewX + kViewReach && s.viewY - kViewReach <= y &&
         y <= s.viewY + kViewReach;
}

void drawMapView(Game& g) {
  g.screen.line(0, 0, 640, 350, Colour::Black, LineShape::FilledBox);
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
