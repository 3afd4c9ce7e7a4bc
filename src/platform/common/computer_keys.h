// The computer opponent as a key source of the key journal: at each keyboard
// poll it watches the game and, once the game waits for a key on a screen
// that belongs to a player the computer plays, hands over its next key, at
// most one every `delay` (0: as soon as the game waits, as headless runs do).
// The person's own source (a key script) is asked only for the other waits,
// so the two never type into the same screen, and what the person types at
// the keyboard while the computer answers is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "opponent/opponent.h"
#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "state/game.h"

namespace vastaron {

// The computer presses a key once the game has polled an empty keyboard this
// many times in a row, as a key script does.
constexpr int kComputerKeyPolls = kScriptedKeyPolls;
// The window's pause between two of the computer's keys, so a person can
// follow each move.
constexpr int kDefaultComputerDelayMs = 120;

struct ComputerSettings {
  bool playsOne = false, playsTwo = false;
  opponent::Level level = opponent::Level::Normal;
  int delayMs = 0;
};

class ComputerKeys : public KeySource {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // `person` (not owned, may be null) types for the waits that are not the
  // computer's.
  ComputerKeys(const ComputerSettings& settings, const Screen& screen, KeySource* person = nullptr,
               Clock clock = std::chrono::steady_clock::now);

  // The game being played; a restart makes a new one.
  void attach(const Game* game) { game_ = game; }

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;
  bool answersForPlayer() const override { return answersNow(); }

  // Whether the wait the game is in now is the computer's.
  bool answersNow() const;
  // F2: the player whose turn it is goes to the computer, or back.
  void togglePlayerOnTurn();
  opponent::Opponent& opponent() { return opponent_; }
  const opponent::Opponent& opponent() const { return opponent_; }
  // "player 2: computer", "players 1 and 2: computer", or "" when it plays
  // nobody.
  std::string whoPlays() const;
  // "Vastaron", or "Vastaron - player 2: computer" and the like.
  std::string windowTitle() const;
  // Who is at the keyboard, while the computer plays anyone: "the computer
  // plays" while it answers, "the computer has finished: your turn" from its
  // last key until the person's first, else "your turn"; "" when it plays
  // nobody.
  std::string turnNote() const;

 private:
  void noteWhoAnswers(const JournalPoll& p);

  opponent::Opponent opponent_;
  const Screen& screen_;
  KeySource* person_;
  std::chrono::milliseconds delay_;
  Clock clock_;
  const Game* game_ = nullptr;
  std::chrono::steady_clock::time_point lastKey_{};
  bool pressedAny_ = false;
  // The turn note's memory: whether the computer answered at the last poll,
  // whether it has handed the keyboard back and no key reached the game
  // since, and the empty polls then (fewer later: a key was taken).
  bool answeredLast_ = false;
  bool handedBack_ = false;
  std::uint64_t emptyPollsSeen_ = 0;
};

}  // namespace vastaron
