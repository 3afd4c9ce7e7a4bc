// The headless run.
#include "platform/headless/headless_run.h"

#include <memory>
#include <ostream>

#include "platform/common/run.h"
#include "platform/headless/headless_host.h"

namespace vastaron {

// Plays the program inside runGuarded on a screen and host made for this one run; a run that
// cannot open ends as BadInput before the host exists.
int runHeadless(RunPlan plan, const ProgramFunction& program, std::ostream& out, std::ostream& err) {
  if (!plan.keys && !plan.keysFile) plan.keys = "";
  if (!plan.outDirectory) plan.outDirectory = ".";
  return runGuarded(err, [&] {
    auto screen = std::make_unique<Screen>();
    Run run(plan, *screen, tellerOn(err), runFileWriters());
    if (!run.open()) return reportRunEnd(RunEnd::BadInput, nullptr);
    HeadlessHost host(run.journal());
    screen->setHost(&host);
    screen->setDirectory(plan.gameDirectory);
    const RunEnd end = run.finish(run.play(program), host.tones());
    // The host is destroyed before the screen, so the screen lets go of it first.
    screen->setHost(nullptr);
    return reportRunEnd(end, &out);
  });
}

}  // namespace vastaron
