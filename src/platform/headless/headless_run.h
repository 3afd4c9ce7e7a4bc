// The headless run: the game on a scripted keyboard (or a recording), no
// window and no audio, ending with screen.txt, screen.png, sound.txt and
// state.sav in the output directory and an "ended: ..." line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/common/computer_keys.h"
#include "platform/common/network_play.h"
#include "platform/common/program_loop.h"
#include "platform/common/record_file.h"

namespace vastaron {

struct HeadlessSettings {
  std::uint64_t seed = 1;
  std::optional<std::string> keys;           // the key script itself
  std::optional<std::string> keysFile;       // or a file holding it
  std::optional<Recording> replay;           // or a recorded game (its seed wins)
  std::optional<std::string> recordFile;     // write the keys pressed here
  std::optional<ComputerSettings> computer;  // players the computer plays
  std::string gameDirectory = ".";
  std::string outDirectory = ".";
  std::string dataDirectory;
  // A game with another machine (not owned): its seed is the game's, and the
  // key script types only while it is this side's turn.
  NetworkPlay* network = nullptr;
};

// Exit status: 0 when the run ended by its script, a quit, the game's end or
// (over the network) the other side's leaving;
// 2 for a bad key script, output directory or record file; 1 for anything
// else, a replay the game ended before all its keys were played included.
int runHeadless(const HeadlessSettings& settings, const ProgramFunction& program, std::ostream& out, std::ostream& err);

const char* endedLine(ProgramEnd::Reason reason);

}  // namespace vastaron
