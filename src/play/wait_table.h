// Every wait of the game in one table: the keys it takes, what each does in
// the game's own words, how each is spelt in a key script, and which seat
// answers it. The key readers take their keys from here, the flow and the
// computer player name keys from here, and the hosts show the table's words
// (the window's title, the page's bar).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_wait.h"
#include "screen/screen.h"
#include "state/game_state.h"

namespace vastaron {

// One key a wait takes.
struct WaitKey {
  std::string_view key;     // what inkey() hands out for it (upper case where the wait upper-cases)
  std::string_view label;   // what it does, in the game's words: "2-MOVE", "Y", "Press any key"
  std::string_view script;  // the key in a key script: "2", "{Up}", "{Space}", "{Enter}"
  // The key as a player presses it (a computer player's plan holds strings).
  operator std::string() const { return std::string(key); }
};
// A key the game read is this key of the table.
constexpr bool operator==(const WaitKey& table, std::string_view key) { return table.key == key; }

// Who answers a wait.
enum class Seat {
  OnTurn,        // the player whose turn it is
  WhoActed,      // the person who pressed a function key or asked for the save menu: never the computer
  BetweenTurns,  // the title, the overview, the end: either player; the computer only when it plays both
};

// What a wait does with the keys it is given.
enum class Takes {
  Nothing,        // not waiting on a key reader
  Listed,         // only the listed keys act; every other key is dropped unseen
  ListedOrOther,  // the listed keys act; any other key is taken too (a port's menu echoes it, the load prompt leaves)
  AnyKey,         // any key goes on; the list holds the one key a key bar presses for it
  Line,           // a typed line ended by Enter
};

struct WaitEntry {
  WaitPlace place;
  const char* name;  // for messages and logs
  Seat seat;
  Takes takes;
  bool upperCased;  // lower case acts as upper case
  std::span<const WaitKey> keys;
  // The key that leaves the wait soonest, changing least (the computer's way
  // out of a screen it goes round in).
  WaitKey leave;
};

// ---- the keys, named for the code that reads or presses them -----------------

namespace detail {
template <int Scan>
inline constexpr char kExtended[2] = {'\0', static_cast<char>(Scan)};
template <int Scan>
constexpr std::string_view extended() {
  return {kExtended<Scan>, 2};
}
}  // namespace detail

namespace anyKeys {
inline constexpr WaitKey Press{" ", "Press any key", "{Space}"};
}
namespace lineKeys {
inline constexpr WaitKey Enter{"\r", "Enter", "{Enter}"};
}
namespace yesNoKeys {
inline constexpr WaitKey Yes{"Y", "Y", "Y"};
inline constexpr WaitKey No{"N", "N", "N"};
}  // namespace yesNoKeys
namespace actionKeys {
inline constexpr WaitKey Skip{"0", "0-SKIP", "0"};
inline constexpr WaitKey FireRetros{"1", "1-FIRE RETROS", "1"};
inline constexpr WaitKey Move{"2", "2-MOVE", "2"};
inline constexpr WaitKey Attack{"3", "3-ATTACK", "3"};
inline constexpr WaitKey Jettison{"4", "4-JETTISON CARGO", "4"};
// Only where the ship stands at a place it can visit; keysTakenNow gives it
// the place's words.
inline constexpr WaitKey Visit{"5", "5-DOCK OR LAND", "5"};
}  // namespace actionKeys
namespace mapCellKeys {
inline constexpr WaitKey Up{detail::extended<scan::Up>(), "Up", "{Up}"};
inline constexpr WaitKey Down{detail::extended<scan::Down>(), "Down", "{Down}"};
inline constexpr WaitKey Left{detail::extended<scan::Left>(), "Left", "{Left}"};
inline constexpr WaitKey Right{detail::extended<scan::Right>(), "Right", "{Right}"};
inline constexpr WaitKey UpLeft{detail::extended<scan::Home>(), "Up left", "{Home}"};
inline constexpr WaitKey UpRight{detail::extended<scan::PageUp>(), "Up right", "{PgUp}"};
inline constexpr WaitKey DownLeft{detail::extended<scan::End>(), "Down left", "{End}"};
inline constexpr WaitKey DownRight{detail::extended<scan::PageDown>(), "Down right", "{PgDn}"};
inline constexpr WaitKey Select{" ", "SPACE BAR=SELECT", "{Space}"};
inline constexpr WaitKey Cancel{"Q", "Q=CANCEL", "Q"};
}  // namespace mapCellKeys
// Shared by the StarPort's, the planet's and the Space Port's menus.
namespace portKeys {
inline constexpr WaitKey Done{"Q", "Q-DONE", "Q"};
inline constexpr WaitKey Cancel{"C", "C-CANCEL", "C"};
}  // namespace portKeys
namespace starPortKeys {
inline constexpr WaitKey Unload{"1", "1-UNLOAD CARGO", "1"};
inline constexpr WaitKey Repair{"2", "2-REPAIR", "2"};
inline constexpr WaitKey Retros{"3", "3-INSTALL RETROS", "3"};
}  // namespace starPortKeys
namespace planetKeys {
inline constexpr WaitKey LoadCargo{"1", "1-LOAD CARGO", "1"};
inline constexpr WaitKey PlantMines{"2", "2-PLANT MINES", "2"};
inline constexpr WaitKey Repair{"3", "3-ATTEMPT MAKESHIFT REPAIRS", "3"};
}  // namespace planetKeys
namespace spacePortKeys {
inline constexpr WaitKey Unload{"1", "1-UNLOAD CARGO", "1"};
inline constexpr WaitKey Repair{"2", "2-REPAIR", "2"};
inline constexpr WaitKey Retros{"3", "3-INSTALL RETROS", "3"};
inline constexpr WaitKey RobotControl{"4", "4-UPGRADE TO ROBOT CONTROL", "4"};
inline constexpr WaitKey Scout{"5", "5-BUY SCOUT SHIP", "5"};
inline constexpr WaitKey LightTransport{"6", "6-BUY LIGHT TRANSPORT", "6"};
inline constexpr WaitKey Destroyer{"7", "7-BUY DESTROYER", "7"};
inline constexpr WaitKey StarPort{"9", "9-REPLACE STARBASE", "9"};
inline constexpr WaitKey ShipData{"0", "0-DISPLAY SHIP DATA", "0"};
}  // namespace spacePortKeys
namespace shipyardKeys {
inline constexpr WaitKey AddPod{"1", "1-Add pod", "1"};
inline constexpr WaitKey DeletePod{"2", "2-Delete pod", "2"};
inline constexpr WaitKey SetName{"3", "3-Set name", "3"};
inline constexpr WaitKey DeleteAllPods{"4", "4-Delete all pods", "4"};
inline constexpr WaitKey Buy{"5", "5-Buy", "5"};
inline constexpr WaitKey Misc{"6", "6-Misc", "6"};
inline constexpr WaitKey Quit{"Q", "Q=Quit", "Q"};
}  // namespace shipyardKeys
namespace podKeys {
inline constexpr WaitKey Laser{"1", "1-Laser pod", "1"};
inline constexpr WaitKey Missile{"2", "2-Missile pod", "2"};
inline constexpr WaitKey Cargo{"3", "3-Cargo pod", "3"};
}  // namespace podKeys
namespace miscKeys {
inline constexpr WaitKey ToggleRetros{"1", "1-Toggle Retros", "1"};
inline constexpr WaitKey ToggleControl{"2", "2-Toggle Control Type", "2"};
inline constexpr WaitKey Cancel{"3", "3-Cancel", "3"};
}  // namespace miscKeys
namespace optionsKeys {
inline constexpr WaitKey Cancel{"1", "1-CANCEL", "1"};
inline constexpr WaitKey AutoOptions{"5", "5-AUTO OPTIONS", "5"};
inline constexpr WaitKey Restart{"9", "9-RESTART", "9"};
inline constexpr WaitKey Quit{"0", "0-QUIT", "0"};
}  // namespace optionsKeys
namespace saveMenuKeys {
inline constexpr WaitKey Save{"1", "1-SAVE", "1"};
inline constexpr WaitKey Restore{"2", "2-RESTORE", "2"};
inline constexpr WaitKey Cancel{"3", "3-CANCEL", "3"};
}  // namespace saveMenuKeys
namespace slotKeys {
inline constexpr WaitKey Slot[] = {
    {"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"}, {"4", "4", "4"}, {"5", "5", "5"},
    {"6", "6", "6"}, {"7", "7", "7"}, {"8", "8", "8"}, {"9", "9", "9"},
};
// Any key but a slot leaves the load prompt; this is the one a key bar offers.
inline constexpr WaitKey Back{"Q", "Q-CANCEL", "Q"};
// The slot a key names, 1 to 9; 0 for any other key.
constexpr int slotOf(std::string_view key) {
  for (int n = 1; n <= 9; ++n)
    if (Slot[n - 1] == key) return n;
  return 0;
}
}  // namespace slotKeys

// ---- the table -----------------------------------------------------------------

const WaitEntry& waitEntry(WaitPlace place);
// The wait's name, for messages and logs.
const char* waitPlaceName(WaitPlace place);
// The one-character keys of a wait that takes only its listed keys, in the
// table's order ("YN", "123"): what its reader accepts. Empty for any other
// wait.
std::string listedKeys(WaitPlace place);
// The keys the wait the game is in takes now, with their words: the table's
// list, but the action menu offers 5 only where the ship stands at a place it
// can visit, with that place's words ("5-LAND ON PLANET").
std::vector<WaitKey> keysTakenNow(const GameState& s, const KeyWait& wait);
// Who answers the wait now: what a function key's handler waits on belongs to
// the person who pressed it, whatever the wait.
Seat seatNow(const KeyWait& wait, bool functionKeyRunning);

}  // namespace vastaron
