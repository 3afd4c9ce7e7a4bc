// What a run leaves behind in its output directory: screen.txt (the visible
// page read back as text), screen.png, sound.txt (one "frequency ticks" line
// per tone) and state.sav (the game's persistent state in the save-file form).
// The headless runner always writes them; the window does when given --out.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "state/game_state.h"

namespace vastaron {

struct Tone {
  float frequency;
  float ticks;
};

// "frequency ticks" lines, one per tone.
std::string soundLog(const std::vector<Tone>& tones);
// Writes text to a file; throws std::runtime_error naming it on failure.
void writeTextFile(const std::string& path, const std::string& text);
// Writes the page as PNG; throws std::runtime_error naming it on failure.
void writePngFile(const std::string& path, const Page& page);

// Writes all four files into `directory` (which must exist); throws
// std::runtime_error naming the first file that cannot be written.
void writeRunOutputs(const std::string& directory, const Page& visible, const std::vector<Tone>& tones,
                     const GameState& state);

// Makes the output directory (and its parents); false when it cannot be made.
bool makeOutputDirectory(const std::string& directory);
// The same for a program's --out option: a directory that cannot be made is
// reported on `err`.
bool makeOutputDirectory(const std::string& directory, std::ostream& err);

}  // namespace vastaron
