// The computer opponent as a key source.
#include "platform/common/computer_keys.h"

namespace vastaron {

// Each poll goes either to the opponent or to the person's source, and answersNow() decides which.
// Until attach() supplies a game it is false, so the person's source, if there is one, gets the
// polls. keysAt also updates the memory that turnNote reads.
ComputerKeys::ComputerKeys(const ComputerSettings& settings, const Screen& screen, KeySource* person, Clock clock)
    : opponent_(settings.playsOne, settings.playsTwo, settings.level),
      screen_(screen),
      person_(person),
      delay_(settings.delayMs),
      clock_(std::move(clock)) {}

bool ComputerKeys::answersNow() const { return game_ && opponent_.answers(game_->state, screen_); }

void ComputerKeys::keysAt(const JournalPoll& p, std::vector<std::string>& out) {
  if (game_) opponent_.observe(game_->state);
  // Must come before the returns below, so that polls yielding no key are noted too.
  noteWhoAnswers(p);
  if (!answersNow()) {
    if (person_) person_->keysAt(p, out);
    return;
  }
  // Like a player who types once the screen is there: waitKey's quick polls
  // would throw a key away that came sooner.
  if (p.emptyPolls < static_cast<std::uint64_t>(kComputerKeyPolls)) return;
  if (delay_.count() > 0) {
    const auto now = clock_();
    // pressedAny_ lets the first key through at once, as lastKey_ holds no real time yet.
    if (pressedAny_ && now - lastKey_ < delay_) return;
    lastKey_ = now;
    pressedAny_ = true;
  }
  out.push_back(opponent_.nextKey(game_->state, screen_));
}

void ComputerKeys::noteWhoAnswers(const JournalPoll& p) {
  const bool answers = answersNow();
  if (answers)
    handedBack_ = false;
  else if (answeredLast_)
    handedBack_ = true;
  else if (p.emptyPolls < emptyPollsSeen_)
    handedBack_ = false;
  answeredLast_ = answers;
  emptyPollsSeen_ = p.emptyPolls;
}

std::string ComputerKeys::turnNote() const {
  if (!opponent_.playsAnyone()) return "";
  if (answersNow()) return "the computer plays";
  return handedBack_ ? "the computer has finished: your turn" : "your turn";
}

std::uint64_t ComputerKeys::nextKeyDue(const JournalPoll& p) const {
  if (!answersNow()) return person_ ? person_->nextKeyDue(p) : kNoKeyDue;
  const std::uint64_t wanted = static_cast<std::uint64_t>(kComputerKeyPolls);
  // Earliest poll, leaving the delay out: were 5 wanted, poll 100 with 2 empty polls gives 100 +
  // (5 - 2) = 103.
  return p.emptyPolls + 1 >= wanted ? p.number + 1 : p.number + (wanted - p.emptyPolls);
}

void ComputerKeys::togglePlayerOnTurn() {
  if (game_) opponent_.toggle(game_->state.currentPlayer);
}

std::string ComputerKeys::whoPlays() const {
  const bool one = opponent_.plays(1), two = opponent_.plays(2);
  if (one && two) return "players 1 and 2: computer";
  if (one) return "player 1: computer";
  if (two) return "player 2: computer";
  return "";
}

std::string ComputerKeys::windowTitle() const {
  const std::string who = whoPlays();
  return who.empty() ? "Vastaron" : "Vastaron - " + who;
}

}  // namespace vastaron
