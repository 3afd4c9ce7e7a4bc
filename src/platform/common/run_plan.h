// One run of the program, described once (from the command line, or from the
// page's address) and handed to a host: what feeds the keys, who is told of
// them, and how the run ends. The host adds only its own device (a keyboard,
// the page's key events, none headless), its pictures, its tones and its way
// of waiting; platform/common/run.h puts the rest together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/common/computer_keys.h"
#include "platform/common/network_play.h"

namespace vastaron {

// A computer-only game that would otherwise play for ever ends after this
// many rounds unless --rounds says otherwise.
inline constexpr int kComputerOnlyRounds = 1000;

struct RunPlan {
  // The first game's seed; a replay's or a network game's own seed wins.
  std::uint64_t seed = 1;
  std::string gameDirectory = ".";  // the save slots
  std::string dataDirectory;        // the installed picture file
  // Where the run's end leaves screen.txt, screen.png, sound.txt and
  // state.sav (always headless; the window only when asked).
  std::optional<std::string> outDirectory;

  // What feeds the keys, after the host's own device. At most one of a key
  // script, a replay and a network game; the computer plays beside a key
  // script, typing only for its own players.
  std::optional<std::string> keys;        // a key script
  std::optional<std::string> keysFile;    // or the file holding one
  std::optional<std::string> replayFile;  // a record file played back
  std::optional<std::string> replayText;  // or one already read (the page fetches its own)
  ComputerSettings computer;              // the players the computer plays from the start
  // The computer stands by for F2 even with no players (the window, the
  // page), except in a replay or a network game, whose keys are not its.
  bool computerOnCall = false;
  NetworkPlay* network = nullptr;  // a game with another machine (not owned)

  // Who listens, besides a network game: the record file written as the run
  // goes.
  std::optional<std::string> recordFile;
  // A record file that cannot be written leaves the run unrecorded instead
  // of refusing it (the page records every game on its own).
  bool recordMayFail = false;

  // How the run ends, besides the game's own end and the host's (a script
  // used up, a window closed): after this many rounds.
  std::optional<int> roundLimit;
  // The limit holds only while the computer plays both players: a person who
  // takes a player over with F2 plays on.
  bool roundLimitOnlyForComputers = false;
  // The end a replay's record names ends the run (headless); otherwise the
  // player takes over there (the window, the page).
  bool replayEndsRun = false;
};

}  // namespace vastaron
