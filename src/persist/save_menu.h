// The save/restore menu at the end of a round.
#pragma once

#include "core/game.h"

namespace vastaron {

// Returns true when the restore path was taken (a new round must start).
bool runSaveMenu(Game& g);
void saveGame(Game& g);
void restoreGame(Game& g);

}  // namespace vastaron
