// The key readers every screen of play waits in.
#include "play/key_readers.h"

#include "screen/strings.h"

namespace vastaron {
namespace {

bool isActionKey(const std::string& key, PlaceKind placeKind) {
  if (key.size() != 1) return false;
  if (key[0] >= '0' && key[0] <= '4') return true;
  return key[0] == '5' && placeKind != PlaceKind::None;
}

}  // namespace

void waitKey(Game& g, WaitPlace place) {
  g.screen.setWait(place);
  for (int i = 0; i < 15; ++i) g.screen.inkey();
  while (g.screen.inkey().empty()) {
  }
}

std::string readKeyFrom(Game& g, const std::string& choices, bool upper, WaitPlace place) {
  g.screen.setWait(place, choices, upper);
  for (;;) {
    std::string key = g.screen.inkey();
    if (upper) key = upperCase(key);
    if (key.size() == 1 && choices.find(key[0]) != std::string::npos) return key;
  }
}

std::string readMenuKey(Game& g, WaitPlace place) {
  g.screen.setWait(place, "", true);
  for (;;) {
    std::string key = g.screen.inkey();
    if (!key.empty()) return upperCase(key);
  }
}

std::string readYesNoKey(Game& g, WaitPlace place) {
  const std::string key = readKeyFrom(g, "YN", true, place);
  g.screen.printText(key, true);
  return key;
}

std::string readActionKey(Game& g) {
  g.screen.setWait(WaitPlace::ActionMenu, g.state.placeKind != PlaceKind::None ? "012345" : "01234");
  for (;;) {
    std::string key = g.screen.inkey();
    if (isActionKey(key, g.state.placeKind)) return key;
  }
}

}  // namespace vastaron
