// The computer player's reading of the state.
#include "opponent/board.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "opponent/weights.h"
#include "play/map_cursor.h"
#include "rules/ship_rules.h"

namespace vastaron::opponent {
namespace {

// Turns the game state into figures and scores for the computer player. readBoard makes a Unit of
// each active ship in both fleets through unitOf, and riskAt and shotGain weigh danger and gain
// from those figures. The units are a snapshot, while the StarPort checks read the live state
// through the Board's pointer, so a Board must be read again once ships change. A ShotTarget
// points into the Board's own list and must not outlive it.
constexpr float kShotRange = 3;
constexpr float kBlackHoleReach = 1.5f;
constexpr float kPortFullArmor = 20;

int enemyAssets(const Board& b) { return static_cast<int>(b.theirs.size()) + (b.enemyPortStands() ? 1 : 0); }

}  // namespace

float distance(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

float Unit::reach() const { return kShotRange + (retros ? speed : 0); }

Unit unitOf(const GameState& s, int player, int slot) {
  Ship ship = s.ship[player][slot];  // the rules may tidy a pod code; never on the state
  const PodTally tally = countPods(ship);
  Unit u;
  u.player = player;
  u.slot = slot;
  u.at = {static_cast<int>(ship.x), static_cast<int>(ship.y)};
  u.armor = ship.armor;
  u.fullArmor = fullArmor(ship.podCount);
  u.speed = shipSpeed(ship);
  // Counted in sixths: two lasers and control 1 give 5, a chance of 5/6. Scores of 6 or more
  // always hit.
  const float hitScore = 2 + static_cast<float>(tally.lasers) + ship.control;
  u.hitChance = std::clamp(hitScore, 0.0f, 6.0f) / 6.0f;
  u.damage = static_cast<float>(1 + tally.missiles);
  u.retros = ship.retros == "R";
  u.cargoPods = tally.cargoPods;
  u.weaponPods = tally.weaponPods();
  u.cargo = ship.cargo > 0 ? ship.cargo : 0;
  u.cargoValue = ship.cargoValue;
  // The floor applies to the ship's price alone. Cargo comes on top, and a negative cargo value
  // counts as zero.
  u.value = std::max(kShipValueFloor, shipCost(ship)) + u.cargo * std::max(0.0f, ship.cargoValue);
  return u;
}

bool Board::enemyPortStands() const { return state->player[enemy].portArmor > 0; }
bool Board::myPortStands() const { return state->player[me].portArmor > 0; }
Cell Board::enemyPort() const {
  return {static_cast<int>(state->player[enemy].portX), static_cast<int>(state->player[enemy].portY)};
}
Cell Board::myPort() const {
  return {static_cast<int>(state->player[me].portX), static_cast<int>(state->player[me].portY)};
}

Board readBoard(const GameState& s, int me) {
  Board b;
  b.me = me;
  // Players are numbered 1 and 2, so this gives the other one.
  b.enemy = 3 - me;
  b.state = &s;
  for (int p = 1; p <= kPlayers; ++p)
    for (int slot = 1; slot <= s.fleetSlots(); ++slot)
      if (s.ship[p][slot].active == 1) (p == me ? b.mine : b.theirs).push_back(unitOf(s, p, slot));
  return b;
}

float killChance(const std::vector<const Unit*>& shooters, float armor) {
  // Damage dealt so far, capped at the armor: index `need` means destroyed.
  const int need = std::max(1, static_cast<int>(std::ceil(armor)));
  // The table ends at index 64, so thicker armor is treated as indestructible.
  if (need > 64) return 0;
  std::array<float, 65> chance{};
  chance[0] = 1;
  for (const Unit* e : shooters) {
    const int d = static_cast<int>(e->damage);
    // Runs downwards so that a hit just moved to a higher total is not counted again for the same
    // shooter. Two shooters with chance 0.5 and damage 1 against armor 2 end with 0.25 at index 2.
    for (int k = need; k >= 0; --k) {
      if (chance[k] == 0) continue;
      const float hit = chance[k] * e->hitChance;
      if (k < need) {
        chance[std::min(need, k + d)] += hit;
        chance[k] -= hit;
      }
    }
  }
  return chance[need];
}

float riskAt(const Board& b, const Unit& u, Cell c) {
  std::vector<const Unit*> shooters;
  float expected = 0;
  for (const Unit& e : b.theirs) {
    if (distance(e.at, c) > e.reach()) continue;
    shooters.push_back(&e);
    expected += e.expectedDamage();
  }
  if (shooters.empty()) return 0;
  const float kill = killChance(shooters, u.armor);
  const float perArmor = u.value / std::max(1.0f, u.fullArmor);
  // With a kill chance of 0.25, value 100, full armor 10 and 1 point expected, the risk is 25 +
  // 0.75 * 10 = 32.5.
  return kill * u.value + (1 - kill) * std::min(expected, u.armor) * perArmor;
}

bool nearBlackHole(const GameState& s, Cell c) {
  for (int h = 1; h <= kBlackHoles; ++h)
    if (distance(static_cast<float>(c.x), static_cast<float>(c.y), s.blackHole[h].x, s.blackHole[h].y) <=
        kBlackHoleReach)
      return true;
  return false;
}

ShotTarget targetAt(const Board& b, Cell c) {
  ShotTarget t;
  if (b.enemyPort() == c) {
    if (b.enemyPortStands()) t.kind = ShotTarget::Port;
    return t;
  }
  for (const Unit& e : b.theirs)  // in slot order: the first is the lowest slot
    if (e.at == c) {
      t.kind = ShotTarget::Ship;
      t.ship = &e;
      return t;
    }
  return t;
}

float shotGain(const Board& b, const Unit& shooter, const ShotTarget& t) {
  // True when a kill would leave the enemy with neither ship nor StarPort.
  const bool last = enemyAssets(b) == 1;
  if (t.kind == ShotTarget::Port) {
    const float armor = b.state->player[b.enemy].portArmor;
    const float perArmor = kStarPortValue / kPortFullArmor;
    // Damage short of a kill earns a share: 2 points are worth 2/20 of the StarPort's value.
    const float gain =
        shooter.damage >= armor ? kStarPortValue + (last ? kLastAssetBonus : 0) : shooter.damage * perArmor;
    return shooter.hitChance * gain;
  }
  if (t.kind != ShotTarget::Ship) return 0;
  const Unit& e = *t.ship;
  float value = e.value;
  // Applied before the threat term, so the defence bonus scales only the ship's own value.
  if (b.myPortStands() && distance(e.at, b.myPort()) <= kDefenceRadius) value *= 1 + kDefenceBonus;
  value += e.expectedDamage() * kThreatRemovedPerDamage;
  const float gain = shooter.damage >= e.armor ? value + (last ? kLastAssetBonus : 0)
                                               : shooter.damage * value / std::max(1.0f, e.fullArmor);
  return shooter.hitChance * gain;
}

std::vector<Cell> reachableCells(const Unit& u) {
  std::vector<Cell> cells;
  const int r = static_cast<int>(u.speed);
  // Tests the square around the ship and keeps what cursorDistance allows. Speed 2.5 gives r = 2,
  // so 25 offsets are tried.
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (cursorDistance(MapOffset{dx, dy}) <= u.speed) cells.push_back({u.at.x + dx, u.at.y + dy});
  return cells;
}

}  // namespace vastaron::opponent
