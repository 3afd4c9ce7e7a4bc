// What the computer player does at its own StarPort, on a planet, at the
// Galactic Space Port and in the shipyard: each menu's next key, the answers
// to their questions and the lines it types.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "opponent/board.h"
#include "opponent/level.h"
#include "screen/key_wait.h"
#include "state/game_state.h"

namespace vastaron::opponent {

struct MenuChoice {
  std::string key;
  const char* reason = "";
  // What the visit is worth when it goes on with this key; 0 when the visit
  // has nothing left to do.
  float value = 0;
  // The key spends the ship's action (a sale, a repair, a load, a purchase).
  bool spends = false;
};

// The next key of a visit for the current ship, from the state. A visit never
// ends with C unless the ship still has a use for its action; it never
// presses an item the game would refuse.
MenuChoice starPortChoice(const GameState& s, Level level);
MenuChoice planetChoice(const GameState& s, Level level);
MenuChoice spacePortChoice(const GameState& s, Level level);
// What docking or landing where the current ship stands is worth now, and
// whether the visit spends the action (else the ship acts afterwards).
MenuChoice visitWorth(const GameState& s, Level level);

// Armor points to repair at this price: as many as needed and affordable.
int repairCount(const GameState& s, float pricePerPoint);
// A legal place for a new StarPort: far from the enemy's ships, near ours.
Cell newPortPlace(const GameState& s);
// Whether a new StarPort is worth a chosen place (the old one is under fire).
bool wantsNewPortPlace(const GameState& s);

// Where a ship's cargo sells best: its own StarPort or the Space Port, net of
// the turns it takes to get there.
struct Market {
  Cell at;
  bool home = false;
  float net = 0;
};
std::optional<Market> bestMarket(const Board& b, const Unit& u);

// A design for the shipyard.
struct Design {
  int pods = 0;
  std::array<char, 5> pod{};  // pod[1..pods]: 'L', 'M', 'C'
  bool retros = false;
  bool robot = false;
  float cost = 0;
};
// A design's fighting strength: shots times armor, a little more for speed
// and retro rockets.
float strengthOf(const Design& d);
// Every warship design of lasers and missiles, with and without retro
// rockets and Robot control, priced.
std::vector<Design> warshipDesigns();
// A design from its pod codes ("LM", "CC"), priced.
Design designOf(const std::string& pods);
// The player's live ships with more cargo pods than weapon pods.
int minersOf(const GameState& s, int player);
// What the player should buy now, if anything.
std::optional<Design> wantedDesign(const GameState& s, int player, Level level);
// The shipyard's next key for its design screen (and its sub-menus).
std::string shipyardKey(const GameState& s, int player, WaitPlace place, Level level);
// The same for a design of one's own (nothing: leave the shipyard).
std::string shipyardKeyFor(const GameState& s, int player, WaitPlace place, const std::optional<Design>& want);
// A name from the game's table for a new ship, without the "S.S. " prefix.
std::string christening(int player, int slot);

}  // namespace vastaron::opponent
