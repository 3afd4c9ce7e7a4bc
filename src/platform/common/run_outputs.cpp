// The files a run leaves behind.
#include "platform/common/run_outputs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/common/page_image.h"
#include "screen/number_form.h"
#include "screen/text_reader.h"
#include "state/save_records.h"

namespace vastaron {

// One line per tone, frequency then ticks, in the order given; no tones give an empty text.
std::string soundLog(const std::vector<Tone>& tones) {
  std::string log;
  for (const auto& t : tones) log += formatNumberBare(t.frequency) + " " + formatNumberBare(t.ticks) + "\n";
  return log;
}

void writeTextFile(const std::string& path, const std::string& text) {
  // Binary mode keeps each "\n" a single byte on Windows too, so the files are the same on every
  // platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a full disk may show only now; the test has to come after it.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

void writePngFile(const std::string& path, const Page& page) {
  std::string error;
  if (!writePagePng(page, path, error)) throw std::runtime_error("cannot write " + error);
}

// The directory must already exist; Run::open makes it. The first file that fails throws, leaving
// the earlier ones in place and the later ones unwritten.
void writeRunOutputs(const std::string& directory, const Page& visible, const std::vector<Tone>& tones,
                     const GameState& state) {
  const std::filesystem::path out(directory);
  writeTextFile((out / "screen.txt").string(), pageText(visible));
  writePngFile((out / "screen.png").string(), visible);
  writeTextFile((out / "sound.txt").string(), soundLog(tones));
  writeTextFile((out / "state.sav").string(), persistentStateText(state));
}

namespace {

// Number 7 gives "snap-007.txt"; 1000 simply takes four digits, and names sort in order up to 999.
std::string snapshotName(int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "snap-%03d.%s", n, extension);
  return name;
}

}  // namespace

// The text and the picture of one snapshot share its number; a number used again overwrites both.
void writeSnapshot(const Screen& screen, const std::string& directory, int number) {
  const std::filesystem::path dir(directory);
  writeTextFile((dir / snapshotName(number, "txt")).string(), pageText(screen.visiblePage()));
  writePngFile((dir / snapshotName(number, "png")).string(), screen.visiblePage());
}

}  // namespace vastaron
