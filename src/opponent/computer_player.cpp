// One computer player: plans of keys, made again whenever the game waits on
// something the plan did not expect.
#include "opponent/computer_player.h"

#include <cmath>

#include "opponent/visits.h"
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
  static const int kScan[3][3] = {
      {scan::Home, scan::Up, scan::PageUp},
      {scan::Left, 0, scan::Right},
      {scan::End, scan::Down, scan::PageDown},
  };
  return extendedKey(kScan[sy + 1][sx + 1]);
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

void ComputerPlayer::observe(const GameState& s, const KeyWait& wait) {
  seen_.observe(s, wait);
  observe(s);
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

std::string ComputerPlayer::nextKey(const GameState& state, const KeyWait& wait) {
  observe(state, wait);
  // The hard level plays on what the screen showed of the planets only.
  GameState seen;
  if (level_ == Level::Hard) seen = seen_.view(state);
  const GameState& s = level_ == Level::Hard ? seen : state;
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
  switch (wait.place) {
    case WaitPlace::ActionMenu: planShipTurn(s); return;
    case WaitPlace::MapCell:
      if (aimKnown_) {
        // Once only: a cell the game refuses twice is given up with Q.
        aimKnown_ = false;
        for (const auto& k : cursorKeys(s.mapCursor.dx, s.mapCursor.dy, aimDx_, aimDy_)) push(WaitPlace::MapCell, k);
        push(WaitPlace::MapCell, " ");
      } else {
        push(WaitPlace::MapCell, "Q");
      }
      return;
    default: break;
  }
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
  push(WaitPlace::MapCell, " ");
}

void ComputerPlayer::planShipTurn(const GameState& s) {
  const ShipAction a = decideShipAction(s, level_, notes_, Tempo{rounds_, quietRounds_});
  reason_ = a.reason;
  switch (a.kind) {
    case ActionKind::Skip: push(WaitPlace::ActionMenu, "0"); break;
    case ActionKind::Move:
      push(WaitPlace::ActionMenu, "2");
      planCursor(s, a.moveTo);
      break;
    case ActionKind::Attack:
      push(WaitPlace::ActionMenu, "3");
      planCursor(s, a.shootAt);
      break;
    case ActionKind::RetroAttack: {
      push(WaitPlace::ActionMenu, "1");
      retrosWanted_ = true;
      push(WaitPlace::FireRetros, "Y");
      planCursor(s, a.moveTo);
      // The shot from the new cell; made again from the state if the plan
      // breaks on the way.
      push(WaitPlace::ActionMenu, "3");
      for (const auto& k : cursorKeys(0, 0, a.shootAt.x - a.moveTo.x, a.shootAt.y - a.moveTo.y))
        push(WaitPlace::MapCell, k);
      push(WaitPlace::MapCell, " ");
      break;
    }
    case ActionKind::Visit:
      notes_.visited = true;
      push(WaitPlace::ActionMenu, "5");
      break;
    case ActionKind::Jettison:
      notes_.jettisoned = true;
      jettisonWanted_ = true;
      push(WaitPlace::ActionMenu, "4");
      push(WaitPlace::Jettison, "Y");
      break;
  }
}

void ComputerPlayer::pushLine(WaitPlace place, const std::string& text) {
  for (char c : text) push(place, std::string(1, c));
  push(place, "\r");
}

std::string ComputerPlayer::answer(const GameState& s, const KeyWait& wait) {
  const float credits = s.currentPlayer >= 1 && s.currentPlayer <= kPlayers ? s.player[s.currentPlayer].credits : 0;
  switch (wait.place) {
    case WaitPlace::FireRetros: {
      const bool yes = retrosWanted_;
      retrosWanted_ = false;
      return yes ? "Y" : "N";
    }
    case WaitPlace::Jettison: {
      const bool yes = jettisonWanted_;
      jettisonWanted_ = false;
      return yes ? "Y" : "N";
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
    case WaitPlace::SellCargo: return "Y";
    case WaitPlace::PlantMines: return "N";
    case WaitPlace::ReplacePort: return credits >= kRebuildPrice ? "Y" : "N";
    case WaitPlace::RelocatePort: return wantsNewPortPlace(s) ? "Y" : "N";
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
    // The person's screens, answered only when nobody else can: leave them.
    case WaitPlace::OptionsBox: return "1";
    case WaitPlace::SaveMenu: return "3";
    case WaitPlace::SaveSlot: return "1";
    case WaitPlace::LoadSlot: return "Q";
    case WaitPlace::Line: return "";
    default: return " ";
  }
}

std::string ComputerPlayer::escapeKey(const KeyWait& wait) const {
  switch (wait.place) {
    case WaitPlace::ActionMenu: return "0";
    case WaitPlace::MapCell:
    case WaitPlace::StarPortMenu:
    case WaitPlace::PlanetMenu:
    case WaitPlace::SpacePortMenu:
    case WaitPlace::ShipyardMenu:
    case WaitPlace::LoadSlot: return "Q";
    case WaitPlace::PodKind:
    case WaitPlace::OptionsBox: return "1";
    case WaitPlace::ShipyardMisc:
    case WaitPlace::SaveMenu: return "3";
    case WaitPlace::SaveSlot: return "1";
    default: break;
  }
  if (!wait.accepts.empty()) {
    if (wait.accepts.find('N') != std::string::npos) return "N";
    return std::string(1, wait.accepts.back());
  }
  return wait.line ? "\r" : " ";
}

}  // namespace vastaron::opponent
