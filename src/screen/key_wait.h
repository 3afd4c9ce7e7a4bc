// What the game waits on while it polls the keyboard: the key readers name
// their screen or prompt and the keys they take. A computer player reads this
// with the game state to know which question it is answering.
#pragma once

#include <string>

namespace vastaron {

enum class WaitPlace {
  None,           // not waiting on a key reader (between waits)
  AnyKey,         // a message waits for any key ("Press any key to continue..." and the like)
  Title,          // the title screen's key
  Overview,       // the galaxy overview's key
  GameOver,       // the end screens' keys
  ActionMenu,     // a ship's action menu, 0 to 5
  MapCell,        // the map cursor of a move or an attack: cursor keys, Space, Q
  FireRetros,     // "Fire Retros?" Y/N
  Jettison,       // "Jettison cargo?" Y/N
  StarPortMenu,   // the own StarPort's menu
  PlanetMenu,     // a planet's menu
  SpacePortMenu,  // the Galactic Space Port's menu
  BuyRetros,      // "Are you sure you want them?" for retro rockets
  RobotControl,   // the same question for Robot control
  BuyShip,        // "Do you want it?" for a ship of the Space Port
  SellCargo,      // the Space Port's "Are you sure you want to sell it?"
  PlantMines,     // "Plant nuclear mines? Are you sure?"
  ReplacePort,    // "Do you want it?" for a new StarPort
  RelocatePort,   // "...pay the extra 50,000 credits to choose a new location?"
  Line,           // a line typed at a prompt nobody named
  RepairCount,    // "How many will you repair" (a line)
  PortLocation,   // "Location" of a new StarPort (a line)
  ShipName,       // the shipyard's "What name do you wish to give it" (a line)
  ShipyardMenu,   // the shipyard's design menu
  PodKind,        // the shipyard's "1-Laser pod 2-Missile pod 3-Cargo pod"
  ShipyardMisc,   // the shipyard's "1-Toggle Retros 2-Toggle Control Type 3-Cancel"
  OptionsBox,     // F1's options box
  SaveMenu,       // "1-SAVE 2-RESTORE 3-CANCEL"
  SaveSlot,       // "Which slot to save (1-9)?"
  LoadSlot,       // "Which slot to load (1-9)?"
};

struct KeyWait {
  WaitPlace place = WaitPlace::None;
  // The one-character keys the reader takes; empty when it takes any key (or
  // a typed line ended by Enter, for a line).
  std::string accepts;
  // Lower case acts as upper case.
  bool upperCased = false;
  // A line is typed (the line editor); `accepts` is then empty.
  bool line = false;
};

// The name of a wait for messages and logs.
const char* waitPlaceName(WaitPlace place);

}  // namespace vastaron
