// The computer's side of a run: which players it plays, and whose a wait is.
// It answers a wait of a player it plays, the title, the overview and the end
// screens only when it plays both, and never what a person opened with a
// function key, the save menu a person asked for, nor what follows from them.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "opponent/computer_player.h"
#include "opponent/level.h"
#include "screen/key_wait.h"
#include "state/game_state.h"

namespace vastaron {
class Screen;
}

namespace vastaron::opponent {

// Who a wait belongs to, from the wait table's seat: the player whose turn it
// is (1 or 2), kNoTurn for the screens between turns (title, overview, end),
// kPerson for what a person opened or did (a function key's screens, the save
// menu and its results, a wait nobody named).
constexpr int kNoTurn = 0;
constexpr int kPerson = -1;
int waitOwner(const GameState& s, const KeyWait& wait, bool functionKeyRunning);

class Opponent {
 public:
  Opponent(bool playsOne, bool playsTwo, Level level);

  bool plays(int player) const;
  bool playsAnyone() const { return plays(1) || plays(2); }
  // F2: the player is handed to the computer, or taken back.
  void toggle(int player);
  Level level() const { return level_; }

  // Watches the game at a poll.
  void observe(const GameState& s);
  // Whether the computer answers the wait the game is in now.
  bool answers(const GameState& s, const Screen& screen) const;
  // The next key for that wait (call only when answers() says so).
  std::string nextKey(const GameState& s, const Screen& screen);
  const ComputerPlayer* playerFor(int player) const;

 private:
  // The player whose turn it is; player 1 for the screens between turns.
  ComputerPlayer& seatFor(const GameState& s);

  Level level_;
  std::array<bool, kPlayers + 1> plays_{};
  std::array<std::unique_ptr<ComputerPlayer>, kPlayers + 1> seats_;
};

}  // namespace vastaron::opponent
