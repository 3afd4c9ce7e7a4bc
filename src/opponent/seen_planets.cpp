// The planets as the shared screen showed them.
#include "opponent/seen_planets.h"

#include <algorithm>

namespace vastaron::opponent {
namespace {

// A planet with robots grows 501 to 1000 tons a round, up to the cap.
constexpr float kMeanGrowth = 750;
constexpr float kGrowthCap = 32000;

}  // namespace

float expectedMinerals(const SeenPlanet& p, int rounds) {
  if (!p.seen) return 0;
  const float grown = p.robots ? kMeanGrowth * static_cast<float>(std::max(0, rounds - p.round)) : 0;
  return p.minerals >= kGrowthCap ? p.minerals : std::min(kGrowthCap + kMeanGrowth, p.minerals + grown);
}

void SeenPlanets::readLandingScreen(const GameState& s, int w) {
  SeenPlanet& p = planets_[w];
  p.seen = true;
  p.minerals = s.planet[w].minerals;   // "Available minerals:"
  p.mines = s.planet[w].mines;         // "Remaining mines:"
  p.robots = s.planet[w].robots != 0;  // the robots' messages of this landing
  p.round = rounds_;
}

void SeenPlanets::observe(const GameState& s, const KeyWait& wait) {
  if (s.currentPlayer == 1 && lastPlayer_ == 2) ++rounds_;
  if (s.currentPlayer != 0) lastPlayer_ = s.currentPlayer;
  const bool landed = s.placeKind == PlaceKind::Planet && s.placePlanet >= 1 && s.placePlanet <= kPlanets;
  if (askedPlanet_ != 0 && wait.place != WaitPlace::PlantMines && wait.place != WaitPlace::None) {
    // The question answered: the menu comes back after "N"; after "Y" the
    // screen says "Mines planted..." and the visit ends.
    if (wait.place != WaitPlace::PlanetMenu) planets_[askedPlanet_].mines += 1 + askedPods_;
    askedPlanet_ = 0;
  }
  if (!landed) return;
  if (wait.place == WaitPlace::PlanetMenu) readLandingScreen(s, s.placePlanet);
  if (wait.place == WaitPlace::PlantMines) {
    askedPlanet_ = s.placePlanet;
    askedPods_ = s.currentShipRecord().podCount;
  }
}

GameState SeenPlanets::view(const GameState& s) const {
  GameState v = s;
  for (int w = 1; w <= kPlanets; ++w) {
    const SeenPlanet& p = planets_[w];
    v.planet[w].minerals = expectedMinerals(p, rounds_);
    v.planet[w].mines = p.mines;
    v.planet[w].robots = p.robots ? 1.0f : 0.0f;
  }
  return v;
}

}  // namespace vastaron::opponent
