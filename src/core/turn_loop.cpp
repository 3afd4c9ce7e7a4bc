// Temporary scaffolding, replaced by the real routines.
#include "core/turn_loop.h"
namespace vastaron {
void startOfPlay(Game& g) {}
RoundEnd runRound(Game& g) { return {}; }
void endOfAction(Game& g) {}
void countLive(Game& g) {}
void regrowMinerals(Game& g) {}
[[noreturn]] void gameOver(Game& g) { throw 0; }
}  // namespace vastaron
