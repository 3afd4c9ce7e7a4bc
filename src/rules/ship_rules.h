// Everything about a ship that follows from its pods: tally, type name, weight,
// price, speed, full armor, and the search for an empty slot.
#pragma once

#include <string>

#include "state/game_state.h"

namespace vastaron {

// The codes a ship record stores: one in each pod position, one for retro
// rockets.
inline constexpr char kLaserPod[] = "L";
inline constexpr char kMissilePod[] = "M";
inline constexpr char kCargoPod[] = "C";
inline constexpr char kNoPod[] = "-";  // a position whose pod was lost
inline constexpr char kRetrosFitted[] = "R";
inline constexpr char kNoRetros[] = "-";

struct PodTally {
  int fitted = 0;
  int lasers = 0;
  int missiles = 0;
  int cargoPods = 0;
  int retrosFitted = 0;
  int weaponPods() const { return lasers + missiles; }
};

struct ShipWeight {
  float dryWeight = 0;
  float fullWeight = 0;
};

// Also turns an empty code in a fitted position into "-".
PodTally countPods(Ship& ship);
// The positions 1 ... n that hold a stored code for a pod count: 0 to 4, the
// whole part of the count (0 for a count a saved file made negative or not a
// number).
int fittedPositions(float podCount);
std::string shipTypeName(float podCount, const std::string& pod1, const std::string& pod2, const std::string& pod3,
                         const std::string& pod4);
std::string shipTypeName(const Ship& ship);
ShipWeight shipWeight(Ship& ship);
float shipCost(Ship& ship);
float shipSpeed(Ship& ship);
float fullArmor(float podCount);
// Lowest-numbered empty slot of player p, or 0 when all are in use.
int findFreeSlot(const GameState& state, int p);

}  // namespace vastaron
