// The computer player at the ports, on planets and in the shipyard.
#include "opponent/visits.h"

#include <algorithm>
#include <cmath>

#include "opponent/weights.h"
#include "play/planet_landing.h"
#include "play/starport_replacement.h"
#include "play/wait_table.h"
#include "rules/prices.h"
#include "rules/ship_names.h"
#include "rules/ship_rules.h"

namespace vastaron::opponent {
namespace {

const Ship& currentShip(const GameState& s) { return s.ship[s.currentPlayer][s.currentShip]; }
float creditsOf(const GameState& s) { return s.player[s.currentPlayer].credits; }

// Cargo left in a ship without cargo pods does not count, so neither port offers it for sale and
// bestMarket finds it no market.
bool canSell(const Unit& u) { return u.cargoPods > 0 && u.cargo > 0; }
bool damaged(const Unit& u) { return u.armor < u.fullArmor; }
// A ship that fights: more weapon pods than cargo pods, or none of either.
bool fighter(const Unit& u) { return u.cargoPods <= u.weaponPods; }

// Armor restored at its share of the ship's value, less its price.
float repairValue(const GameState& s, const Unit& u, float price) {
  const int points = repairCount(s, price);
  if (points <= 0) return 0;
  const float perArmor = u.value / std::max(1.0f, u.fullArmor);
  // Say a ship worth 10000 has 20 full armor: a point is worth 500, so 7 points at a price of 300
  // give 7 * 200 = 1400. A price above 500 gives 0 and not a loss.
  return std::max(0.0f, points * (perArmor * kRepairWorth - price));
}

// kReserve (2000) must be left after paying: at a price of 1500 the ship waits until the player
// has 3500 credits. On the easy level this is false at any price.
bool wantsRetrosAt(const GameState& s, const Unit& u, Level level, float price) {
  return level == Level::Normal && fighter(u) && !u.retros && creditsOf(s) >= price + kReserve;
}

// The shared end of a visit: no value and no action spent, so the ship can still be given
// something else to do.
MenuChoice noMore() { return {portKeys::Cancel, "nothing more to do here: the ship acts elsewhere", 0, false}; }

}  // namespace

// Need and money are each rounded down to whole points and the smaller wins: 7.5 points missing
// and credits for 5.2 give 5. Armor above the full amount gives 0. The price is a divisor, so it
// must not be 0.
int repairCount(const GameState& s, float pricePerPoint) {
  const Ship& ship = currentShip(s);
  const float need = fullArmor(ship.podCount) - ship.armor;
  const float affordable = std::floor(creditsOf(s) / pricePerPoint);
  return static_cast<int>(std::max(0.0f, std::min(std::floor(need), affordable)));
}

std::optional<Market> bestMarket(const Board& b, const Unit& u) {
  if (!canSell(u)) return std::nullopt;
  std::optional<Market> best;
  auto consider = [&](Cell at, bool home, float pricePerTon) {
    // A started turn counts whole: 12 cells at speed 5 take 3 turns and cost 3 * 350 = 1050
    // credits. The floor of 1 keeps a ship without speed from dividing by zero.
    const float turns = std::ceil(distance(u.at, at) / std::max(1.0f, u.speed));
    const float net = std::floor(u.cargo * pricePerTon) - turns * kTurnCost;
    // Only a strictly better net replaces the first market, so on a tie the ship's own StarPort,
    // considered first, keeps the sale.
    if (!best || net > best->net) best = Market{at, home, net};
  };
  if (b.myPortStands()) consider(b.myPort(), true, u.cargoValue);
  consider({0, 0}, false, kSpacePortPricePerTon);
  return best;
}

// The first check that holds wins. Retro rockets leave the action unspent, so they come before the
// sale and the repair, which use it up.
MenuChoice starPortChoice(const GameState& s, Level level) {
  const Unit u = unitOf(s, s.currentPlayer, s.currentShip);
  if (wantsRetrosAt(s, u, level, kStarPortRetrosPrice))
    return {starPortKeys::Retros, "retro rockets: a move and a shot in one turn", kWarperRetrosValue, false};
  if (canSell(u))
    return {starPortKeys::Unload, "sell the cargo at its loading price", std::floor(u.cargo * u.cargoValue), true};
  if (damaged(u) && repairCount(s, kStarPortRepairPrice) > 0)
    return {starPortKeys::Repair, "repair at the cheaper price", repairValue(s, u, kStarPortRepairPrice), true};
  return noMore();
}

MenuChoice planetChoice(const GameState& s, Level) {
  const Unit u = unitOf(s, s.currentPlayer, s.currentShip);
  // Planets count from 1, so 0 or a number past kPlanets must be turned away before it indexes the
  // array.
  const int w = s.placePlanet;
  if (w < 1 || w > kPlanets) return noMore();
  const Planet& planet = s.planet[w];
  // The key is the same as for loading, but the action stays unspent, so a later call can still go
  // on to load minerals.
  if (planet.robots == 0)
    return {planetKeys::LoadCargo, "deploy mining robots: the planet grows minerals from now on", kRobotsValue, false};
  const float capacity = static_cast<float>(u.cargoPods) * kTonsPerCargoPod;
  if (u.cargoPods > 0 && u.cargo < capacity && planet.minerals > 0) {
    const Player& me = s.player[s.currentPlayer];
    // The StarPort's price depends on how far this planet lies from it. The Space Port's price
    // serves as the floor below, so a load from a near planet is not valued under what the Space
    // Port pays.
    const float price = cargoValueAt(distance(planet.x, planet.y, me.portX, me.portY));
    const float tons = std::min(capacity - u.cargo, planet.minerals);
    return {planetKeys::LoadCargo, "load minerals", tons * std::max(price, kSpacePortPricePerTon), true};
  }
  return noMore();
}

MenuChoice spacePortChoice(const GameState& s, Level level) {
  const Board b = readBoard(s, s.currentPlayer);
  const Unit u = unitOf(s, s.currentPlayer, s.currentShip);
  const float credits = creditsOf(s);
  // Checked before the upgrades and the sale, and without kReserve: the last credits may go into
  // the new StarPort.
  if (!b.myPortStands() && credits >= kRebuildPrice)
    return {spacePortKeys::StarPort, "rebuild the StarPort: the shipyard and a life", kStarPortValue, true};
  if (level == Level::Normal && fighter(u) && u.weaponPods > 0 && currentShip(s).control == 0 &&
      credits >= kRobotControlPrice + kReserve)
    return {spacePortKeys::RobotControl, "Robot control: a better shot and one more cell", kRobotControlPrice / 2,
            false};
  // This kReserve comes on top of the one wantsRetrosAt asks for, so retro rockets here must leave
  // 4000 credits.
  if (wantsRetrosAt(s, u, level, kSpacePortRetrosPrice + kReserve))
    return {spacePortKeys::Retros, "retro rockets: a move and a shot in one turn", kWarperRetrosValue, false};
  if (canSell(u)) {
    const auto market = bestMarket(b, u);
    // When the way home nets more, the cargo stays aboard and the checks go on to the repair.
    if (market && !market->home)
      return {spacePortKeys::Unload, "sell here: the better price once the way home is counted", market->net, true};
  }
  // Stricter than the StarPort's check: a point of armor must also be worth more than its price
  // here.
  if (damaged(u) && repairCount(s, kSpacePortRepairPrice) > 0 && repairValue(s, u, kSpacePortRepairPrice) > 0)
    return {spacePortKeys::Repair, "repair", repairValue(s, u, kSpacePortRepairPrice), true};
  if (!b.myPortStands() && findFreeSlot(s, s.currentPlayer) != 0 && credits >= kDestroyerPrice + kReserve)
    return {spacePortKeys::Destroyer, "a destroyer: no shipyard without a StarPort", kDestroyerPrice, true};
  return noMore();
}

MenuChoice visitWorth(const GameState& s, Level level) {
  switch (s.placeKind) {
    case PlaceKind::OwnStarPort: return starPortChoice(s, level);
    case PlaceKind::Planet: return planetChoice(s, level);
    case PlaceKind::SpacePort: return spacePortChoice(s, level);
    default: return noMore();
  }
}

bool wantsNewPortPlace(const GameState& s) {
  const Board b = readBoard(s, s.currentPlayer);
  if (s.player[s.currentPlayer].credits < kRelocatePrice) return false;
  for (const Unit& e : b.theirs)
    if (distance(e.at, b.myPort()) <= kDefenceRadius) return true;
  return false;
}

Cell newPortPlace(const GameState& s) {
  const Board b = readBoard(s, s.currentPlayer);
  float cx = 0, cy = 0;
  for (const Unit& u : b.mine) {
    cx += static_cast<float>(u.at.x);
    cy += static_cast<float>(u.at.y);
  }
  // Without ships of our own the centre stays at {0, 0}, and nothing is divided by zero.
  if (!b.mine.empty()) {
    cx /= static_cast<float>(b.mine.size());
    cy /= static_cast<float>(b.mine.size());
  }
  // This cell is the answer when portLocationAllowed refuses the whole grid.
  Cell best{60, 0};
  float bestScore = -1e30f;
  for (int y = -60; y <= 60; ++y)
    for (int x = -60; x <= 60; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (!portLocationAllowed(s, fx, fy)) continue;
      // Distance from the enemy counts up to 25 cells; beyond that only nearness to our ships
      // decides.
      float nearestEnemy = 25;
      for (const Unit& e : b.theirs) nearestEnemy = std::min(nearestEnemy, distance(e.at, Cell{x, y}));
      // An enemy 20 cells off and our centre 10 away score 200 - 10 = 190; 25 and 50 score 250 -
      // 50 = 200 and win.
      const float score = 10 * nearestEnemy - distance(fx, fy, cx, cy);
      if (score > bestScore) {
        bestScore = score;
        best = {x, y};
      }
    }
  return best;
}

// ---- the shipyard ---------------------------------------------------------------

namespace {

Ship shipOf(const Design& d) {
  Ship ship;
  ship.podCount = static_cast<float>(d.pods);
  for (int k = 1; k <= d.pods; ++k) ship.pod[k] = std::string(1, d.pod[k]);
  ship.retros = d.retros ? "R" : "-";
  ship.control = d.robot ? 1.0f : 0.0f;
  return ship;
}

// Fighting strength per design: shots times armor (a ship that lasts shoots
// longer), a little more for speed and for retro rockets.
float strengthOf(const Design& d) {
  Ship ship = shipOf(d);
  const PodTally tally = countPods(ship);
  // Two sixths to start with, one more for each laser and for Robot control, six at most. LM gives
  // 3/6 * 2 = 1.0 before armor and speed, LLMM 4/6 * 3 = 2.0.
  const float hit = std::min(6.0f, 2 + static_cast<float>(tally.lasers) + ship.control) / 6.0f;
  const float damage = static_cast<float>(1 + tally.missiles);
  const float speed = shipSpeed(ship);
  return hit * damage * fullArmor(ship.podCount) * (1 + 0.1f * (speed - 5)) * (d.retros ? 1.1f : 1.0f);
}

template <typename F>
void forEachDesign(bool cargo, F&& f) {
  // Lasers fill the first positions, so each mix comes up once: 14 mixes times four fittings make
  // 56 warships.
  for (int n = 1; n <= 4; ++n)
    for (int lasers = 0; lasers <= n; ++lasers)
      for (int robot = 0; robot <= 1; ++robot)
        for (int retros = 0; retros <= 1; ++retros) {
          Design d;
          d.pods = n;
          for (int k = 1; k <= n; ++k) d.pod[k] = cargo ? 'C' : (k <= lasers ? 'L' : 'M');
          // Cargo designs do not depend on the laser count; without this skip each would be
          // repeated.
          if (cargo && lasers > 0) continue;
          d.robot = robot == 1;
          d.retros = retros == 1;
          Ship ship = shipOf(d);
          d.cost = shipCost(ship);
          f(d);
        }
}

int minersOf(const GameState& s, int player) {
  int n = 0;
  for (int slot = 1; slot <= s.fleetSlots(); ++slot) {
    const Ship& ship = s.ship[player][slot];
    if (ship.active != 1) continue;
    const Unit u = unitOf(s, player, slot);
    if (!fighter(u)) ++n;
  }
  return n;
}

// Fewer miners than this and the next purchase is a cargo ship.
constexpr int kLeastMiners = 2;
// A smaller warship is bought only when it gives this share of the best
// design's strength per credit; otherwise the credits are kept for it.
constexpr float kWorthyShare = 0.75f;

std::optional<Design> normalDesign(const GameState& s, int player) {
  const float budget = s.player[player].credits - kReserve;
  std::optional<Design> best;
  float bestRatio = 0, bestAffordableRatio = 0;
  forEachDesign(false, [&](const Design& d) {
    const float ratio = strengthOf(d) / d.cost;
    // Taken over all designs, the unaffordable ones too, so that it can serve as the yardstick for
    // saving up.
    bestRatio = std::max(bestRatio, ratio);
    if (d.cost <= budget && (ratio > bestAffordableRatio)) {
      bestAffordableRatio = ratio;
      best = d;
    }
  });
  // With a best ratio of 4, an affordable design needs at least 3; one at 2.5 is passed over.
  if (best && bestAffordableRatio >= kWorthyShare * bestRatio) return best;
  if (minersOf(s, player) < kLeastMiners) {
    Design miner;
    miner.pods = 2;
    miner.pod[1] = miner.pod[2] = 'C';
    Ship ship = shipOf(miner);
    miner.cost = shipCost(ship);
    if (miner.cost <= budget) return miner;
  }
  return std::nullopt;
}

// The greedy list: the dearest warship the credits pay for.
std::optional<Design> easyDesign(const GameState& s, int player) {
  // No reserve is held back here, unlike in normalDesign.
  const float credits = s.player[player].credits;
  static const char* const kList[] = {"LLMM", "LM", "M"};
  for (const char* pods : kList) {
    Design d;
    for (const char* c = pods; *c; ++c) d.pod[++d.pods] = *c;
    Ship ship = shipOf(d);
    d.cost = shipCost(ship);
    if (d.cost <= credits) return d;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Design> wantedDesign(const GameState& s, int player, Level level) {
  if (findFreeSlot(s, player) == 0) return std::nullopt;
  return level == Level::Easy ? easyDesign(s, player) : normalDesign(s, player);
}

// Entries run from 1 to 100: player 1, slot 1 gives 53 + 17 = 70, so entry 71. As 17 shares no
// factor with 100, one player's slots do not repeat an entry within 100 slots.
std::string christening(int player, int slot) { return shipNameEntry(1 + (player * 53 + slot * 17) % 100); }

// Gives one key per call by comparing the ship in the free slot with the wanted design. No
// progress is stored, so it can go on from whatever state the last key left.
std::string shipyardKey(const GameState& s, int player, WaitPlace place, Level level) {
  const int slot = findFreeSlot(s, player);
  const auto want = wantedDesign(s, player, level);
  // Nothing to buy: out of each screen the shortest way.
  if (slot == 0 || !want) return waitEntry(place).leave;
  const Ship& d = s.ship[player][slot];
  const int pods = fittedPositions(d.podCount);
  // Counts the leading pods that already fit: LLC fitted and LLMM wanted give 2, so the C must go
  // before an M is added.
  int matching = 0;
  while (matching < pods && matching < want->pods && d.pod[matching + 1] == std::string(1, want->pod[matching + 1]))
    ++matching;
  const bool retrosWrong = (d.retros == "R") != want->retros;
  const bool controlWrong = (d.control == 1) != want->robot;
  if (place == WaitPlace::PodKind) {
    const char pod = pods < want->pods ? want->pod[pods + 1] : 'C';
    return pod == 'L' ? podKeys::Laser : pod == 'M' ? podKeys::Missile : podKeys::Cargo;
  }
  if (place == WaitPlace::ShipyardMisc)
    return retrosWrong ? miscKeys::ToggleRetros : controlWrong ? miscKeys::ToggleControl : miscKeys::Cancel;
  // The design screen.
  if (matching < pods) return matching == 0 ? shipyardKeys::DeleteAllPods : shipyardKeys::DeletePod;
  if (pods < want->pods) return shipyardKeys::AddPod;
  if (retrosWrong || controlWrong) return shipyardKeys::Misc;
  // A single blank counts as unnamed, so the purchase waits for a real name.
  if (d.name.empty() || d.name == " ") return shipyardKeys::SetName;
  return shipyardKeys::Buy;
}

}  // namespace vastaron::opponent
