// A run put together from its plan: the key journal with the plan's sources
// in their order, the record writer listening, the computer and the round
// count following the game, and at the end the run's outputs and the way it
// ended. A host makes one on its screen, polls journal() at every keyboard
// poll with its device's keys, and calls play() and then finish().
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/computer_keys.h"
#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "platform/common/program_loop.h"
#include "platform/common/record_file.h"
#include "platform/common/replay_end.h"
#include "platform/common/run_end.h"
#include "platform/common/run_outputs.h"
#include "platform/common/run_plan.h"
#include "screen/screen.h"

namespace vastaron {

// Counts the rounds the game begins and ends the run once more than `limit`
// would be played: the first key wait of the round after the last ends it.
class RoundLimit : public KeySource {
 public:
  // `applies` (may be empty: always) says whether the limit holds now.
  RoundLimit(int limit, std::function<bool()> applies) : limit_(limit), applies_(std::move(applies)) {}
  void attach(const Game* game);
  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll&) const override { return kNoKeyDue; }
  int roundsBegun() const { return rounds_; }

 private:
  int limit_;
  std::function<bool()> applies_;
  const Game* game_ = nullptr;
  int lastPlayer_ = 0;
  int rounds_ = 0;
};

// Takes each line the player is told ("vastaron: ..."), without its line
// end: a host writes it to standard error, the page to the browser's console.
using RunTeller = std::function<void(const std::string& line)>;
// A teller writing to `err`.
RunTeller tellerOn(std::ostream& err);

class Run {
 public:
  // `screen` (not owned) is the one the host shows; it outlives the run.
  // `files` writes the outputs and snapshots the plan asks for.
  Run(const RunPlan& plan, Screen& screen, RunTeller tell, RunFileWriters files);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Reads the key script and the replay, makes the output directory and
  // starts the record file. False, with what is wrong told, when one of them
  // cannot be: the run then ends as RunEnd::BadInput, unplayed.
  bool open();

  // The first game's seed: the network game's, the replay's or the plan's.
  std::uint64_t seed() const;
  KeyJournal& journal() { return journal_; }
  Screen* screen() const { return &screen_; }
  // Always there, to say whom it plays and for the host's F2.
  ComputerKeys& computer() { return *computer_; }
  // True when F2 may hand a player to the computer in this run.
  bool computerOnCall() const { return computerInJournal_; }
  NetworkPlay* network() const { return plan_.network; }
  bool replaying() const { return replay_.has_value(); }
  // Called once, when the replay's last key has reached the game.
  void whenReplayFinished(std::function<void()> call);

  // Plays games until one ends (a restart plays the next), `program` wrapped
  // so that the computer, the round count and the network follow each game.
  // A network game joins the journal here: the host sets its status and its
  // way of waiting (NetworkPlay::setIdle) before.
  // A failure is told.
  RunEnd play(const ProgramFunction& program);
  // After play(): the other machine told, the replay checked against its
  // record, the record file closed, and the outputs written from the final
  // page and `tones`; the record ends with a line naming the last poll, a
  // hash of the final state and the end, for any end that is not a failure.
  // Returns the run's end, which a failure here changes.
  RunEnd finish(RunEnd end, const std::vector<Tone>& tones);

  const GameState& finalState() const { return outcome_.finalState; }

 private:
  KeyScriptReader openScript() const;
  bool loadScript();
  bool loadReplay();
  bool startRecord();
  void assembleSources();
  ProgramFunction followed(const ProgramFunction& program);
  RunEnd checkReplay(RunEnd end);
  void writeSnapshot();

  RunPlan plan_;
  Screen& screen_;
  RunTeller tell_;
  RunFileWriters files_;
  KeyJournal journal_;
  std::optional<KeyScriptSource> script_;
  std::optional<ReplaySource> replay_;
  std::optional<ReplayEnd> replayEnd_;
  std::uint64_t replaySeed_ = 1;
  std::unique_ptr<ComputerKeys> computer_;
  bool computerInJournal_ = false;
  std::optional<RoundLimit> rounds_;
  std::unique_ptr<KeyRecorder> recorder_;
  ProgramOutcome outcome_;
  int snapshots_ = 0;
};

// The lines and status a host reports a run's end with: on `out` the
// "ended: ..." line (headless), and the exit status.
int reportRunEnd(RunEnd end, std::ostream* out);

}  // namespace vastaron
