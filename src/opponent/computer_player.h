// One computer player: it watches the game at every keyboard poll and, when
// asked, gives the next key for the wait the game is in. A decision becomes a
// short plan of keys, each tied to the wait it is meant for; when the game
// waits on something the plan did not expect, the plan is dropped and made
// again from the state.
#pragma once

#include <deque>
#include <string>

#include "opponent/level.h"
#include "opponent/seen_planets.h"
#include "opponent/ship_turn.h"
#include "screen/key_wait.h"
#include "state/game_state.h"

namespace vastaron::opponent {

struct PlannedKey {
  WaitPlace place;
  std::string key;
};

class ComputerPlayer {
 public:
  ComputerPlayer(int player, Level level) : player_(player), level_(level) {}

  // Called at every poll: notices a new ship's turn and a new round, and
  // what the screen shows of the planets.
  void observe(const GameState& s);
  void observe(const GameState& s, const KeyWait& wait);
  // The key to press for `wait`. Never empty.
  std::string nextKey(const GameState& s, const KeyWait& wait);

  int player() const { return player_; }
  Level level() const { return level_; }
  int rounds() const { return rounds_; }
  int quietRounds() const { return quietRounds_; }
  // The reason of the last decision, for logs and tests.
  const std::string& lastReason() const { return reason_; }

 private:
  void plan(const GameState& s, const KeyWait& wait);
  void planShipTurn(const GameState& s);
  void planCursor(const GameState& s, Cell target);
  void push(WaitPlace place, const std::string& key) { plan_.push_back({place, key}); }
  void pushLine(WaitPlace place, const std::string& text);
  std::string answer(const GameState& s, const KeyWait& wait);
  std::string escapeKey(const KeyWait& wait) const;

  int player_;
  Level level_;
  std::deque<PlannedKey> plan_;
  int planPlayer_ = -1, planShip_ = -1;
  // The turn being watched.
  int seenPlayer_ = -1, seenShip_ = -1;
  int rounds_ = 0;
  int quietRounds_ = 0;
  float armorSeen_ = -1;  // the armor of everything on the map at our last turn
  TurnNotes notes_;
  int keysThisTurn_ = 0;
  // The cell the current move or shot aims at, as an offset from the ship.
  bool aimKnown_ = false;
  int aimDx_ = 0, aimDy_ = 0;
  bool retrosWanted_ = false, jettisonWanted_ = false;
  std::string reason_;
  SeenPlanets seen_;
};

// Keys that step the map cursor from one offset to another: diagonals first.
std::vector<std::string> cursorKeys(int fromDx, int fromDy, int toDx, int toDy);

}  // namespace vastaron::opponent
