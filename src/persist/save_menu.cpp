// Temporary scaffolding, replaced by the real routines.
#include "persist/save_menu.h"
namespace vastaron {
bool runSaveMenu(Game& g) { return {}; }
void saveGame(Game& g) {}
void restoreGame(Game& g) {}
}  // namespace vastaron
