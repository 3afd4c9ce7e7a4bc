// Temporary scaffolding, replaced by the real routines.
#include "core/function_keys.h"
namespace vastaron {
void registerFunctionKeys(Game& g) {}
void showOptionsMenu(Game& g) {}
void showOverviewPage(Game& g) {}
}  // namespace vastaron
