// The headless run: the game on a scripted keyboard, no window and no audio,
// ending with screen.txt, screen.png, sound.txt and state.sav in the output
// directory and an "ended: ..." line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/common/program_loop.h"

namespace vastaron {

struct HeadlessSettings {
  std::uint64_t seed = 1;
  std::optional<std::string> keys;      // the key script itself
  std::optional<std::string> keysFile;  // or a file holding it
  std::string gameDirectory = ".";
  std::string outDirectory = ".";
  std::string dataDirectory;
};

// Exit status: 0 when the run ended by its script, a quit or the game's end;
// 2 for a bad key script or output directory; 1 for anything else.
int runHeadless(const HeadlessSettings& settings, const ProgramFunction& program,
                std::ostream& out, std::ostream& err);

const char* endedLine(ProgramEnd::Reason reason);

}  // namespace vastaron
