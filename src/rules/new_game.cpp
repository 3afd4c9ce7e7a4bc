// A new galaxy: both players' purses and StarPorts, their home planets, eight
// more planets, five black holes and four starting ships per player.
#include "rules/new_game.h"

#include <cmath>

#include "rules/ship_names.h"
#include "rules/ship_rules.h"

namespace vastaron {
namespace {

// Straight-line distance in single precision, as every placement rule measures it.
float distance(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

float drawOffset(Game& g, int range, int shift) { return static_cast<float>(g.screen.rndInt(range) - shift); }

void placeStartingFleet(Game& g, int p) {
  const Player& owner = g.state.player[p];
  static const char* const kSecondPod[] = {"", kMissilePod, kLaserPod, kCargoPod};
  for (int s = 1; s <= 4; ++s) {
    Ship& ship = g.state.ship[p][s];
    ship.active = 1;
    ship.x = drawOffset(g, 11, 5) + owner.portX;
    ship.y = drawOffset(g, 11, 5) + owner.portY;
    ship.podCount = s <= 3 ? 2 : 1;
    ship.armor = fullArmor(ship.podCount);
    ship.name = randomShipName(g);
    ship.pod[1] = kCargoPod;
    if (s <= 3) ship.pod[2] = kSecondPod[s];
  }
}

void placePlayer(Game& g, int p) {
  Player& player = g.state.player[p];
  player.portArmor = 20;
  player.credits = 36000;
  player.portX = static_cast<float>(g.screen.rndInt(35) + 10);
  player.portY = drawOffset(g, 61, 30);
  if (p == 1) player.portX = -player.portX;
  // The home planet lies 20 columns from the StarPort, towards the middle.
  const float towardsMiddle = p == 1 ? 1.0f : -1.0f;
  g.state.planet[p].x = player.portX + 20 * towardsMiddle;
  g.state.planet[p].y = player.portY;
  placeStartingFleet(g, p);
}

bool farEnoughFromPorts(const GameState& s, float x, float y, float minimum) {
  for (int p = 1; p <= kPlayers; ++p)
    if (!(distance(x, y, s.player[p].portX, s.player[p].portY) >= minimum)) return false;
  return true;
}

// Planets 3-10 keep 12 or more from both StarPorts; nothing else is checked.
void placeOuterPlanets(Game& g) {
  for (int w = 3; w <= kPlanets; ++w) {
    Planet& planet = g.state.planet[w];
    do {
      planet.x = drawOffset(g, 91, 45);
      planet.y = drawOffset(g, 91, 45);
    } while (!farEnoughFromPorts(g.state, planet.x, planet.y, 12));
  }
}

bool blackHoleFits(const GameState& s, float x, float y) {
  for (int p = 1; p <= kPlayers; ++p)
    if (!(distance(x, y, s.player[p].portX, s.player[p].portY) > 5)) return false;
  for (int w = 1; w <= kPlanets; ++w)
    if (!(distance(x, y, s.planet[w].x, s.planet[w].y) > 5)) return false;
  return distance(x, y, 0, 0) >= 10;
}

void placeBlackHoles(Game& g) {
  for (int b = 1; b <= kBlackHoles; ++b) {
    BlackHole& hole = g.state.blackHole[b];
    do {
      hole.x = drawOffset(g, 101, 50);
      hole.y = drawOffset(g, 101, 50);
    } while (!blackHoleFits(g.state, hole.x, hole.y));
  }
}

}  // namespace

void startNewGame(Game& g) {
  for (int p = 1; p <= kPlayers; ++p) placePlayer(g, p);
  placeOuterPlanets(g);
  placeBlackHoles(g);
}

}  // namespace vastaron
