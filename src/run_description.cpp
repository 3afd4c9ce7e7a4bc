// The run the command line describes.
#include "run_description.h"

#include "platform/common/program_loop.h"

namespace vastaron {
namespace {

// The rounds a run may play: the command line's, or for a game the computer
// plays alone an end it would not otherwise reach.
void describeEnd(const Options& o, RunPlan& plan) {
  if (o.rounds) {
    plan.roundLimit = *o.rounds;
  } else if (o.computerOne && o.computerTwo) {
    plan.roundLimit = kComputerOnlyRounds;
    plan.roundLimitOnlyForComputers = true;
  }
  plan.replayEndsRun = o.headless;
}

void describeComputer(const Options& o, const RunPlaces& places, RunPlan& plan) {
  plan.computer.playsOne = o.computerOne;
  plan.computer.playsTwo = o.computerTwo;
  plan.computer.level = opponent::levelNamed(o.computerLevel).value_or(opponent::Level::Normal);
  // A headless run never waits.
  plan.computer.delayMs =
      o.headless ? 0 : o.computerDelayMs.value_or(places.savedComputerDelayMs.value_or(kDefaultComputerDelayMs));
  plan.computerOnCall = !o.headless;
}

}  // namespace

RunPlan describeRun(const Options& o, const RunPlaces& places) {
  RunPlan plan;
  plan.seed = o.seed ? *o.seed : o.headless ? 1 : seedFromTimeOfDay();
  plan.gameDirectory = places.gameDirectory;
  plan.dataDirectory = places.dataDirectory;
  plan.outDirectory = o.headless ? o.out.value_or(".") : o.out;
  plan.keys = o.keys;
  plan.keysFile = o.keysFile;
  plan.replayFile = o.replay;
  plan.recordFile = o.record;
  describeComputer(o, places, plan);
  describeEnd(o, plan);
  return plan;
}

}  // namespace vastaron
