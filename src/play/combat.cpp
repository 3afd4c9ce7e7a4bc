// Combat: one shot at an enemy ship or the enemy StarPort within 3 cells.
#include "play/combat.h"

#include "play/map_cursor.h"
#include "play/wait_table.h"
#include "rules/ship_rules.h"

namespace vastaron {
namespace {

constexpr float kAttackRange = 3;

enum class TargetKind { None, EnemyShip, EnemyPort };

struct Target {
  TargetKind kind = TargetKind::None;
  int slot = 0;
};

// The lowest-numbered live enemy ship on the cell; but the enemy StarPort's
// position always makes the StarPort the target, standing or destroyed.
Target findTarget(const GameState& s, int enemy, float x, float y) {
  Target target;
  for (int i = s.fleetSlots(); i >= 1; --i) {
    const Ship& ship = s.ship[enemy][i];
    if (ship.active == 1 && ship.x == x && ship.y == y) {
      target.kind = TargetKind::EnemyShip;
      target.slot = i;
    }
  }
  const Player& port = s.player[enemy];
  if (port.portX == x && port.portY == y) target.kind = TargetKind::EnemyPort;
  return target;
}

void playShotSweep(Game& g) {
  for (int f = 3000; f >= 40; f -= 40) g.screen.sound(static_cast<float>(f), 0.05f);
}

int rollDie(Game& g) { return g.screen.rndInt(6) + 1; }

void fireShot(Game& g, int enemy, const Target& target) {
  playShotSweep(g);
  const PodTally tally = countPods(g.state.currentShipRecord());
  const float hitScore = 2 + tally.lasers + g.state.currentShipRecord().control;
  const float damage = static_cast<float>(1 + tally.missiles);

  // Both rolls are drawn on every shot: the first decides a shot at a ship,
  // the second a shot at a StarPort.
  const int shipRoll = rollDie(g);
  if (shipRoll <= hitScore && target.kind == TargetKind::EnemyShip) {
    Ship& victim = g.state.ship[enemy][target.slot];
    victim.armor -= damage;
    g.screen.sound(60, 5);
    if (victim.armor <= 0) victim.active = 0;
  }
  const int portRoll = rollDie(g);
  Player& owner = g.state.player[enemy];
  // Intended: a shot at a destroyed StarPort's position is accepted and does
  // nothing, even when an enemy ship stands there.
  if (portRoll <= hitScore && target.kind == TargetKind::EnemyPort && owner.portArmor > 0) {
    owner.portArmor -= damage;
    g.screen.sound(60, 5);
    if (owner.portArmor <= 0) owner.portArmor = 0;
  }
}

}  // namespace

void attack(Game& g) {
  printSelectionHelp(g);
  const int enemy = otherPlayer(g.state.currentPlayer);
  for (;;) {
    const std::string key = selectMapCell(g, kAttackRange, Colour::White);
    if (key == mapCellKeys::Cancel) {
      g.state.turnUsed = false;
      return;
    }
    const Ship& attacker = g.state.currentShipRecord();
    const MapOffset offset = g.state.mapCursor;
    const Target target = findTarget(g.state, enemy, attacker.x + static_cast<float>(offset.dx),
                                     attacker.y + static_cast<float>(offset.dy));
    if (cursorDistance(offset) > kAttackRange || target.kind == TargetKind::None) {
      g.screen.beep();
      continue;
    }
    fireShot(g, enemy, target);
    return;
  }
}

}  // namespace vastaron
