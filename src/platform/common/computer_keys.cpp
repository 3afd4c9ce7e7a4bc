// The computer opponent as a source of keys.
#include "platform/common/computer_keys.h"


namespace vastaron {

ComputerKeys::ComputerKeys(const ComputerSettings& settings, Clock clock)
    : opponent_(settings.playsOne, settings.playsTwo, settings.level),
      delay_(settings.delayMs),
      clock_(std::move(clock)) {}

bool ComputerKeys::answersNow(const Screen& screen) const {
  return game_ && opponent_.answers(game_->state, screen);
}

void ComputerKeys::keysAt(const Screen& screen, int emptyPolls, std::vector<std::string>& out) {
  if (!game_) return;
  opponent_.observe(game_->state);
  // Like a player who types once the screen is there: waitKey's quick polls
  // would throw a key away that came sooner.
  if (emptyPolls < kComputerKeyPolls || !opponent_.answers(game_->state, screen)) return;
  if (delay_.count() > 0) {
    const auto now = clock_();
    if (pressedAny_ && now - lastKey_ < delay_) return;
    lastKey_ = now;
    pressedAny_ = true;
  }
  out.push_back(opponent_.nextKey(game_->state, screen));
}

void ComputerKeys::togglePlayerOnTurn() {
  if (!game_) return;
  opponent_.toggle(game_->state.currentPlayer);
}

std::string ComputerKeys::windowTitle() const {
  std::string title = "Vastaron";
  const bool one = opponent_.plays(1), two = opponent_.plays(2);
  if (one && two) title += " - players 1 and 2: computer";
  else if (one) title += " - player 1: computer";
  else if (two) title += " - player 2: computer";
  return title;
}

}  // namespace vastaron
