// Monkey play: the whole program on a keyboard that presses seeded random keys
// from everything the game reacts to, game after game, watching that it never
// hangs and that the state stays sane whenever the turn moves on.
#pragma once

#include <cstdint>
#include <string>

namespace vastaron::monkey {

struct Settings {
  std::uint64_t seed = 1;
  long keys = 10000;          // key presses to play, over as many games as they last
  std::string gameDirectory;  // save slots; must exist and be writable
  std::string dataDirectory;  // where the picture file is
  // Longest a single step may go without polling the keyboard before the
  // run is given up as hung (a loop that never asks for a key).
  int stallSeconds = 120;
};

struct Report {
  long keysPlayed = 0;
  long games = 0;  // games started (a restart starts one too)
  long gameOvers = 0;
  long quits = 0;
  long restarts = 0;
  long turnChecks = 0;    // state checks made when the turn moved on
  long savesChecked = 0;  // slot files the games wrote, each loaded back and held to the ranges
  std::string failure;    // empty when nothing went wrong; names the seed otherwise
};

// Plays `settings.keys` keys. Never throws for a fault of the game it can
// see: a failed check or a game that stopped reacting ends the run with
// `failure` set. A crash is a crash (the sanitizer reports it); the seed is
// printed to standard error before the run starts so it can be replayed.
Report play(const Settings& settings);

// How to run one seed again from the command line, for failure messages.
std::string replayHint(std::uint64_t seed, long keys);

}  // namespace vastaron::monkey
