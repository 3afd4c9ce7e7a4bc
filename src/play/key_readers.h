// The key readers every screen of play waits in. Each takes the game first
// and polls the keyboard (and so runs pending function keys) until it has a
// key it accepts.
#pragma once

#include <string>

#include "play/wait_table.h"
#include "state/game.h"

namespace vastaron {

// Each reader names its wait (`place`) on the screen services first, with the
// keys the wait table lists for it, so a computer player and the window's
// title know what the game waits on.

// Names the wait and its listed keys, from the wait table, without reading.
void nameWait(Game& g, WaitPlace place);
// Discards up to 15 waiting keys, then waits for one key press (a message in
// play unless `place` says otherwise).
void waitKey(Game& g, WaitPlace place = WaitPlace::AnyKey);
// Polls until a one-character key the wait lists (upper-cased first when the
// wait upper-cases); every other key is dropped unechoed.
std::string readKeyFrom(Game& g, WaitPlace place);
// Polls until a key arrives; upper-cased. `place` names the menu.
std::string readMenuKey(Game& g, WaitPlace place);
// Polls until Y or N (upper-cased), then prints the key and ends the line.
std::string readYesNoKey(Game& g, WaitPlace place);
// Polls until a key the ship's action menu accepts: 0 to 4, and 5 when the
// ship is at a place it can visit; every other key is dropped unechoed.
std::string readActionKey(Game& g);

}  // namespace vastaron
