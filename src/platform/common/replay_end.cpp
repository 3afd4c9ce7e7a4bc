// A replay held to its recorded end.
#include "platform/common/replay_end.h"

#include <utility>

#include "platform/common/record_file.h"
#include "screen/program_end.h"

namespace vastaron {

// Quit and GameOver are the ends the game reaches by itself, acting on its last key after the poll
// that delivered it. Every other end is made by the host at a poll.
bool ReplayEnd::endedByTheGame() const {
  const RunEnd end = recordedEnd();
  return end == RunEnd::Quit || end == RunEnd::GameOver;
}

// A missing end line and a word that is in no row of the table both read as Script, which counts
// as an end the host made.
RunEnd ReplayEnd::recordedEnd() const {
  const auto& end = replay_.recordEnd();
  return end ? runEndNamed(end->reason).value_or(RunEnd::Script) : RunEnd::Script;
}

// Reads the recorded end without a test, so callers must first make sure that there is one.
std::string ReplayEnd::compareState(const GameState& state) const {
  const RecordEnd& end = *replay_.recordEnd();
  if (stateHash(state) == end.stateHash) return "";
  return "the replay reached poll " + std::to_string(end.poll) +
         ", where its record ends, in another state than the recorded run; it went another way";
}

void ReplayEnd::keysAt(const JournalPoll& p, std::vector<std::string>&) {
  if (settled_ || !replay_.finished()) return;
  const auto& end = replay_.recordEnd();
  if (!end) {
    settled_ = true;  // an older record, or one cut short: nothing to hold it to
    return;
  }
  // With an end at poll 5003, a "script" end is settled at 5003 itself, while a "quit" end lets
  // 5003 pass and is settled here only if a poll 5004 comes.
  if (p.number < end->poll || (p.number == end->poll && endedByTheGame())) return;
  settled_ = true;
  if (p.number == end->poll)
    wentAnotherWay_ = game_ ? compareState(game_->state) : "";
  else
    wentAnotherWay_ = "the replay went on past poll " + std::to_string(end->poll) + ", where its record ends (" +
                      endedLine(recordedEnd()) + "); it went another way";
  // The verdict is stored before the throw, so check() can still return it once the run has
  // unwound.
  if (endsRun_) {
    stopped_ = true;
    throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  }
}

std::uint64_t ReplayEnd::nextKeyDue(const JournalPoll& p) const {
  const auto& end = replay_.recordEnd();
  if (settled_ || !replay_.finished() || !end) return kNoKeyDue;
  // An end the game made at 5003 is due at 5004, the first poll that shows the game played on.
  const std::uint64_t due = endedByTheGame() ? end->poll + 1 : end->poll;
  return due > p.number ? due : p.number + 1;
}

std::string ReplayEnd::check(RunEnd end, std::uint64_t poll, const GameState& state) {
  const auto& recorded = replay_.recordEnd();
  // Handing the verdict over empties it, so a second call returns "".
  if (settled_ || !replay_.finished() || !recorded) return std::exchange(wentAnotherWay_, "");
  settled_ = true;
  if (poll != recorded->poll || endedLine(end) != endedLine(recordedEnd()))
    return "the replay ended at poll " + std::to_string(poll) + " (" + endedLine(end) +
           "), where its record ends at poll " + std::to_string(recorded->poll) + " (" + endedLine(recordedEnd()) +
           "); it went another way";
  return compareState(state);
}

}  // namespace vastaron
