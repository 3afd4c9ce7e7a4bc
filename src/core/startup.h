// Start-up: the fresh state, the handlers, the picture load and the title screen.
#pragma once

#include <string>

#include "core/game.h"

namespace vastaron {

// The whole program once: start-up, a new game, play until it ends. Restart
// and quit unwind from inside as RestartProgram / ProgramEnd.
void runProgram(Game& g);
// Start-up steps up to and including the title screen and its key.
void startUp(Game& g);
// Reads the picture file (game directory first, then the data directory),
// draws the sheet and its mirror in the top-left corner and captures the pictures.
void loadPictures(Game& g);
// Where the picture file is read from.
std::string pictureFilePath(const Game& g);
// Discards up to 15 waiting keys, then waits for one key press. `place`
// names the wait (a message in play unless said otherwise).
void waitKey(Game& g, WaitPlace place = WaitPlace::AnyKey);
// Polls until a one-character key that is one of `choices` (upper-cased
// first when `upper`); every other key is dropped unechoed. `place` names
// the wait.
std::string readKeyFrom(Screen& s, const std::string& choices, bool upper, WaitPlace place);
void drawStarfield(Game& g);
void scatterWorldPictures(Game& g);

}  // namespace vastaron
