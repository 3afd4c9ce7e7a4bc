// The save/restore menu at the end of a round.
#pragma once

#include "core/game.h"

namespace vastaron {

// Returns true when the restore path was taken (a new round must start).
bool runSaveMenu(Game& g);
void saveGame(Game& g);
void restoreGame(Game& g);
// Reads slot 1-9 whole into a copy of the game; only a complete and sane slot
// replaces the saved part of the running game. Any failure is reported once,
// through the error handler, and leaves the game exactly as it was. True when
// the slot was loaded.
bool restoreSlot(Game& g, int slot);
// Removes what saves killed in the middle left beside the nine slots.
void removeSaveLeftovers(Game& g);

}  // namespace vastaron
