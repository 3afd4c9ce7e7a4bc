// Rounds: each player's ships in slot order, hazards after each action, the end of round and game over.
#pragma once

#include "state/game.h"

namespace vastaron {

// Overview, F1 armed, then rounds until the game ends (ProgramEnd::GameOver).
void startOfPlay(Game& g);
enum class RoundEnd { NextRound, Restored, GameOver };
RoundEnd runRound(Game& g);
// Hazard checks after the current ship's action.
void endOfAction(Game& g);
// Live ships plus 1 for a standing StarPort, for both players.
void countLive(Game& g);
// Regrowth of planets with mining robots.
void regrowMinerals(Game& g);
// The closing screens; ends the program.
[[noreturn]] void gameOver(Game& g);

}  // namespace vastaron
