// What a person at the shared screen knows of the planets: where they are
// (the map shows them), and their minerals, mines and robots only as the last
// landing screen showed them, whoever landed. Minerals grow by a round's mean
// on a planet seen with robots; mines planted where the screen said "Mines
// planted..." are added. The hard computer plays on this view of the game.
#pragma once

#include <array>

#include "screen/key_wait.h"
#include "state/game_state.h"

namespace vastaron::opponent {

struct SeenPlanet {
  bool seen = false;
  float minerals = 0, mines = 0;
  bool robots = false;
  int round = 0;  // the round it was last seen in
};

class SeenPlanets {
 public:
  // Called at every poll with what the screen waits on.
  void observe(const GameState& s, const KeyWait& wait);
  // The state with every planet's minerals, mines and robots replaced by what
  // was seen of them (nothing for a planet never landed on).
  GameState view(const GameState& s) const;
  const SeenPlanet& planet(int w) const { return planets_[w]; }
  int rounds() const { return rounds_; }

 private:
  void readLandingScreen(const GameState& s, int w);

  std::array<SeenPlanet, kPlanets + 1> planets_{};
  int rounds_ = 0;
  int lastPlayer_ = 0;
  // A "Plant nuclear mines?" question is open on this planet, planted by a
  // ship of this many pods when the landing screen does not come back.
  int askedPlanet_ = 0;
  float askedPods_ = 0;
};

// The minerals a planet is thought to hold `rounds` after it was seen.
float expectedMinerals(const SeenPlanet& p, int rounds);

}  // namespace vastaron::opponent
