// The status line a host shows beside the game (the window's title, the
// page's title): whose turn it is, the ship, the player's credits, and what
// the game waits for when the screen does not say so. The game knows nothing
// of it: the line is read from the state and from what the game waits on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/common/computer_keys.h"
#include "platform/common/program_loop.h"
#include "play/wait_table.h"
#include "screen/screen.h"
#include "state/game.h"

namespace vastaron {

enum class StatusWait {
  Busy,        // not waiting, or waiting on a menu or prompt of its own
  AnyKey,      // any key goes on
  OptionsBox,  // F1's options box takes its keys
};

struct StatusInputs {
  const GameState* state = nullptr;  // none before a game runs
  StatusWait wait = StatusWait::Busy;
  std::string keys;             // the keys the options box takes
  bool pageAsksForKey = false;  // the screen itself says to press a key
  std::string computer;         // "player 2: computer" and the like, "" for none
  std::string turn;             // who is at the keyboard: "the computer plays", "your turn"; "" for nothing to say
};

// "Vastaron - Player 1 - ship 3 - 36500 credits - press a key", with who the
// computer plays after the name and who is at the keyboard at the end:
// "Vastaron - player 2: computer - Player 1 ... - your turn"
std::string statusLine(const StatusInputs& in);
// The page's bar: whose turn it is and who is at the keyboard, "Player 2:
// the computer plays", "Player 1: your turn", "Player 1" with no computer;
// only who is at the keyboard for a wait of no player's turn (the save
// menu, the title); "" before a game.
std::string turnLine(const StatusInputs& in, Seat seat);

// Follows one screen for a host, which calls `shown` whenever it shows a
// changed page and `line` at each frame; the page is read as text only when
// the game waits on a page not read yet.
class StatusWatch {
 public:
  // The game that runs now (a host's program sets it), or null.
  void follow(const Game* game) { game_ = game; }
  const Game* game() const { return game_; }
  // Who the computer plays, asked at every line.
  void computerSays(std::function<std::string()> who) { computer_ = std::move(who); }
  // Who is at the keyboard, asked at every line.
  void turnSays(std::function<std::string()> turn) { turn_ = std::move(turn); }
  void shown() { textStale_ = true; }
  // A note the line ends with, such as the state of a network game; "" for none.
  void setNote(std::string note) { note_ = std::move(note); }
  std::string line(const Screen& screen, bool waiting);
  // The page's bar (see turnLine).
  std::string turn(const Screen& screen) const;

 private:
  const Game* game_ = nullptr;
  std::function<std::string()> computer_;
  std::function<std::string()> turn_;
  std::string note_;
  bool textStale_ = true;
  std::string pageText_;
};

// The watch asks the computer who it plays and who is at the keyboard.
void followComputer(StatusWatch& watch, const ComputerKeys& computer);

// Runs `program` with `watch` following its game.
ProgramFunction followedBy(StatusWatch& watch, ProgramFunction program);

}  // namespace vastaron
