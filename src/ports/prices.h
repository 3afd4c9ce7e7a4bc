// What the StarPort, the Space Port and the planets charge and pay, and what a
// hold takes: one name for each figure, read by the port screens and by the
// computer player.
#pragma once

namespace vastaron {

constexpr float kStarPortRepairPrice = 400;    // per armor point
constexpr float kSpacePortRepairPrice = 600;   // per armor point
constexpr float kStarPortRetrosPrice = 3000;
constexpr float kSpacePortRetrosPrice = 4500;
constexpr float kRobotControlPrice = 7000;
constexpr float kSpacePortPricePerTon = 0.75f;
constexpr float kScoutPrice = 4000;
constexpr float kLightTransportPrice = 7500;
constexpr float kDestroyerPrice = 8500;
constexpr float kRebuildPrice = 100000;        // a new StarPort in the old place
constexpr float kRelocatePrice = 150000;       // a new StarPort in a chosen place
constexpr float kTonsPerCargoPod = 1500;

}  // namespace vastaron
