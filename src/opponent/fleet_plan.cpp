// The hard computer's fleet plans.
#include "opponent/fleet_plan.h"

#include <algorithm>
#include <cmath>

#include "opponent/weights.h"
#include "rules/ship_rules.h"

namespace vastaron::opponent {
namespace {

constexpr float kShotRange = 3;
// Enemy warships this close to our StarPort (plus two of their moves) call
// the warships home.
constexpr float kGuardRadius = 6;
// A threat to the StarPort counts as much as this many times its value.
constexpr float kGuardWeight = 2.5f;
// Credits kept back from the shipyard, less than normal keeps.
constexpr float kHardReserve = 800;
constexpr int kLeastMiners = 3;
// The fleet attacks when its strength is this many times the enemy's; after
// this many rounds in which nobody lost armor (or this many rounds of the
// game, or with every slot taken), when it is at least as strong; and after
// the second many, whatever the balance, so a game between two waiting
// fleets still ends.
constexpr float kAttackBalance = 3.0f;
constexpr int kQuietRoundsToAttack = 25;
constexpr int kQuietRoundsToAttackAnyway = 60;
// The same for the rounds of the whole game.
constexpr int kRoundsToAttack = 150;
constexpr int kRoundsToAttackAnyway = 400;
// A ship this much nearer the target than the fleet's centre waits for it.
constexpr float kFleetSpread = 5;
// Per turn of travel, a target's worth falls by this share.
constexpr float kFleetTravelDiscount = 0.1f;

bool warshipUnit(const Unit& u) { return u.weaponPods > 0 && u.weaponPods >= u.cargoPods; }

float assetValue(const ShotTarget& t) {
  if (t.kind == ShotTarget::Port) return kStarPortValue;
  if (t.kind != ShotTarget::Ship) return 0;
  return t.ship->value + t.ship->expectedDamage() * kThreatRemovedPerDamage;
}

float armorOf(const Board& b, const ShotTarget& t) {
  return t.kind == ShotTarget::Port ? b.state->player[b.enemy].portArmor : t.ship ? t.ship->armor : 0;
}

}  // namespace

std::vector<const Unit*> laterShooters(const Board& b, int currentSlot, Cell at) {
  std::vector<const Unit*> out;
  for (const Unit& m : b.mine)
    if (m.slot > currentSlot && distance(m.at, at) <= m.reach()) out.push_back(&m);
  return out;
}

float focusFireGain(const Board& b, const Unit& shooter, const ShotTarget& t, int currentSlot) {
  if (t.kind == ShotTarget::None) return 0;
  const Cell at = t.kind == ShotTarget::Port ? b.enemyPort() : t.ship->at;
  std::vector<const Unit*> shooters = laterShooters(b, currentSlot, at);
  if (shooters.empty()) return 0;
  const float armor = armorOf(b, t);
  const float without = killChance(shooters, armor);
  shooters.insert(shooters.begin(), &shooter);
  const float with = killChance(shooters, armor);
  // This shot's own chance of a kill is in its shot's gain already.
  const float alone = killChance({&shooter}, armor);
  return std::max(0.0f, with - without - alone) * assetValue(t);
}

std::optional<Cell> portThreat(const Board& b) {
  if (!b.myPortStands()) return std::nullopt;
  std::optional<Cell> nearest;
  float best = 1e30f;
  for (const Unit& e : b.theirs) {
    if (!warshipUnit(e)) continue;
    const float d = distance(e.at, b.myPort());
    if (d <= kGuardRadius + 2 * e.speed && d < best) {
      best = d;
      nearest = e.at;
    }
  }
  return nearest;
}

float fleetStrength(const std::vector<Unit>& fleet) {
  float shots = 0, armor = 0;
  for (const Unit& u : fleet) {
    if (!warshipUnit(u)) continue;
    shots += u.expectedDamage();
    armor += u.armor;
  }
  return shots * armor;
}

FleetGoal fleetGoal(const Board& b, const Unit& u, int rounds, int quietRounds) {
  FleetGoal goal;
  float cx = 0, cy = 0, n = 0, speed = 0;
  for (const Unit& m : b.mine) {
    if (!warshipUnit(m)) continue;
    const float w = m.expectedDamage() * m.armor;
    cx += static_cast<float>(m.at.x) * w;
    cy += static_cast<float>(m.at.y) * w;
    n += w;
    speed += m.speed * w;
  }
  if (n <= 0) return goal;
  cx /= n;
  cy /= n;
  speed /= n;
  const std::optional<Cell> threat = portThreat(b);
  const float ours = fleetStrength(b.mine), theirs = fleetStrength(b.theirs);
  // With every slot taken the fleet cannot grow: waiting gains nothing.
  const bool full = static_cast<int>(b.mine.size()) >= b.state->fleetSlots();
  const bool waitedLong = quietRounds >= kQuietRoundsToAttack || rounds >= kRoundsToAttack || full;
  const bool attack = ours >= kAttackBalance * theirs || (waitedLong && ours >= theirs) ||
                      quietRounds >= kQuietRoundsToAttackAnyway || rounds >= kRoundsToAttackAnyway || !b.myPortStands();
  float best = -1;
  auto consider = [&](Cell at, float value, bool guard) {
    const float turns =
        std::max(0.0f, distance(cx, cy, static_cast<float>(at.x), static_cast<float>(at.y)) - kShotRange) /
        std::max(1.0f, speed);
    const float score = value / (1 + kFleetTravelDiscount * turns);
    if (score > best) {
      best = score;
      goal = {true, at, false, guard, guard ? "home guard: the StarPort is threatened" : "with the fleet"};
    }
  };
  for (const Unit& e : b.theirs) {
    const ShotTarget t{ShotTarget::Ship, &e};
    const bool guard = threat && distance(e.at, b.myPort()) <= distance(*threat, b.myPort()) + 1;
    // Waiting on the StarPort, the fleet shoots whatever comes within reach
    // from there and leaves the shelter only to attack.
    if (!attack) continue;
    consider(e.at, assetValue(t) * (guard ? kGuardWeight : 1), guard);
  }
  if (attack && b.enemyPortStands()) consider(b.enemyPort(), kStarPortValue, false);
  if (goal.valid) {
    // The ships ahead of the fleet's centre wait for it.
    const float fleetDistance = distance(cx, cy, static_cast<float>(goal.at.x), static_cast<float>(goal.at.y));
    if (!goal.guard && distance(u.at, goal.at) < fleetDistance - kFleetSpread && fleetDistance > 2 * kShotRange)
      return {true, Cell{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))}, true, false,
              "waits for the fleet"};
    return goal;
  }
  if (!b.myPortStands()) return goal;
  // On our own StarPort no shot reaches a ship: every shot at the cell goes at the StarPort.
  return {true, b.myPort(), true, false, "holds on the StarPort: the enemy is the stronger"};
}

std::optional<Design> hardDesign(const GameState& s, int player) {
  const float budget = s.player[player].credits - kHardReserve;
  const Board b = readBoard(s, player);
  if (minersOf(s, player) < kLeastMiners && !portThreat(b)) {
    const Design miner = designOf("CC");
    if (miner.cost <= budget) return miner;
  }
  // Four pods, two lasers and two missiles: the armor to outlast a fight and
  // two hits in three for 3 points. The credits wait for one, except when the
  // StarPort is threatened: then the best strength per credit they pay for.
  const Design heavy = designOf("LLMM");
  if (heavy.cost <= budget) return heavy;
  if (!portThreat(b)) return std::nullopt;
  std::optional<Design> best;
  float bestRatio = 0;
  for (const Design& d : warshipDesigns()) {
    if (d.cost > budget) continue;
    const float ratio = strengthOf(d) / d.cost;
    if (ratio > bestRatio) {
      bestRatio = ratio;
      best = d;
    }
  }
  return best;
}

float mineRisk(const Unit& u, float mines) {
  if (mines <= 0) return 0;
  // Expected blasts: one, then each further one with a chance of 7 in 8.
  const float blasts = 8 * (1 - std::pow(7.0f / 8.0f, std::min(mines, 40.0f)));
  const float damage = 3.5f * blasts;
  const float perArmor = u.value / std::max(1.0f, u.fullArmor);
  if (damage >= u.armor) return u.value;
  return damage * perArmor;
}

}  // namespace vastaron::opponent
