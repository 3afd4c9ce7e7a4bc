// Which waits the computer answers, and for whom.
#include "opponent/opponent.h"

#include "play/wait_table.h"
#include "screen/screen.h"

namespace vastaron::opponent {

// Decides whether the computer answers the open wait and which seat supplies the key. answers()
// finds the wait's owner through waitOwner and checks that player's flag; nextKey() checks no flag
// itself and goes straight to the current player's seat.
int waitOwner(const GameState& s, const KeyWait& wait, bool functionKeyRunning) {
  switch (seatNow(wait, functionKeyRunning)) {
    case Seat::WhoActed: return kPerson;
    case Seat::BetweenTurns: return kNoTurn;
    case Seat::OnTurn: break;
  }
  return s.currentPlayer >= 1 && s.currentPlayer <= kPlayers ? s.currentPlayer : kPerson;
}

Opponent::Opponent(bool playsOne, bool playsTwo, Level level) : level_(level) {
  plays_[1] = playsOne;
  plays_[2] = playsTwo;
  // Both seats exist whatever the flags say, and observe() feeds both, so toggle() only has to
  // flip a flag. Index 0 stays null.
  for (int p = 1; p <= kPlayers; ++p) seats_[p] = std::make_unique<ComputerPlayer>(p, level);
}

bool Opponent::plays(int player) const { return player >= 1 && player <= kPlayers && plays_[player]; }

void Opponent::toggle(int player) {
  if (player >= 1 && player <= kPlayers) plays_[player] = !plays_[player];
}

void Opponent::observe(const GameState& s) {
  for (int p = 1; p <= kPlayers; ++p) seats_[p]->observe(s);
}

bool Opponent::answers(const GameState& s, const Screen& screen) const {
  const int owner = waitOwner(s, screen.keyWait(), screen.functionKeyRunning());
  // kNoTurn is 0, which plays() rejects, so it needs its own case; kPerson (-1) falls through and
  // gives false.
  if (owner == kNoTurn) return plays(1) && plays(2);
  return plays(owner);
}

ComputerPlayer& Opponent::seatFor(const GameState& s) {
  const int p = s.currentPlayer >= 1 && s.currentPlayer <= kPlayers ? s.currentPlayer : 1;
  return *seats_[p];
}

std::string Opponent::nextKey(const GameState& s, const Screen& screen) {
  return seatFor(s).nextKey(s, screen.keyWait());
}

const ComputerPlayer* Opponent::playerFor(int player) const {
  return player >= 1 && player <= kPlayers ? seats_[player].get() : nullptr;
}

}  // namespace vastaron::opponent
