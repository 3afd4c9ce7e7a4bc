// Temporary scaffolding, replaced by the real routines.
#include "core/startup.h"
namespace vastaron {
void runProgram(Game& g) {}
void startUp(Game& g) {}
void loadPictures(Game& g) {}
std::string pictureFilePath(const Game& g) { return {}; }
void waitKey(Game& g) {}
void drawStarfield(Game& g) {}
void scatterWorldPictures(Game& g) {}
}  // namespace vastaron
