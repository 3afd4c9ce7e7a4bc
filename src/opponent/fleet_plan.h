// The hard computer's plans for the fleet as a whole, looked a round ahead:
// shots that finish a target together with the ships still to act this
// round, a fleet that waits sheltered on its StarPort until it is the
// stronger and then goes for one target together, the enemies closing on the
// StarPort first, and the credits spent on warships.
#pragma once

#include <optional>

#include "opponent/board.h"
#include "opponent/visits.h"
#include "state/game_state.h"

namespace vastaron::opponent {

// Our ships that still act this round after the current one (ships act in
// slot order) and can shoot at `at` from where they stand, with retro rockets
// from a move away.
std::vector<const Unit*> laterShooters(const Board& b, int currentSlot, Cell at);

// What this shot adds to destroying the target this round: the chance that
// the shots of the ships still to act destroy it with this shot, less the
// chance that they do without it, at the target's value.
float focusFireGain(const Board& b, const Unit& shooter, const ShotTarget& t, int currentSlot);

// Enemy warships that can be in reach of our StarPort within two of their
// turns: the nearest, when there is one.
std::optional<Cell> portThreat(const Board& b);

// Where a warship goes with the fleet. The fleet waits on our StarPort, where
// no shot reaches a ship (it would go at the StarPort), new ships join it at
// once and whatever comes in reach is shot at; it attacks only when it is
// clearly the stronger (its shots times its armor against theirs), or when
// the game has stood still too long. Then it goes for one target together:
// the enemy asset worth most for the travel of the whole fleet, and a ship
// ahead of the fleet's centre waits for it.
struct FleetGoal {
  bool valid = false;
  Cell at;
  bool exact = false;  // a cell to stand on (our StarPort, the fleet's centre), not a target
  bool guard = false;  // the threat to our StarPort
  const char* reason = "";
};
FleetGoal fleetGoal(const Board& b, const Unit& u, int rounds, int quietRounds);
// A side's warships' shots times their armor.
float fleetStrength(const std::vector<Unit>& fleet);

// The hard computer's purchase: three miners to keep the credits coming, then
// four-pod warships of two lasers and two missiles, a cheaper warship at once
// when the StarPort is threatened.
std::optional<Design> hardDesign(const GameState& s, int player);

// The loss expected from landing on a planet with `mines` mines: each blast
// takes 2 to 5 armor, and the blasts go on with a chance of 7 in 8.
float mineRisk(const Unit& u, float mines);

}  // namespace vastaron::opponent
