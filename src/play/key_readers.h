// The key readers every screen of play waits in. Each takes the game first
// and polls the keyboard (and so runs pending function keys) until it has a
// key it accepts.
#pragma once

#include <string>

#include "state/game.h"

namespace vastaron {

// Discards up to 15 waiting keys, then waits for one key press.
void waitKey(Game& g);
// Polls until a one-character key that is one of `choices` (upper-cased
// first when `upper`); every other key is dropped unechoed.
std::string readKeyFrom(Game& g, const std::string& choices, bool upper);
// Polls until a key arrives; upper-cased.
std::string readMenuKey(Game& g);
// Polls until Y or N (upper-cased), then prints the key and ends the line.
std::string readYesNoKey(Game& g);
// Polls until a key the ship's action menu accepts: 0 to 4, and 5 when the
// ship is at a place it can visit; every other key is dropped unechoed.
std::string readActionKey(Game& g);

}  // namespace vastaron
