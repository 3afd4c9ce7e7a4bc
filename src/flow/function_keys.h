// The F1 options box and the F10 overview page.
#pragma once

#include "state/game.h"

namespace vastaron {

// Registers F1 and F10 with the keyboard (not armed).
void registerFunctionKeys(Game& g);
void showOptionsMenu(Game& g);
void showOverviewPage(Game& g);

}  // namespace vastaron
