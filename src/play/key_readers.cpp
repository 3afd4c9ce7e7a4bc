// The key readers every screen of play waits in.
#include "play/key_readers.h"

#include "screen/strings.h"

namespace vastaron {
namespace {

// One character of `keys`.
bool isOneOf(const std::string& key, const std::string& keys) {
  // The size test comes first because an empty key means nothing was pressed, and a longer one
  // must not match on its first character alone.
  return key.size() == 1 && keys.find(key[0]) != std::string::npos;
}

std::string keysNow(const Game& g, WaitPlace place) {
  KeyWait wait;
  wait.place = place;
  std::string keys;
  // Longer keys are left out, since the list is later searched character by character.
  for (const WaitKey& k : keysTakenNow(g.state, wait))
    if (k.key.size() == 1) keys += k.key;
  return keys;
}

}  // namespace

void nameWait(Game& g, WaitPlace place) {
  const WaitEntry& e = waitEntry(place);
  // The list reflects the game state at this moment; it is not rebuilt while the reader polls.
  g.screen.setWait(place, e.takes == Takes::Listed ? keysNow(g, place) : "", e.upperCased);
}

void waitKey(Game& g, WaitPlace place) {
  nameWait(g, place);
  // Keys typed ahead would otherwise dismiss the message unread; a 16th waiting key still does.
  for (int i = 0; i < 15; ++i) g.screen.inkey();
  while (g.screen.inkey().empty()) {
  }
}

std::string readKeyFrom(Game& g, WaitPlace place) {
  nameWait(g, place);
  // Kept: a function key's handler names waits of its own meanwhile.
  const KeyWait wait = g.screen.keyWait();
  for (;;) {
    std::string key = g.screen.inkey();
    // Upper-casing precedes the test, so "y" matches a listed "Y" and the caller receives "Y".
    if (wait.upperCased) key = upperCase(key);
    if (isOneOf(key, wait.accepts)) return key;
  }
}

std::string readMenuKey(Game& g, WaitPlace place) {
  nameWait(g, place);
  for (;;) {
    std::string key = g.screen.inkey();
    // Unlike readKeyFrom, this also returns unlisted and longer keys, so the caller must handle
    // them.
    if (!key.empty()) return upperCase(key);
  }
}

std::string readYesNoKey(Game& g, WaitPlace place) {
  const std::string key = readKeyFrom(g, place);
  g.screen.printText(key, true);
  return key;
}

std::string readActionKey(Game& g) { return readKeyFrom(g, WaitPlace::ActionMenu); }

}  // namespace vastaron
