// The status line.
#include "platform/common/status_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "play/wait_table.h"
#include "screen/text_reader.h"

namespace vastaron {
namespace {

// The text is taken by value, so the caller's string keeps its case.
std::string lower(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for a negative value other
  // than EOF, which a plain char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string spaced(const std::string& keys) {
  std::string out;
  for (char c : keys) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

// Rounds to the nearest whole number, halves away from zero, so 2.5 gives "3". Infinity and NaN
// give "?" because llround has no defined result for them.
std::string whole(float value) {
  if (!std::isfinite(value)) return "?";
  return std::to_string(static_cast<long long>(std::llround(value)));
}

}  // namespace

std::string statusLine(const StatusInputs& in) {
  std::string line = "Vastaron";
  if (!in.computer.empty()) line += " - " + in.computer;
  const GameState* s = in.state;
  // The range is tested before the player number is used as an index; a number outside 1 to
  // kPlayers leaves out the player, the ship and the credits together.
  if (s && s->currentPlayer >= 1 && s->currentPlayer <= kPlayers) {
    line += " - Player " + std::to_string(s->currentPlayer);
    // The slot only while its ship takes its turn; the shipyard and the end
    // of a round belong to no ship.
    if (s->shipTurnActive && s->currentShip >= 1 && s->currentShip <= kMaxShips)
      line += " - ship " + std::to_string(s->currentShip);
    line += " - " + whole(s->player[s->currentPlayer].credits) + " credits";
  }
  if (in.wait == StatusWait::OptionsBox)
    line += " - options box waiting: " + spaced(in.keys);
  else if (in.wait == StatusWait::AnyKey && !in.pageAsksForKey)
    line += " - press a key";
  if (!in.turn.empty()) line += " - " + in.turn;
  return line;
}

std::string turnLine(const StatusInputs& in, Seat seat) {
  const GameState* s = in.state;
  if (!s) return "";
  // A player's name is put in front only for a turn with a valid player number; any other seat
  // gets the bare turn text, which may be empty.
  if (seat != Seat::OnTurn || s->currentPlayer < 1 || s->currentPlayer > kPlayers) return in.turn;
  const std::string player = "Player " + std::to_string(s->currentPlayer);
  return in.turn.empty() ? player : player + ": " + in.turn;
}

std::string StatusWatch::line(const Screen& screen, bool waiting) {
  StatusInputs in;
  in.state = game_ ? &game_->state : nullptr;
  if (computer_) in.computer = computer_();
  if (turn_) in.turn = turn_();
  if (waiting) {
    // The flag is cleared only during a wait, so pages shown while the game is busy are never read
    // as text, and the last of them is read once when the wait begins.
    if (textStale_) {
      textStale_ = false;
      pageText_ = lower(pageText(screen.visiblePage()));
    }
    // The page text was lowered when read, so "KEY" and "Key" are found too.
    in.pageAsksForKey = pageText_.find("key") != std::string::npos;
    const KeyWait& wait = screen.keyWait();
    // F1's box is drawn over the play screen: the title names its keys.
    if (wait.place == WaitPlace::OptionsBox) {
      in.wait = StatusWait::OptionsBox;
      in.keys = listedKeys(wait.place);
    } else if (waitEntry(wait.place).takes == Takes::AnyKey) {
      // Waits of other kinds stay Busy, and the line then says nothing of a key.
      in.wait = StatusWait::AnyKey;
    }
  }
  return note_.empty() ? statusLine(in) : statusLine(in) + " - " + note_;
}

std::string StatusWatch::turn(const Screen& screen) const {
  StatusInputs in;
  in.state = game_ ? &game_->state : nullptr;
  if (turn_) in.turn = turn_();
  // Only the state and the turn text are filled in, as turnLine reads nothing else.
  return turnLine(in, seatNow(screen.keyWait(), screen.functionKeyRunning()));
}

// Both callbacks keep a reference to the computer, so it must live as long as the watch may call
// them.
void followComputer(StatusWatch& watch, const ComputerKeys& computer) {
  watch.computerSays([&computer] { return computer.whoPlays(); });
  watch.turnSays([&computer] { return computer.turnNote(); });
}

ProgramFunction followedBy(StatusWatch& watch, ProgramFunction program) {
  return [&watch, program = std::move(program)](Game& g) {
    // The destructor runs however the program ends, by return or by exception, so the watch is not
    // left pointing at a game that may be gone.
    struct Unfollow {
      StatusWatch& w;
      ~Unfollow() { w.follow(nullptr); }
    } unfollow{watch};
    watch.follow(&g);
    program(g);
  };
}

}  // namespace vastaron
