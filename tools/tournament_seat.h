// A player at one seat of the tournament: gives the key for a wait of its own.
#pragma once

#include <memory>
#include <string>

#include "screen/screen.h"
#include "state/game_state.h"

namespace vastaron {

class TournamentSeat {
 public:
  virtual ~TournamentSeat() = default;
  virtual void observe(const GameState&, const KeyWait&) {}
  virtual std::string key(const GameState& s, const Screen& screen) = 0;
  virtual std::string reason() const { return ""; }
};

// The focused plans, by name: rush, swarm, heavy, minelayer, blockade;
// nothing for another word.
std::unique_ptr<TournamentSeat> focusedPlanSeat(const std::string& name, int player);
bool isFocusedPlan(const std::string& name);

}  // namespace vastaron
