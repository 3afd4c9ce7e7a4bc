// A replay held to the end its record names (the record's last line: the
// poll the recorded run ended at, a hash of its final state, how it ended).
// An end the host made (a script used up, a window closed, a round limit) is
// reached at that poll; an end the game made (a quit, the game's end) the
// game reaches by itself. Either way the state must hash the same, or the
// replay went another way than the recorded run and is said to. A headless
// replay ends at the recorded end; in the window and the page the player
// plays on from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "platform/common/run_end.h"
#include "state/game.h"

namespace vastaron {

class ReplayEnd : public KeySource {
 public:
  // `replay` (not owned) is the source whose record names the end.
  ReplayEnd(ReplaySource& replay, bool endsRun) : replay_(replay), endsRun_(endsRun) {}
  void attach(const Game* game) { game_ = game; }

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;

  // After the run, which ended `end` at poll `poll` in `state`: compares an
  // end the game made with the recorded one. Returns what went another way,
  // "" when nothing did (or the record names no end).
  std::string check(RunEnd end, std::uint64_t poll, const GameState& state);
  // True when the run stopped at the recorded end (headless), so that it
  // ended as the record says.
  bool stoppedThere() const { return stopped_; }
  RunEnd recordedEnd() const;

 private:
  bool endedByTheGame() const;
  std::string compareState(const GameState& state) const;

  ReplaySource& replay_;
  bool endsRun_;
  const Game* game_ = nullptr;
  bool settled_ = false;  // the end was reached or passed, and looked at
  bool stopped_ = false;
  std::string wentAnotherWay_;
};

}  // namespace vastaron
