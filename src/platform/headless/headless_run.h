// The headless run: the game on a scripted keyboard (or a recording), no
// window and no audio, ending with screen.txt, screen.png, sound.txt and
// state.sav in the output directory and an "ended: ..." line.
#pragma once

#include <iosfwd>

#include "platform/common/program_loop.h"
#include "platform/common/run_plan.h"

namespace vastaron {

// Runs the plan headless: a plan without a key script types nothing, and
// the output directory is the current one unless the plan names another.
// Prints the run's "ended: ..." line on `out` and returns its exit status
// (platform/common/run_end.h): 0 when it ended by its script, a quit, the
// game's end, its round limit or (over the network) the other side's
// leaving; 2 for a bad key script, output directory or record file; 1 for
// anything else, a replay that went another way than its record included.
int runHeadless(RunPlan plan, const ProgramFunction& program, std::ostream& out, std::ostream& err);

}  // namespace vastaron
