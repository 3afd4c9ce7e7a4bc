// The two hazards met after every action: the warper, which repairs and may
// fit retro rockets, and the five black holes, each of which may swallow a
// ship that ends its action next to it.
#include "play/hazards.h"

#include <cmath>
#include <string>

#include "play/key_readers.h"
#include "play/layout.h"
#include "rules/ship_rules.h"

namespace vastaron {
namespace {

constexpr float kWarperReach = 3;
constexpr float kBlackHoleReach = 1.5f;

float distanceBetween(float x1, float y1, float x2, float y2) {
  float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void checkWarper(Game& g) {
  GameState& s = g.state;
  Ship& ship = s.currentShipRecord();
  if (distanceBetween(ship.x, ship.y, s.warperX, s.warperY) > kWarperReach || ship.active != 1) return;
  Screen& screen = g.screen;
  countPods(ship);
  screen.locate(layout::kMessageRow, 1);
  screen.printText("You encounter the warper!");
  const float maxArmor = fullArmor(ship.podCount);
  // Intended: the line is printed before the repair is drawn, so it shows
  // even when the repair comes to 0 points.
  if (ship.armor < maxArmor) screen.printText("Some damage repaired,");
  if (screen.rndInt(2) == 1) {
    if (ship.retros != kRetrosFitted) screen.printText("Retros installed,");
    ship.retros = kRetrosFitted;
  }
  // A random 0 ... (missing points - 1): never a full repair in one meeting
  // (intended).
  ship.armor += std::floor(screen.rnd() * (maxArmor - ship.armor));
  if (ship.armor > maxArmor) ship.armor = maxArmor;
  if (ship.cargo > 0) ship.cargoValue += screen.rnd();
  waitKey(g);
}

void checkBlackHoles(Game& g) {
  GameState& s = g.state;
  Ship& ship = s.currentShipRecord();
  for (int b = 1; b <= kBlackHoles; ++b) {
    const BlackHole& hole = s.blackHole[b];
    if (distanceBetween(ship.x, ship.y, hole.x, hole.y) > kBlackHoleReach || ship.active != 1) continue;
    if (g.screen.rndInt(2) != 1) continue;
    g.screen.locate(layout::kMessageRow, 1);
    g.screen.printText("Your ship is sucked into the hole!!!");
    ship.active = 0;
    waitKey(g);
  }
}

}  // namespace vastaron
