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

// Writes snap-NNN.txt and snap-NNN.png (NNN = `number`, from 1) of the visible
// page into `directory`: a key script's {Snap}.
void writeSnapshot(const Screen& screen, const std::string& directory, int number);

// The files a run leaves, as a run writes them: both writers, or none for a
// host that leaves no files (the page, which has no PNG writer).
struct RunFileWriters {
  void (*outputs)(const std::string& directory, const Page& visible, const std::vector<Tone>& tones,
                  const GameState& state) = nullptr;
  void (*snapshot)(const Screen& screen, const std::string& directory, int number) = nullptr;
};
inline RunFileWriters runFileWriters() { return {writeRunOutputs, writeSnapshot}; }

}  // namespace vastaron
