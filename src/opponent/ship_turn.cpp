// A ship's turn, scored: shots from where the ship stands, every cell it can
// reach, a visit where it stands, a shot after a retro move, and skipping.
#include "opponent/ship_turn.h"

#include <algorithm>
#include <cmath>

#include "opponent/fleet_plan.h"
#include "opponent/visits.h"
#include "opponent/weights.h"
#include "play/planet_landing.h"
#include "rules/prices.h"

namespace vastaron::opponent {
namespace {

constexpr float kShotRange = 3;
constexpr float kWarperSight = 12;  // the warper is seen when it is on the map view
constexpr float kWarperReach = 3;
constexpr float kLocalRadius = 10;  // who counts for the local balance of strength

// Where a ship is going: a cell to stand on (a port, a planet) or a target to
// come within shot of.
struct Goal {
  bool valid = false;
  Cell at;
  bool exact = false;
  const char* reason = "";
};

struct Context {
  Context(const GameState& state, Level lv)
      : s(state),
        level(lv),
        b(readBoard(state, state.currentPlayer)),
        u(unitOf(state, state.currentPlayer, state.currentShip)) {}
  const GameState& s;
  Level level;
  Board b;
  Unit u;
  float riskWeight = 1;
  Goal goal;
  // Our strength near the ship over the enemy's (shots times armor).
  float balance = 1;
  // Where our support is: our other fighting ships, else our StarPort.
  bool supportKnown = false;
  float supportX = 0, supportY = 0;
  float boldness = 1;  // 1 at the start, down to kLeastRiskWeight late in the game
  Tempo tempo;
};

bool isMiner(const Unit& u) { return u.cargoPods > u.weaponPods; }

// Ours over theirs near the ship: shots times armor.
float localBalance(const Board& b, const Unit& u) {
  float ours = 0, theirs = 0;
  for (const Unit& m : b.mine)
    if (distance(m.at, u.at) <= kLocalRadius) ours += m.expectedDamage() * m.armor;
  for (const Unit& e : b.theirs)
    if (distance(e.at, u.at) <= kLocalRadius + e.speed) theirs += e.expectedDamage() * e.armor;
  return theirs <= 0 ? 10 : ours / theirs;
}

// 1 at the start, kLeastRiskWeight after kRoundsToBoldness rounds; and down
// to 0 over kQuietRoundsToRecklessness rounds in which nobody lost a point of
// armor: a game between two careful players must still end.
float timeShare(const Tempo& t) {
  const float r = std::min(static_cast<float>(t.rounds), kRoundsToBoldness);
  const float share = 1 - (1 - kLeastRiskWeight) * r / kRoundsToBoldness;
  return share * std::max(0.0f, 1 - static_cast<float>(t.quietRounds) / kQuietRoundsToRecklessness);
}

// Losses weigh less as the game goes on, and less where we are the stronger.
float riskWeightFor(float balance, const Tempo& tempo) {
  const float share = std::clamp(2 / (1 + balance), 0.4f, 1.4f);
  return kRiskWeight * timeShare(tempo) * share;
}

void findSupport(Context& c) {
  float x = 0, y = 0, n = 0;
  for (const Unit& m : c.b.mine) {
    if (m.slot == c.u.slot || isMiner(m)) continue;
    x += static_cast<float>(m.at.x) * m.expectedDamage();
    y += static_cast<float>(m.at.y) * m.expectedDamage();
    n += m.expectedDamage();
  }
  if (n > 0) {
    c.supportKnown = true;
    c.supportX = x / n;
    c.supportY = y / n;
  } else if (c.b.myPortStands()) {
    c.supportKnown = true;
    c.supportX = static_cast<float>(c.b.myPort().x);
    c.supportY = static_cast<float>(c.b.myPort().y);
  }
}

// Nearer our support: where a ship that steps back should go.
float supportAt(const Context& c, Cell cell) {
  if (!c.supportKnown || c.level == Level::Easy) return 0;
  return -kRallyPerCell * distance(static_cast<float>(cell.x), static_cast<float>(cell.y), c.supportX, c.supportY);
}

float hazardAt(const Context& c, Cell cell) { return nearBlackHole(c.s, cell) ? kBlackHoleShare * c.u.value : 0; }

float warperBonus(const Context& c, Cell cell) {
  if (c.level == Level::Easy) return 0;
  const float wx = c.s.warperX, wy = c.s.warperY;
  const Unit& u = c.u;
  if (distance(static_cast<float>(u.at.x), static_cast<float>(u.at.y), wx, wy) > kWarperSight) return 0;
  if (distance(static_cast<float>(cell.x), static_cast<float>(cell.y), wx, wy) > kWarperReach) return 0;
  const float perArmor = u.value / std::max(1.0f, u.fullArmor);
  return (u.fullArmor - u.armor) * kWarperRepairShare * perArmor + (u.retros ? 0 : kWarperRetrosValue / 2);
}

// Every enemy cell a shot could be aimed at: its ships and its StarPort.
std::vector<Cell> enemyCells(const Board& b) {
  std::vector<Cell> cells;
  for (const Unit& e : b.theirs)
    if (std::find(cells.begin(), cells.end(), e.at) == cells.end()) cells.push_back(e.at);
  if (b.enemyPortStands() && std::find(cells.begin(), cells.end(), b.enemyPort()) == cells.end())
    cells.push_back(b.enemyPort());
  return cells;
}

// The best shot open from `cell` next turn, at its share.
float nextShotFrom(const Context& c, Cell cell) {
  float best = 0;
  for (Cell t : enemyCells(c.b)) {
    if (distance(cell, t) > kShotRange) continue;
    const ShotTarget target = targetAt(c.b, t);
    if (target.kind == ShotTarget::None) continue;
    const float share = target.kind == ShotTarget::Port ? kNextPortShotShare : kNextShotShare;
    best = std::max(best, shotGain(c.b, c.u, target) * share);
  }
  return best;
}

Goal repairGoal(const Context& c) {
  const float credits = c.s.player[c.b.me].credits;
  if (c.level == Level::Easy || c.u.armor > kRepairShare * c.u.fullArmor) return {};
  const bool home = c.b.myPortStands() && credits >= kStarPortRepairPrice;
  const bool spacePort = credits >= kSpacePortRepairPrice;
  if (!home && !spacePort) return {};
  const Cell at = home && (!spacePort || distance(c.u.at, c.b.myPort()) <= distance(c.u.at, Cell{0, 0}) + 6)
                      ? c.b.myPort()
                      : Cell{0, 0};
  return {true, at, true, "damaged: home for repairs"};
}

Goal attackGoal(const Context& c) {
  if (c.level == Level::Hard) {
    const FleetGoal fleet = fleetGoal(c.b, c.u, c.tempo.rounds, c.tempo.quietRounds);
    if (fleet.valid) return {true, fleet.at, fleet.exact, fleet.reason};
  }
  Goal goal;
  float best = -1e30f;
  auto consider = [&](Cell at, float value) {
    const float turns = std::max(0.0f, distance(c.u.at, at) - kShotRange) / std::max(1.0f, c.u.speed);
    const float score = c.level == Level::Easy ? -distance(c.u.at, at) : value / (1 + kTargetTravelDiscount * turns);
    if (score > best) {
      best = score;
      goal = {true, at, false, "towards the enemy"};
    }
  };
  for (const Unit& e : c.b.theirs) {
    float value = e.value + e.expectedDamage() * kThreatRemovedPerDamage;
    if (c.b.myPortStands() && distance(e.at, c.b.myPort()) <= kDefenceRadius) value *= 1 + kDefenceBonus;
    consider(e.at, value);
  }
  if (c.b.enemyPortStands()) consider(c.b.enemyPort(), kStarPortValue);
  return goal;
}

Goal marketGoal(const Context& c) {
  const auto market = bestMarket(c.b, c.u);
  if (!market) return {};
  return {true, market->at, true,
          market->home ? "cargo home to the better price" : "cargo to the Space Port's better price"};
}

Goal miningGoal(const Context& c) {
  const Unit& u = c.u;
  const float capacity = static_cast<float>(u.cargoPods) * kTonsPerCargoPod;
  if (u.cargo >= kHoldShareToSell * capacity) return marketGoal(c);
  const Player& me = c.s.player[c.b.me];
  Goal goal;
  float best = 0;
  for (int w = 1; w <= kPlanets; ++w) {
    const Planet& p = c.s.planet[w];
    const Cell at{static_cast<int>(p.x), static_cast<int>(p.y)};
    const float turns = std::ceil(distance(u.at, at) / std::max(1.0f, u.speed));
    float value = 0;
    if (p.robots == 0) {
      value = kRobotsValue;
    } else {
      const float tons = std::min(capacity - u.cargo, p.minerals);
      value = tons * std::max(cargoValueAt(distance(p.x, p.y, me.portX, me.portY)), kSpacePortPricePerTon);
    }
    if (c.level == Level::Hard) value -= mineRisk(u, p.mines);
    // A planet where the enemy stands in reach is no place to mine.
    for (const Unit& e : c.b.theirs)
      if (distance(e.at, at) <= e.reach()) value = 0;
    const float score = value - turns * kTurnCost;
    if (score > best) {
      best = score;
      goal = {true, at, true, p.robots == 0 ? "a fresh planet for mining robots" : "minerals to load"};
    }
  }
  if (goal.valid) return goal;
  if (u.cargo > 0) return marketGoal(c);
  return {};
}

// A ship as fast as ours keeps out of reach for ever: retro rockets (a move
// and a shot in one turn) catch it.
Goal rearmGoal(const Context& c, const Goal& attack) {
  if (c.level == Level::Easy || c.u.retros || !attack.valid || c.tempo.quietRounds < kQuietRoundsToRearm) return {};
  const ShotTarget t = targetAt(c.b, attack.at);
  if (t.kind != ShotTarget::Ship || t.ship->speed < c.u.speed) return {};
  const float credits = c.s.player[c.b.me].credits;
  if (c.b.myPortStands() && credits >= kStarPortRetrosPrice + kReserve)
    return {true, c.b.myPort(), true, "home for retro rockets: the enemy keeps out of reach"};
  if (credits >= kSpacePortRetrosPrice + 2 * kReserve)
    return {true, {0, 0}, true, "retro rockets at the Space Port: the enemy keeps out of reach"};
  return {};
}

// Without a StarPort the side has no shipyard, and its last ships can only
// run: with the credits for it, the first thing is a new StarPort at the
// Galactic Space Port.
Goal rebuildGoal(const Context& c) {
  if (c.level == Level::Easy || c.b.myPortStands() || c.s.player[c.b.me].credits < kRebuildPrice) return {};
  return {true, {0, 0}, true, "to the Space Port: a new StarPort"};
}

Goal goalFor(const Context& c) {
  if (Goal g = rebuildGoal(c); g.valid) return g;
  if (isMiner(c.u)) {
    Goal g = miningGoal(c);
    if (g.valid) return g;
  }
  Goal g = repairGoal(c);
  if (g.valid) return g;
  const Goal attack = attackGoal(c);
  g = rearmGoal(c, attack);
  return g.valid ? g : attack;
}

float effectiveDistance(const Goal& g, Cell cell) {
  const float d = distance(cell, g.at);
  return g.exact ? d : std::max(0.0f, d - kShotRange);
}

float progressTo(const Context& c, Cell cell) {
  if (!c.goal.valid) return 0;
  float p = (effectiveDistance(c.goal, c.u.at) - effectiveDistance(c.goal, cell)) * kProgressPerCell;
  if (c.goal.exact && cell == c.goal.at && !(c.u.at == c.goal.at)) p += 2 * kProgressPerCell;
  return p;
}

// The loss a cell risks, at the risk weight, with a black hole's share.
// The hard level knows that on its own standing StarPort no shot reaches a
// ship: every shot at the cell goes at the StarPort.
bool sheltered(const Context& c, Cell cell) {
  return c.level == Level::Hard && c.b.myPortStands() && cell == c.b.myPort();
}

float dangerAt(const Context& c, Cell cell) {
  if (sheltered(c, cell)) return hazardAt(c, cell);
  return c.riskWeight * riskAt(c.b, c.u, cell) + hazardAt(c, cell);
}

// Our destroyed StarPort's cell, where no shot can reach a ship (it would
// be aimed at the StarPort). The computer never ends a turn there: a ship
// hiding for good would leave a game nobody can win.
bool hidingPlace(const Context& c, Cell cell) { return !c.b.myPortStands() && cell == c.b.myPort(); }

void addShots(const Context& c, std::vector<ShipAction>& out) {
  if (hidingPlace(c, c.u.at)) return;
  // An enemy in reach at the start of our turn gave us the first shot: when
  // we are the stronger here, the exchange that follows is ours, and stepping
  // out of reach only makes it follow us.
  const float strike = c.balance >= kEngageBalance * c.boldness ? kFirstStrikeShare : 1;
  const float danger = sheltered(c, c.u.at) ? hazardAt(c, c.u.at)
                                            : c.riskWeight * strike * riskAt(c.b, c.u, c.u.at) + hazardAt(c, c.u.at);
  for (Cell t : enemyCells(c.b)) {
    if (distance(c.u.at, t) > kShotRange) continue;
    const ShotTarget target = targetAt(c.b, t);
    if (target.kind == ShotTarget::None) continue;
    ShipAction a{ActionKind::Attack, c.u.at, t, 0, ""};
    if (c.level == Level::Easy) {
      // Greedy: the weakest target in reach, always before anything else.
      const float armor = target.kind == ShotTarget::Port ? c.s.player[c.b.enemy].portArmor : target.ship->armor;
      a.score = 1e6f - armor;
      a.reason = "the weakest target in reach";
    } else {
      a.score = shotGain(c.b, c.u, target) - danger;
      if (c.level == Level::Hard) a.score += focusFireGain(c.b, c.u, target, c.u.slot);
      a.reason = target.kind == ShotTarget::Port ? "a shot at the enemy StarPort" : "a shot at an enemy ship";
    }
    out.push_back(a);
  }
}

void addMoves(const Context& c, std::vector<ShipAction>& out) {
  for (Cell cell : reachableCells(c.u)) {
    if (nearBlackHole(c.s, cell) && !(cell == c.u.at)) continue;  // never into a black hole's reach
    if (hidingPlace(c, cell)) continue;
    ShipAction a;
    a.kind = cell == c.u.at ? ActionKind::Skip : ActionKind::Move;
    a.moveTo = cell;
    a.score = progressTo(c, cell) + nextShotFrom(c, cell) - dangerAt(c, cell) + warperBonus(c, cell) +
              supportAt(c, cell) - supportAt(c, c.u.at);
    a.reason = a.kind == ActionKind::Skip ? "stay: nothing better" : c.goal.valid ? c.goal.reason : "out of danger";
    if (c.level == Level::Easy) a.score = progressTo(c, cell) - hazardAt(c, cell);
    out.push_back(a);
  }
}

void addRetroShots(const Context& c, std::vector<ShipAction>& out) {
  if (c.level == Level::Easy || !c.u.retros) return;
  const std::vector<Cell> cells = reachableCells(c.u);
  for (Cell t : enemyCells(c.b)) {
    if (distance(c.u.at, t) > c.u.speed + kShotRange) continue;
    const ShotTarget target = targetAt(c.b, t);
    if (target.kind == ShotTarget::None) continue;
    const float gain = shotGain(c.b, c.u, target);
    ShipAction best{ActionKind::RetroAttack, c.u.at, t, -1e30f, "retro move and a shot first"};
    for (Cell cell : cells) {
      if (distance(cell, t) > kShotRange || nearBlackHole(c.s, cell) || hidingPlace(c, cell)) continue;
      const float score = gain - dangerAt(c, cell) - kRetrosUseCost;
      if (score > best.score) {
        best.score = score;
        best.moveTo = cell;
      }
    }
    if (best.score > -1e29f) out.push_back(best);
  }
}

void addVisit(const Context& c, const TurnNotes& notes, std::vector<ShipAction>& out) {
  if (c.s.placeKind == PlaceKind::None || notes.visited) return;
  const MenuChoice visit = visitWorth(c.s, c.level);
  if (visit.value <= 0) return;
  ShipAction a{ActionKind::Visit, c.u.at, c.u.at, 0, visit.reason};
  // A visit that leaves the action to the ship comes first: it costs nothing.
  a.score = visit.spends ? visit.value + 2 * kProgressPerCell - dangerAt(c, c.u.at) : 1e7f;
  // Landing sets off the mines the screen showed or saw planted.
  if (c.level == Level::Hard && c.s.placeKind == PlaceKind::Planet) {
    const float risk = mineRisk(c.u, c.s.planet[c.s.placePlanet].mines);
    if (risk > 0) a.score = visit.value + 2 * kProgressPerCell - dangerAt(c, c.u.at) - risk;
    if (a.score <= 0) return;
  }
  out.push_back(a);
}

}  // namespace

std::vector<ShipAction> shipCandidates(const GameState& s, Level level, const TurnNotes& notes, const Tempo& tempo) {
  Context c(s, level);
  c.balance = localBalance(c.b, c.u);
  c.boldness = timeShare(tempo);
  c.tempo = tempo;
  findSupport(c);
  c.riskWeight = level == Level::Easy ? 0 : riskWeightFor(c.balance, tempo);
  c.goal = goalFor(c);
  std::vector<ShipAction> out;
  if (c.u.cargo > 0 && c.u.cargoPods == 0 && !notes.jettisoned)
    out.push_back(
        {ActionKind::Jettison, c.u.at, c.u.at, 2e7f, "cargo without a hold: no port buys it, and it slows the ship"});
  addVisit(c, notes, out);
  addShots(c, out);
  addRetroShots(c, out);
  addMoves(c, out);
  std::stable_sort(out.begin(), out.end(), [](const ShipAction& a, const ShipAction& b) { return a.score > b.score; });
  return out;
}

ShipAction decideShipAction(const GameState& s, Level level, const TurnNotes& notes, const Tempo& tempo) {
  const auto all = shipCandidates(s, level, notes, tempo);
  return all.empty() ? ShipAction{} : all.front();
}

}  // namespace vastaron::opponent
