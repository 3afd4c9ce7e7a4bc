// Temporary scaffolding, replaced by the real routines.
#include "ships/ship_rules.h"
#include <string>
namespace vastaron {
// Each function ignores its arguments and returns an empty-brace value: an empty string, a zero,
// or a PodTally or ShipWeight built from {}.
PodTally countPods(Ship& ship) { return {}; }
std::string shipTypeName(float podCount, const std::string& pod1, const std::string& pod2, const std::string& pod3, const std::string& pod4) { return {}; }
std::string shipTypeName(const Ship& ship) { return {}; }
ShipWeight shipWeight(Ship& ship) { return {}; }
float shipCost(Ship& ship) { return {}; }
float shipSpeed(Ship& ship) { return {}; }
float fullArmor(float podCount) { return {}; }
// 0 is no usable slot, since fleets are numbered from 1.
int findFreeSlot(const GameState& state, int p) { return {}; }
}  // namespace vastaron
