// A ship's turn: the candidate actions, each scored from the state, and the
// best of them.
#pragma once

#include <string>
#include <vector>

#include "opponent/board.h"
#include "opponent/level.h"
#include "state/game_state.h"

namespace vastaron::opponent {

enum class ActionKind {
  Skip,         // "0"
  Move,         // "2" and a cell
  Attack,       // "3" and a cell
  RetroAttack,  // "1", a move, then "3" and a cell
  Visit,        // "5": dock or land where the ship stands
  Jettison,     // "4": cargo that no port will buy
};

struct ShipAction {
  ActionKind kind = ActionKind::Skip;
  Cell moveTo;   // Move, RetroAttack
  Cell shootAt;  // Attack, RetroAttack
  float score = 0;
  std::string reason;
};

// What the current turn has seen already.
struct TurnNotes {
  bool visited = false;  // docked or landed this turn: not again
  bool jettisoned = false;
};

// How far the game has gone: the rounds the player has played, and how many
// of them in a row went by without a point of armor lost on either side.
struct Tempo {
  int rounds = 0;
  int quietRounds = 0;
};

// Every candidate for the current ship (currentPlayer, currentShip), best
// first.
std::vector<ShipAction> shipCandidates(const GameState& s, Level level, const TurnNotes& notes, const Tempo& tempo);
ShipAction decideShipAction(const GameState& s, Level level, const TurnNotes& notes, const Tempo& tempo);

}  // namespace vastaron::opponent
