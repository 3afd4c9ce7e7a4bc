// The one run-time error handler and the game's message table.
#pragma once

#include "state/game.h"

namespace vastaron {

std::string errorMessage(int code);
void onRunTimeError(Game& g, int code);
// Registers onRunTimeError with the screen.
void installErrorHandler(Game& g);

}  // namespace vastaron
