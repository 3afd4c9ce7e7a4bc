// Temporary scaffolding, replaced by the real routines.
#include "core/new_game.h"
namespace vastaron {
void startNewGame(Game& g) {}
}  // namespace vastaron
