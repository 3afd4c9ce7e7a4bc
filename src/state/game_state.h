// All data of a running game: the two players, their fleets, the planets, the
// black holes, the warper and the turn state. Everything is numbered from 1;
// element 0 of each array is never used. Numbers are single-precision reals
// holding whole values, except a ship's cargo value.
#pragma once

#include <array>
#include <string>

#include "screen/palette.h"

namespace vastaron {

constexpr int kMaxShips = 30;  // slots per player
constexpr int kPlayers = 2;
constexpr int kPlanets = 10;
constexpr int kBlackHoles = 5;
constexpr int kPodPositions = 4;

struct Player {
  float portX = 0, portY = 0;  // where the StarPort stands (or stood)
  float credits = 0;
  float portArmor = 0;  // above 0: standing; 0 or less: destroyed
  bool operator==(const Player&) const = default;
};

struct Ship {
  float active = 0;  // 1: a live ship in this slot
  float x = 0, y = 0;
  float podCount = 0;                                // fitted pod positions, 0-4
  std::array<std::string, kPodPositions + 1> pod{};  // pod[1..4]: "L", "M", "C", "-"
  std::string retros;                                // "R" when fitted
  std::string name;
  std::string typeName;  // last computed type name
  float control = 0;     // 0 Human, 1 Robot
  float armor = 0;
  float cargo = 0;
  float cargoValue = 0;
  bool operator==(const Ship&) const = default;
};

struct Planet {
  float x = 0, y = 0;
  float mines = 0;
  float minerals = 0;
  float robots = 0;
  bool operator==(const Planet&) const = default;
};

struct BlackHole {
  float x = 0, y = 0;
  bool operator==(const BlackHole&) const = default;
};

// Where the current ship stands, for the action menu's fifth choice.
enum class PlaceKind { None, OwnStarPort, Planet, SpacePort };

struct MapOffset {
  int dx = 0, dy = 0;
  bool operator==(const MapOffset&) const = default;
};

struct GameState {
  std::array<Player, kPlayers + 1> player{};
  // No braces here: clang 14 crashes on value-initialising this nested array,
  // and every Ship field has its own default anyway.
  std::array<std::array<Ship, kMaxShips + 1>, kPlayers + 1> ship;  // ship[p][s]
  std::array<Planet, kPlanets + 1> planet{};
  std::array<BlackHole, kBlackHoles + 1> blackHole{};
  float warperX = 0, warperY = 0;
  int maxShips = 0;  // set to 30 at start-up; bound of every loop over a fleet

  // Turn state (not saved).
  int currentPlayer = 0;
  int currentShip = 0;
  bool shipTurnActive = false;  // a ship's panel is up (its icon is lit on the overview)
  PlaceKind placeKind = PlaceKind::None;
  int placePlanet = 0;
  bool turnUsed = false;  // the ship's action is spent
  float viewX = 0, viewY = 0;
  MapOffset mapCursor;
  bool optionsPending = false;  // the save menu was asked for from the options box
  std::array<int, kPlayers + 1> liveCount{};

  // Every number 0, every string empty.
  void reset() { *this = GameState{}; }

  Ship& currentShipRecord() { return ship[currentPlayer][currentShip]; }
  const Ship& currentShipRecord() const { return ship[currentPlayer][currentShip]; }
  Player& currentPlayerRecord() { return player[currentPlayer]; }
  // The last slot every fleet loop visits: maxShips, kept within the slots
  // that exist whatever a test or an edited state holds.
  int fleetSlots() const { return maxShips < kMaxShips ? maxShips : kMaxShips; }

  // Field by field; a NaN anywhere makes two states unequal.
  bool operator==(const GameState&) const = default;
};

// Light red for player 1, green for player 2.
inline int playerColour(int p) { return p == 1 ? Colour::LightRed : Colour::Green; }

// Player 1's opponent is player 2, and player 2's is player 1.
inline int otherPlayer(int p) { return p == 1 ? 2 : 1; }

}  // namespace vastaron
