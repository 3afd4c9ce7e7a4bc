// Seats that follow one simple plan, to try the computer against: each plays
// its warships by the plan and leaves everything else (its miners, the ports'
// menus, the waits the plan has no word for) to the normal computer.
//
//   rush       the cheapest warships (a laser and a missile), straight at the
//              enemy StarPort from the first round
//   swarm      six of those, gathered at home, then all at once
//   heavy      eight four-pod warships, gathered at home, then all at once
//   minelayer  its warships plant mines on the planets with robots nearest the
//              enemy's StarPort, the ones the enemy farms
//   blockade   its warships sit around the Galactic Space Port and shoot
//              whatever comes
#include <deque>
#include <optional>

#include "opponent/board.h"
#include "opponent/computer_player.h"
#include "opponent/visits.h"
#include "rules/ship_rules.h"
#include "tournament_seat.h"

namespace vastaron {
namespace {

using opponent::Cell;
using opponent::Unit;

enum class Plan { Rush, Swarm, Heavy, MineLayer, Blockade };

std::optional<Plan> planNamed(const std::string& name) {
  if (name == "rush") return Plan::Rush;
  if (name == "swarm") return Plan::Swarm;
  if (name == "heavy") return Plan::Heavy;
  if (name == "minelayer") return Plan::MineLayer;
  if (name == "blockade") return Plan::Blockade;
  return std::nullopt;
}

constexpr float kShotRange = 3;
constexpr float kMinesEnough = 4;  // a planet with this many is left for another

struct Order {
  enum Kind { Skip, Move, Attack, Land } kind = Skip;
  Cell at;
};

bool warship(const Unit& u) { return u.weaponPods > 0 && u.weaponPods >= u.cargoPods; }

int warships(const opponent::Board& b) {
  int n = 0;
  for (const Unit& m : b.mine) n += warship(m) ? 1 : 0;
  return n;
}

// The reachable cell nearest `to`, out of the black holes' reach.
Cell stepTowards(const GameState& s, const Unit& u, Cell to) {
  Cell best = u.at;
  float bestDistance = opponent::distance(u.at, to);
  for (Cell c : opponent::reachableCells(u)) {
    if (opponent::nearBlackHole(s, c)) continue;
    const float d = opponent::distance(c, to);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

// The weakest enemy in reach: the StarPort first.
std::optional<Cell> shotInReach(const opponent::Board& b, const Unit& u) {
  if (b.enemyPortStands() && opponent::distance(u.at, b.enemyPort()) <= kShotRange) return b.enemyPort();
  std::optional<Cell> best;
  float armor = 1e9f;
  for (const Unit& e : b.theirs) {
    if (opponent::distance(u.at, e.at) > kShotRange || opponent::targetAt(b, e.at).kind != opponent::ShotTarget::Ship)
      continue;
    if (e.armor < armor) {
      armor = e.armor;
      best = e.at;
    }
  }
  return best;
}

// Straight at the enemy StarPort, or its nearest ship once the StarPort is gone.
Order charge(const GameState& s, const opponent::Board& b, const Unit& u) {
  if (auto t = shotInReach(b, u)) return {Order::Attack, *t};
  std::optional<Cell> goal;
  if (b.enemyPortStands()) goal = b.enemyPort();
  float nearest = 1e9f;
  if (!goal)
    for (const Unit& e : b.theirs)
      if (opponent::distance(u.at, e.at) < nearest) {
        nearest = opponent::distance(u.at, e.at);
        goal = e.at;
      }
  if (!goal) return {};
  return {Order::Move, stepTowards(s, u, *goal)};
}

// Gathered at home until the fleet is `size` strong, then a charge.
Order gatherThenCharge(const GameState& s, const opponent::Board& b, const Unit& u, int size, bool& launched) {
  if (warships(b) >= size) launched = true;
  if (warships(b) == 0) launched = false;
  if (launched || !b.myPortStands()) return charge(s, b, u);
  if (auto t = shotInReach(b, u)) return {Order::Attack, *t};
  return {Order::Move, stepTowards(s, u, b.myPort())};
}

// The planet with robots nearest the enemy's StarPort that has few mines.
std::optional<int> planetToMine(const GameState& s, const opponent::Board& b) {
  std::optional<int> best;
  float nearest = 1e9f;
  for (int w = 1; w <= kPlanets; ++w) {
    const Planet& p = s.planet[w];
    if (p.robots == 0 || p.mines >= kMinesEnough) continue;
    const float d =
        opponent::distance(p.x, p.y, static_cast<float>(b.enemyPort().x), static_cast<float>(b.enemyPort().y));
    if (d < nearest) {
      nearest = d;
      best = w;
    }
  }
  return best;
}

class PlanSeat : public TournamentSeat {
 public:
  PlanSeat(int player, Plan plan) : player_(player), plan_(plan), fallback_(player, opponent::Level::Normal) {}

  void observe(const GameState& s, const KeyWait& wait) override {
    fallback_.observe(s, wait);
    if (s.currentPlayer != turnPlayer_ || s.currentShip != turnShip_) {
      turnPlayer_ = s.currentPlayer;
      turnShip_ = s.currentShip;
      delegated_ = false;
      planting_ = false;
      ordersThisTurn_ = 0;
      keys_.clear();
    }
  }

  std::string key(const GameState& s, const Screen& screen) override {
    const KeyWait& wait = screen.keyWait();
    if (!keys_.empty() && keys_.front().place == wait.place) {
      std::string k = keys_.front().key;
      keys_.pop_front();
      return k;
    }
    keys_.clear();
    switch (wait.place) {
      case WaitPlace::ActionMenu: return actionKey(s, wait);
      case WaitPlace::MapCell: return delegated_ ? fallback_.nextKey(s, wait) : "Q";
      case WaitPlace::ShipyardMenu:
      case WaitPlace::PodKind:
      case WaitPlace::ShipyardMisc: return opponent::shipyardKeyFor(s, player_, wait.place, design(s));
      case WaitPlace::PlanetMenu:
        if (planting_) return "2";
        break;
      case WaitPlace::PlantMines: return planting_ ? "Y" : "N";
      default: break;
    }
    return fallback_.nextKey(s, wait);
  }

 private:
  struct Planned {
    WaitPlace place;
    std::string key;
  };

  std::optional<opponent::Design> design(const GameState& s) {
    if (findFreeSlot(s, player_) == 0) return std::nullopt;
    const opponent::Board b = opponent::readBoard(s, player_);
    const float credits = s.player[player_].credits;
    std::optional<opponent::Design> d;
    switch (plan_) {
      case Plan::Rush: d = opponent::designOf("LM"); break;
      case Plan::Swarm:
        if (warships(b) < 6) d = opponent::designOf("LM");
        break;
      case Plan::Heavy:
        if (warships(b) < 8) d = opponent::designOf("LLMM");
        break;
      default: return opponent::wantedDesign(s, player_, opponent::Level::Normal);
    }
    if (d && d->cost > credits) d.reset();
    return d;
  }

  std::optional<Order> order(const GameState& s) {
    const opponent::Board b = opponent::readBoard(s, player_);
    const Unit u = opponent::unitOf(s, player_, s.currentShip);
    if (!warship(u)) return std::nullopt;
    switch (plan_) {
      case Plan::Rush: return charge(s, b, u);
      case Plan::Swarm: return gatherThenCharge(s, b, u, 6, launched_);
      case Plan::Heavy: return gatherThenCharge(s, b, u, 8, launched_);
      case Plan::Blockade: {
        if (auto t = shotInReach(b, u)) return Order{Order::Attack, *t};
        if (opponent::distance(u.at, Cell{0, 0}) <= 1.5f) return Order{};
        return Order{Order::Move, stepTowards(s, u, Cell{0, 0})};
      }
      case Plan::MineLayer: {
        const auto w = planetToMine(s, b);
        if (!w) return std::nullopt;
        const Cell at{static_cast<int>(s.planet[*w].x), static_cast<int>(s.planet[*w].y)};
        if (u.at == at && s.placeKind == PlaceKind::Planet) return Order{Order::Land, at};
        return Order{Order::Move, stepTowards(s, u, at)};
      }
    }
    return std::nullopt;
  }

  void cursorTo(const GameState& s, Cell at) {
    const Ship& ship = s.ship[player_][s.currentShip];
    for (const auto& k : opponent::cursorKeys(0, 0, at.x - static_cast<int>(ship.x), at.y - static_cast<int>(ship.y)))
      keys_.push_back({WaitPlace::MapCell, k});
    keys_.push_back({WaitPlace::MapCell, " "});
  }

  std::string actionKey(const GameState& s, const KeyWait& wait) {
    // An order the game did not take twice in one turn goes to the computer.
    const std::optional<Order> o = delegated_ || ++ordersThisTurn_ > 2 ? std::nullopt : order(s);
    if (!o) {
      delegated_ = true;
      return fallback_.nextKey(s, wait);
    }
    switch (o->kind) {
      case Order::Skip: return "0";
      case Order::Move: cursorTo(s, o->at); return "2";
      case Order::Attack: cursorTo(s, o->at); return "3";
      case Order::Land: planting_ = true; return "5";
    }
    return "0";
  }

  int player_;
  Plan plan_;
  opponent::ComputerPlayer fallback_;
  std::deque<Planned> keys_;
  int turnPlayer_ = -1, turnShip_ = -1;
  int ordersThisTurn_ = 0;
  bool delegated_ = false, planting_ = false, launched_ = false;
};

}  // namespace

bool isFocusedPlan(const std::string& name) { return planNamed(name).has_value(); }

std::unique_ptr<TournamentSeat> focusedPlanSeat(const std::string& name, int player) {
  const auto plan = planNamed(name);
  if (!plan) return nullptr;
  return std::make_unique<PlanSeat>(player, *plan);
}

}  // namespace vastaron
