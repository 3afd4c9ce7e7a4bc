// The whole galaxy as dots, one pixel per map unit around the screen centre,
// with the colour legend.
#include "play/overview.h"

#include "play/key_readers.h"
#include "play/layout.h"

namespace vastaron {
namespace {

// One pixel per map unit, the Galactic Space Port in the middle of the page.
constexpr float kCentreX = layout::kPageCentreX, kCentreY = layout::kPageCentreY;

int shipDotColour(const GameState& s, int q, int slot) {
  if (s.shipTurnActive && q == s.currentPlayer && slot == s.currentShip) return Colour::LightCyan;
  return playerColour(q);
}

// Later dots cover earlier ones: planets, ships, the Space Port, StarPorts,
// then black holes.
void drawGalaxyDots(Game& g) {
  const GameState& s = g.state;
  Screen& screen = g.screen;
  for (int w = 1; w <= kPlanets; ++w) {
    float x = s.planet[w].x + kCentreX, y = s.planet[w].y + kCentreY;
    screen.circle(x, y, 1, Colour::LightBlue);
    screen.pset(x, y, Colour::LightGrey);
  }
  for (int q = 1; q <= kPlayers; ++q)
    for (int slot = 1; slot <= s.fleetSlots(); ++slot) {
      const Ship& ship = s.ship[q][slot];
      if (ship.active == 1) screen.pset(ship.x + kCentreX, ship.y + kCentreY, shipDotColour(s, q, slot));
    }
  screen.circle(kCentreX, kCentreY, 1, Colour::LightGrey);
  screen.pset(kCentreX, kCentreY, Colour::White);
  for (int q = 1; q <= kPlayers; ++q) {
    const Player& owner = s.player[q];
    if (!(owner.portArmor > 0)) continue;
    screen.circle(owner.portX + kCentreX, owner.portY + kCentreY, 1, playerColour(q));
    screen.pset(owner.portX + kCentreX, owner.portY + kCentreY, Colour::LightGrey);
  }
  for (int b = 1; b <= kBlackHoles; ++b)
    screen.pset(s.blackHole[b].x + kCentreX, s.blackHole[b].y + kCentreY, Colour::DarkGrey);
}

void printLegend(Screen& screen) {
  screen.locate(1, 1);
  screen.printText("Cyan(light blue)=Current ship    Blue=stars");
  screen.printText("Red=player 1                     Dark grey=Black-Holes");
  screen.printText("Green=player 2                   Large white dot=Galactic SpacePort");
  screen.printText("Large color dots=Starports");
  screen.locate(layout::kPromptRow, 1);
  screen.printText("Press any key to continue...");
}

}  // namespace

void showGalaxyOverview(Game& g) {
  g.screen.clearScreen();
  drawGalaxyDots(g);
  printLegend(g.screen);
  waitKey(g, WaitPlace::Overview);
}

}  // namespace vastaron
