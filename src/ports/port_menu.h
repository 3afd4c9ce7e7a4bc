// Keys and exits shared by the StarPort, planet and Space Port screens.
#pragma once

#include <string>

#include "core/game.h"

namespace vastaron {

// Polls until a key arrives; upper-cased. `place` names the menu.
std::string readMenuKey(Game& g, WaitPlace place);
// Polls until Y or N (upper-cased), then prints the key and ends the line.
// `place` names the question.
std::string readYesNoKey(Game& g, WaitPlace place);
// The end of a visit: the wait when the action is spent, Q spends it.
void finishVisit(Game& g, const std::string& lastKey);
// The repair questions, shared by the StarPort (400) and the Space Port (600).
void repairShip(Game& g, float pricePerPoint);
// The retro-rocket purchase, shared by the StarPort (3000) and the Space Port
// (4500); priceLine is the text printed before the player's credits.
void buyRetros(Game& g, float price, const std::string& priceLine);
// Prints the menu key after "CHOICE:", ends the line and leaves an empty one.
void echoMenuKey(Game& g, const std::string& key);
// Prints text and then x in print form on one line, and ends the line.
void printTextThenNumber(Game& g, const std::string& text, float x);
// True when a menu loop is over: the action was spent, or Q or C was pressed.
bool visitLoopEnds(const Game& g, const std::string& key);

}  // namespace vastaron
