// One computer player: plans of keys, made again whenever the game waits on
// something the plan did not expect.
#include "opponent/computer_player.h"

#include <cmath>

#include "opponent/visits.h"
#include "play/wait_table.h"
#include "rules/prices.h"
#include "rules/ship_rules.h"
#include "screen/screen.h"

namespace vastaron::opponent {
namespace {

// More keys than this for one ship's turn (or one shipyard visit, which may
// buy many ships) means something goes round in circles: the computer then
// presses the keys that leave each screen.
constexpr int kMaxKeysPerTurn = 600;

int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

std::string cursorKey(int sx, int sy) {
  static constexpr WaitKey kSteps[3][3] = {
      {mapCellKeys::UpLeft, mapCellKeys::Up, mapCellKeys::UpRight},
      {mapCellKeys::Left, {}, mapCellKeys::Right},
      {mapCellKeys::DownLeft, mapCellKeys::Down, mapCellKeys::DownRight},
  };
  return kSteps[sy + 1][sx + 1];
}

// Every live ship's armor and every standing StarPort's: a shot that hits
// lowers it, repairs and new ships raise it.
float armorOnTheMap(const GameState& s) {
  float sum = 0;
  for (int p = 1; p <= kPlayers; ++p) {
    if (s.player[p].portArmor > 0) sum += s.player[p].portArmor;
    for (int slot = 1; slot <= s.fleetSlots(); ++slot)
      if (s.ship[p][slot].active == 1) sum += s.ship[p][slot].armor;
  }
  return sum;
}

std::string numberText(float v) {
  const long n = std::lround(v);
  return std::to_string(n);
}

}  // namespace

std::vector<std::string> cursorKeys(int fromDx, int fromDy, int toDx, int toDy) {
  std::vector<std::string> keys;
  int dx = toDx - fromDx, dy = toDy - fromDy;
  while (dx != 0 || dy != 0) {
    const int sx = sign(dx), sy = sign(dy);
    keys.push_back(cursorKey(sx, sy));
    dx -= sx;
    dy -= sy;
  }
  return keys;
}

void ComputerPlayer::observe(const GameState& s) {
  if (s.currentPlayer == seenPlayer_ && s.currentShip == seenShip_) return;
  if (s.currentPlayer == player_ && seenPlayer_ != player_) {
    ++rounds_;
    const float armor = armorOnTheMap(s);
    quietRounds_ = armorSeen_ >= 0 && armor >= armorSeen_ ? quietRounds_ + 1 : 0;
    armorSeen_ = armor;
  }
  seenPlayer_ = s.currentPlayer;
  seenShip_ = s.currentShip;
  notes_ = {};
  keysThisTurn_ = 0;
  aimKnown_ = false;
  retrosWanted_ = jettisonWanted_ = false;
}

std::string ComputerPlayer::nextKey(const GameState& s, const KeyWait& wait) {
  observe(s);
  // A StarPort's place has no key that leaves it: it is always typed out.
  if (++keysThisTurn_ > kMaxKeysPerTurn && wait.place != WaitPlace::PortLocation) {
    plan_.clear();
    return escapeKey(wait);
  }
  if (!plan_.empty() &&
      (plan_.front().place != wait.place || planPlayer_ != s.currentPlayer || planShip_ != s.currentShip))
    plan_.clear();
  if (plan_.empty()) plan(s, wait);
  if (plan_.empty()) return escapeKey(wait);
  std::string key = std::move(plan_.front().key);
  plan_.pop_front();
  return key;
}

void ComputerPlayer::plan(const GameState& s, const KeyWait& wait) {
  planPlayer_ = s.currentPlayer;
  planShip_ = s.currentShip;
  if (wait.place == WaitPlace::ActionMenu) return planShipTurn(s);
  if (wait.place == WaitPlace::MapCell) {
    if (aimKnown_) {
      // Once only: a cell the game refuses twice is given up with Q.
      aimKnown_ = false;
      for (const auto& k : cursorKeys(s.mapCursor.dx, s.mapCursor.dy, aimDx_, aimDy_)) push(WaitPlace::MapCell, k);
      push(WaitPlace::MapCell, mapCellKeys::Select);
    } else {
      push(WaitPlace::MapCell, mapCellKeys::Cancel);
    }
    return;
  }
  // Every other wait is one key, or one line, worked out from the state.
  const std::string key = answer(s, wait);
  if (wait.line)
    pushLine(wait.place, key);
  else
    push(wait.place, key);
}

void ComputerPlayer::planCursor(const GameState& s, Cell target) {
  const Ship& ship = s.ship[s.currentPlayer][s.currentShip];
  aimKnown_ = true;
  aimDx_ = target.x - static_cast<int>(ship.x);
  aimDy_ = target.y - static_cast<int>(ship.y);
  // The action key puts the cursor on the ship's own cell.
  for (const auto& k : cursorKeys(0, 0, aimDx_, aimDy_)) push(WaitPlace::MapCell, k);
  push(WaitPlace::MapCell, mapCellKeys::Select);
}

void ComputerPlayer::planShipTurn(const GameState& s) {
  const ShipAction a = decideShipAction(s, level_, notes_, Tempo{rounds_, quietRounds_});
  reason_ = a.reason;
  switch (a.kind) {
    case ActionKind::Skip: push(WaitPlace::ActionMenu, actionKeys::Skip); break;
    case ActionKind::Move:
      push(WaitPlace::ActionMenu, actionKeys::Move);
      planCursor(s, a.moveTo);
      break;
    case ActionKind::Attack:
      push(WaitPlace::ActionMenu, actionKeys::Attack);
      planCursor(s, a.shootAt);
      break;
    case ActionKind::RetroAttack: {
      push(WaitPlace::ActionMenu, actionKeys::FireRetros);
      retrosWanted_ = true;
      push(WaitPlace::FireRetros, yesNoKeys::Yes);
      planCursor(s, a.moveTo);
      // The shot from the new cell; made again from the state if the plan
      // breaks on the way.
      push(WaitPlace::ActionMenu, actionKeys::Attack);
      for (const auto& k : cursorKeys(0, 0, a.shootAt.x - a.moveTo.x, a.shootAt.y - a.moveTo.y))
        push(WaitPlace::MapCell, k);
      push(WaitPlace::MapCell, mapCellKeys::Select);
      break;
    }
    case ActionKind::Visit:
      notes_.visited = true;
      push(WaitPlace::ActionMenu, actionKeys::Visit);
      break;
    case ActionKind::Jettison:
      notes_.jettisoned = true;
      jettisonWanted_ = true;
      push(WaitPlace::ActionMenu, actionKeys::Jettison);
      push(WaitPlace::Jettison, yesNoKeys::Yes);
      break;
  }
}

void ComputerPlayer::pushLine(WaitPlace place, const std::string& text) {
  for (char c : text) push(place, std::string(1, c));
  push(place, lineKeys::Enter);
}

std::string ComputerPlayer::answer(const GameState& s, const KeyWait& wait) {
  const float credits = s.currentPlayer >= 1 && s.currentPlayer <= kPlayers ? s.player[s.currentPlayer].credits : 0;
  switch (wait.place) {
    case WaitPlace::FireRetros: {
      const bool yes = retrosWanted_;
      retrosWanted_ = false;
      return yes ? yesNoKeys::Yes : yesNoKeys::No;
    }
    case WaitPlace::Jettison: {
      const bool yes = jettisonWanted_;
      jettisonWanted_ = false;
      return yes ? yesNoKeys::Yes : yesNoKeys::No;
    }
    case WaitPlace::StarPortMenu: {
      const MenuChoice c = starPortChoice(s, level_);
      reason_ = c.reason;
      return c.key;
    }
    case WaitPlace::PlanetMenu: {
      const MenuChoice c = planetChoice(s, level_);
      reason_ = c.reason;
      return c.key;
    }
    case WaitPlace::SpacePortMenu: {
      const MenuChoice c = spacePortChoice(s, level_);
      reason_ = c.reason;
      return c.key;
    }
    // Each item is pressed only when it is wanted and the game will sell it.
    case WaitPlace::BuyRetros:
    case WaitPlace::RobotControl:
    case WaitPlace::BuyShip:
    case WaitPlace::SellCargo: return yesNoKeys::Yes;
    case WaitPlace::PlantMines: return yesNoKeys::No;
    case WaitPlace::ReplacePort: return credits >= kRebuildPrice ? yesNoKeys::Yes : yesNoKeys::No;
    case WaitPlace::RelocatePort: return wantsNewPortPlace(s) ? yesNoKeys::Yes : yesNoKeys::No;
    case WaitPlace::RepairCount:
      return numberText(static_cast<float>(
          repairCount(s, s.placeKind == PlaceKind::SpacePort ? kSpacePortRepairPrice : kStarPortRepairPrice)));
    case WaitPlace::PortLocation: {
      const Cell at = newPortPlace(s);
      return numberText(static_cast<float>(at.x)) + "," + numberText(static_cast<float>(at.y));
    }
    case WaitPlace::ShipName: {
      return christening(player_, findFreeSlot(s, player_));
    }
    case WaitPlace::ShipyardMenu:
    case WaitPlace::PodKind:
    case WaitPlace::ShipyardMisc: return shipyardKey(s, player_, wait.place, level_);
    case WaitPlace::Line: return "";
    // The person's screens, answered only when nobody else can, the waits
    // any key ends, and the ones planned as a whole: leave them.
    case WaitPlace::OptionsBox:
    case WaitPlace::AutoOptions:
    case WaitPlace::SaveMenu:
    case WaitPlace::SaveSlot:
    case WaitPlace::SaveResult:
    case WaitPlace::LoadSlot:
    case WaitPlace::LoadResult:
    case WaitPlace::None:
    case WaitPlace::AnyKey:
    case WaitPlace::Title:
    case WaitPlace::Overview:
    case WaitPlace::GameOver:
    case WaitPlace::ActionMenu:
    case WaitPlace::MapCell: break;
  }
  return waitEntry(wait.place).leave;
}

std::string ComputerPlayer::escapeKey(const KeyWait& wait) const { return waitEntry(wait.place).leave; }

}  // namespace vastaron::opponent
