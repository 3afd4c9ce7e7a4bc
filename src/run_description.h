// The run the command line describes, for the host it picks: where the game
// keeps its files, what feeds the keys, who listens and how the run ends.
#pragma once

#include <optional>
#include <string>

#include "options.h"
#include "platform/common/run_plan.h"

namespace vastaron {

struct RunPlaces {
  std::string gameDirectory = ".";  // the save slots
  std::string dataDirectory;        // the installed picture file
  // The window's pause between two of the computer's keys, as the settings
  // file keeps it; the command line's wins.
  std::optional<int> savedComputerDelayMs;
};

// A headless run (--headless) seeds 1 unless told, leaves its outputs in the
// current directory and never waits for the computer; the window seeds from
// the time of day, leaves outputs only when given --out, and keeps the
// computer on call for F2. Network play is started afterwards and set in the
// plan by the caller.
RunPlan describeRun(const Options& options, const RunPlaces& places);

}  // namespace vastaron
