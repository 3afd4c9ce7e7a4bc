// The keys a key bar offers at the wait the game is in, read from the wait
// table: one button per key the wait takes, labelled in the game's words,
// each with its key in the key-script spelling ({Up}, Y, {Enter}) and the
// code a host's keyboard queue takes for it. The page shows it beside the
// picture; pressing a button is the same as pressing its key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "play/wait_table.h"

namespace vastaron {

struct KeyBarKey {
  std::string label;   // "2-MOVE", "Y", "Press any key"
  std::string script;  // "2", "{Up}", "{Space}"
  int code = 0;        // 1-255 for a character, 256 + the scan code for an extended key
};

struct KeyBar {
  WaitPlace place = WaitPlace::None;
  Takes takes = Takes::Nothing;
  bool cursor = false;  // the map cursor: a direction pad
  std::vector<KeyBarKey> keys;
};

// The code of a key as inkey() hands it out; 0 for none.
int keyBarCode(std::string_view key);
// The bar for the wait the game is in now. `answersHere` is false while the
// keyboard is not the person's (the computer answers, a replay plays): the bar
// then offers nothing.
KeyBar keyBarFor(const GameState& s, const KeyWait& wait, bool answersHere);
// The bar as one line of JSON for the page:
// {"wait":"map cell","takes":"listed","cursor":true,"keys":[{"label":"Up","key":"{Up}","code":328},...]}
std::string keyBarJson(const KeyBar& bar);

}  // namespace vastaron
