// Everything about a ship that follows from its pods.
#include "rules/ship_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vastaron {

namespace {

struct TypeRow {
  int fitted, weapons, cargo;
  const char* name;
};

// Every mix of working pods has exactly one row. "Ordanance" is the game's
// own spelling and stays.
constexpr TypeRow kTypeRows[] = {
    {1, 1, 0, "Destroyer"},       {2, 2, 0, "Frigate"},
    {3, 3, 0, "War Cruiser"},     {4, 4, 0, "Battleship"},
    {1, 0, 1, "Light Transport"}, {2, 0, 2, "Cargo Transport"},
    {3, 0, 3, "Freighter"},       {4, 0, 4, "Heavy Freighter"},
    {4, 1, 3, "Armed Freighter"}, {4, 3, 1, "Carrier Battleship"},
    {2, 1, 1, "Ordanance Ship"},  {3, 1, 2, "War Transport"},
    {3, 2, 1, "Escort"},          {4, 2, 2, "Freighter Escort"},
};

// The pod count as a whole number for the tally. A count read from a saved
// file may be anything; one too large for an int (or not a number) is held as
// 0 rather than converted, which would be undefined.
int wholePodCount(float podCount) {
  constexpr float kLimit = 1e9f;
  if (!(podCount > -kLimit && podCount < kLimit)) return 0;
  return static_cast<int>(podCount);
}

}  // namespace

int fittedPositions(float podCount) {
  if (!(podCount >= 1)) return 0;  // also catches NaN
  return static_cast<int>(std::min(std::floor(podCount), static_cast<float>(kPodPositions)));
}

PodTally countPods(Ship& ship) {
  PodTally tally;
  tally.fitted = wholePodCount(ship.podCount);
  tally.retrosFitted = ship.retros == kRetrosFitted ? 1 : 0;
  const int n = fittedPositions(ship.podCount);
  for (int k = 1; k <= n; ++k) {
    std::string& code = ship.pod[k];
    if (code.empty()) code = kNoPod;  // a lost pod
    if (code == kMissilePod) ++tally.missiles;
    if (code == kLaserPod) ++tally.lasers;
    if (code == kCargoPod) ++tally.cargoPods;
  }
  return tally;
}

std::string shipTypeName(float podCount, const std::string& pod1, const std::string& pod2, const std::string& pod3,
                         const std::string& pod4) {
  if (podCount == 0) return "Scout";
  const std::string* codes[] = {&pod1, &pod2, &pod3, &pod4};
  int weapons = 0, cargo = 0;
  const int n = fittedPositions(podCount);
  for (int k = 0; k < n; ++k) {
    const std::string& code = *codes[k];
    if (code == kLaserPod || code == kMissilePod) ++weapons;
    if (code == kCargoPod) ++cargo;
  }
  for (const TypeRow& row : kTypeRows)
    if (podCount == static_cast<float>(row.fitted) && weapons == row.weapons && cargo == row.cargo) return row.name;
  return "";  // some fitted position holds no working pod
}

std::string shipTypeName(const Ship& ship) {
  return shipTypeName(ship.podCount, ship.pod[1], ship.pod[2], ship.pod[3], ship.pod[4]);
}

ShipWeight shipWeight(Ship& ship) {
  const PodTally t = countPods(ship);
  ShipWeight w;
  // Intended: Robot control makes a ship one lighter.
  w.dryWeight = 15.0f + 15.0f * t.missiles + 15.0f * t.lasers + 5.0f * t.cargoPods +
                (std::floor(ship.cargo / 100.0f) - ship.control);
  if (ship.retros == kRetrosFitted) w.dryWeight += 2.0f;
  w.fullWeight = w.dryWeight + 15.0f * t.cargoPods;
  return w;
}

float shipCost(Ship& ship) {
  const PodTally t = countPods(ship);
  return 4500.0f + 3000.0f * t.lasers + 3500.0f * t.missiles + 2000.0f * t.cargoPods + 1500.0f * t.retrosFitted +
         5000.0f * ship.control;
}

float shipSpeed(Ship& ship) {
  const PodTally t = countPods(ship);
  const float robot = ship.control != 0 ? 1.0f : 0.0f;
  // Any cargo without a cargo pod, or more than 750 tons per pod, slows the ship.
  const float overloaded = ship.cargo > 750.0f * t.cargoPods ? 1.0f : 0.0f;
  // Intended: every fitted position slows the ship, a lost pod's included.
  return 9.0f - ship.podCount + robot - overloaded;
}

float fullArmor(float podCount) { return 2.0f * podCount + 4.0f; }

int findFreeSlot(const GameState& state, int p) {
  if (p < 1 || p > kPlayers) return 0;
  int result = 0;
  for (int s = state.fleetSlots(); s >= 1; --s)
    if (state.ship[p][s].active == 0) result = s;
  return result;
}

}  // namespace vastaron
