// The computer opponent as a source of keys for a host: at each keyboard
// poll it watches the game and, once the game waits for a key on a screen
// that belongs to a player the computer plays, hands over its next key, at
// most one every `delay` (0: as soon as the game waits, as headless runs do).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "opponent/opponent.h"

namespace vastaron {

// The computer presses a key once the game has polled an empty keyboard this
// many times in a row, as a key script does.
constexpr int kComputerKeyPolls = 20;

struct ComputerSettings {
  bool playsOne = false, playsTwo = false;
  opponent::Level level = opponent::Level::Normal;
  int delayMs = 0;
};

class ComputerKeys {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit ComputerKeys(const ComputerSettings& settings, Clock clock = std::chrono::steady_clock::now);

  // The game being played; a restart makes a new one.
  void attach(const Game* game) { game_ = game; }
  // At a keyboard poll: the computer's key, if it has one now.
  void keysAt(const Screen& screen, int emptyPolls, std::vector<std::string>& out);
  // Whether the wait the game is in now is the computer's.
  bool answersNow(const Screen& screen) const;

  // F2: the player whose turn it is goes to the computer, or back.
  void togglePlayerOnTurn();
  opponent::Opponent& opponent() { return opponent_; }
  const opponent::Opponent& opponent() const { return opponent_; }
  // "Vastaron", or "Vastaron - player 2: computer" and the like.
  std::string windowTitle() const;

 private:
  opponent::Opponent opponent_;
  std::chrono::milliseconds delay_;
  Clock clock_;
  const Game* game_ = nullptr;
  std::chrono::steady_clock::time_point lastKey_{};
  bool pressedAny_ = false;
};

}  // namespace vastaron
