// The one table of the ways a run ends.
#include "platform/common/run_end.h"

#include <array>

namespace vastaron {
namespace {

// The last row must stay Failed, because runEndInfo falls back on it. The words also stand in
// record files: change one and the ends of existing records no longer match their row.
constexpr std::array<RunEndInfo, 9> kRunEnds = {{
    {RunEnd::Script, "script", kExitOk},
    {RunEnd::Quit, "quit", kExitOk},
    {RunEnd::GameOver, "game over", kExitOk},
    {RunEnd::WindowClosed, "window closed", kExitOk},
    {RunEnd::RoundLimit, "round limit", kExitOk},
    {RunEnd::PeerLeft, "peer left", kExitOk},
    {RunEnd::ReplayDiverged, "replay diverged", kExitFailure},
    {RunEnd::BadInput, "bad input", kExitUsage},
    {RunEnd::Failed, "failed", kExitFailure},
}};

// The game's ends and the run's, both ways.
constexpr std::array<std::pair<ProgramEnd::Reason, RunEnd>, 5> kProgramEnds = {{
    {ProgramEnd::Reason::ScriptEnded, RunEnd::Script},
    {ProgramEnd::Reason::Quit, RunEnd::Quit},
    {ProgramEnd::Reason::GameOver, RunEnd::GameOver},
    {ProgramEnd::Reason::WindowClosed, RunEnd::WindowClosed},
    {ProgramEnd::Reason::RoundLimit, RunEnd::RoundLimit},
}};

}  // namespace

const RunEndInfo& runEndInfo(RunEnd end) {
  for (const RunEndInfo& info : kRunEnds)
    if (info.end == end) return info;
  // An end without a row is reported as a failure, with a failing exit status.
  return kRunEnds.back();
}

std::string endedLine(RunEnd end) { return std::string("ended: ") + runEndInfo(end).word; }

// A reason without a row in kProgramEnds becomes Failed, so it can't pass for a good end.
RunEnd runEndOf(ProgramEnd::Reason reason) {
  for (const auto& [program, run] : kProgramEnds)
    if (program == reason) return run;
  return RunEnd::Failed;
}

// The match is exact: "round limit" gives RoundLimit, "Round limit" gives none.
std::optional<RunEnd> runEndNamed(const std::string& word) {
  for (const RunEndInfo& info : kRunEnds)
    if (word == info.word) return info.end;
  return std::nullopt;
}

// Searches the pairs of runEndOf from the other side. PeerLeft, ReplayDiverged, BadInput and
// Failed have no pair and give none.
std::optional<ProgramEnd::Reason> programEndFor(RunEnd end) {
  for (const auto& [program, run] : kProgramEnds)
    if (run == end) return program;
  return std::nullopt;
}

}  // namespace vastaron
