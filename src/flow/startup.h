// Start-up: the fresh state, the handlers, the picture load and the title screen.
#pragma once

#include <string>

#include "state/game.h"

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

}  // namespace vastaron
