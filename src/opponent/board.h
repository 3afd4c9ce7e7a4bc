// What the computer player reads off the state: every live ship and StarPort
// with the figures the game's own rules give it (speed, hit chance, damage,
// price), and the danger of a cell. Nothing here changes the state.
#pragma once

#include <vector>

#include "state/game_state.h"

namespace vastaron::opponent {

struct Cell {
  int x = 0, y = 0;
  bool operator==(const Cell&) const = default;
};

float distance(float x1, float y1, float x2, float y2);
inline float distance(Cell a, Cell b) {
  return distance(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y));
}

struct Unit {
  int player = 0, slot = 0;
  Cell at;
  float armor = 0, fullArmor = 0;
  float speed = 0;
  float hitChance = 0;  // of one shot
  float damage = 0;     // of one hit
  bool retros = false;
  int cargoPods = 0, weaponPods = 0;
  float cargo = 0, cargoValue = 0;
  float value = 0;  // its price (and its cargo's)
  // A shot's expected damage.
  float expectedDamage() const { return hitChance * damage; }
  // How far from its cell it can shoot before our next action: 3, or with
  // retro rockets a move first.
  float reach() const;
  bool warship() const { return weaponPods > 0 && weaponPods >= cargoPods; }
};

// The figures of one ship, through the game's rule functions.
Unit unitOf(const GameState& s, int player, int slot);

struct Board {
  int me = 0, enemy = 0;
  std::vector<Unit> mine, theirs;  // live ships
  const GameState* state = nullptr;
  bool enemyPortStands() const;
  bool myPortStands() const;
  Cell enemyPort() const;
  Cell myPort() const;
};

Board readBoard(const GameState& s, int me);

// The expected loss of our ship `u` standing on `c` until our next action:
// the enemy ships that can shoot there (all at it, the worst case) as the
// chance of losing the ship times its value, plus the armor points lost at
// their share of its value.
float riskAt(const Board& b, const Unit& u, Cell c);
// The chance that the shots of these shooters destroy armor `armor`.
float killChance(const std::vector<const Unit*>& shooters, float armor);

// Ending an action within reach of a black hole.
bool nearBlackHole(const GameState& s, Cell c);

// The target the game would pick for a shot at cell `c` of the enemy: the
// enemy StarPort's position always makes the StarPort the target (none when
// it is destroyed), else the lowest-numbered enemy ship there.
struct ShotTarget {
  enum Kind { None, Ship, Port } kind = None;
  const Unit* ship = nullptr;  // for Ship
};
ShotTarget targetAt(const Board& b, Cell c);

// What a shot at that target is worth: the armor it takes at its share of
// the target's value, and the whole value when it destroys it.
float shotGain(const Board& b, const Unit& shooter, const ShotTarget& t);

// Cells within the ship's speed, its own cell included.
std::vector<Cell> reachableCells(const Unit& u);

}  // namespace vastaron::opponent
