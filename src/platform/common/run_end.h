// How a run ended, and what that means for the program: the one table of end
// reasons, each with the line a headless run prints last ("ended: quit"),
// what the other machine of a network game is told, and the exit status.
#pragma once

#include <optional>
#include <string>

#include "screen/program_end.h"

namespace vastaron {

// The program's exit statuses: it ended as it should, something failed, a bad
// option or input file.
constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;

enum class RunEnd {
  Script,          // the key script (or a replay's keys) is used up and the game waits again
  Quit,            // quit from the F1 box
  GameOver,        // the game's own end
  WindowClosed,    // the window (or the page) was closed
  RoundLimit,      // --rounds: the rounds a run may play are over
  PeerLeft,        // the other machine of a network game has gone
  ReplayDiverged,  // a replay did not reach the end its record names
  BadInput,        // a bad input file, output directory or record file: nothing was played
  Failed,          // anything else that went wrong
};

struct RunEndInfo {
  RunEnd end;
  const char* word;  // "quit": the printed line is "ended: quit"
  int exitStatus;
};

const RunEndInfo& runEndInfo(RunEnd end);
// "ended: quit".
std::string endedLine(RunEnd end);
inline int exitStatusOf(RunEnd end) { return runEndInfo(end).exitStatus; }
// The run's end for a game that ended itself or was ended by its host.
RunEnd runEndOf(ProgramEnd::Reason reason);
// The end a word names ("round limit"), as a record's last line gives it;
// none for a word of no end.
std::optional<RunEnd> runEndNamed(const std::string& word);
// The game's end that ends a run the same way, for a host that ends it: none
// for the ends that are not the game's (a failure, a bad input).
std::optional<ProgramEnd::Reason> programEndFor(RunEnd end);

}  // namespace vastaron
