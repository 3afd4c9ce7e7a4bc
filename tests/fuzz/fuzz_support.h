// What the fuzz targets share: a scratch game directory for the whole run and
// the way a broken promise is reported (libFuzzer keeps the input on abort).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "screen/screen.h"
#include "screen/text_reader.h"

namespace vastaron::fuzzing {

// Where the scratch directory goes: in memory (/dev/shm) where the machine has
// it. Every input is written to a file, and on a disk's file system writing
// over a file flushes it to the disk, which took a third of a restore's time.
inline std::filesystem::path scratchParent() {
  std::error_code ec;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec) &&
      ::access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// One directory for the run, removed at exit. Kept on the heap so it is still
// there when the exit handler runs after the statics are gone.
inline const std::string& scratchDirectory() {
  static const std::string* dir = [] {
    namespace fs = std::filesystem;
    auto* made = new std::string((scratchParent() / "vastaron-fuzz-XXXXXX").string());
    if (!mkdtemp(made->data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*dir, ec);
    });
    return made;
  }();
  return *dir;
}

// Puts the input into a file of the game directory, as it is.
inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

// Whether row r (1-25) of the visible page begins with `text` (printable
// ASCII) and a blank cell after it, read back cell by cell up to the first
// that differs: reading back the whole page took half of a restore's time.
inline bool rowBegins(const Screen& screen, int row, const std::string& text) {
  const std::string expected = text + ' ';
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (readCell(screen.visiblePage(), row, static_cast<int>(i) + 1) != static_cast<unsigned char>(expected[i]))
      return false;
  return true;
}

// Stops the run when what was fuzzed broke one of its promises.
inline void check(bool ok, const char* target, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s broke its promise: %s\n", target, what);
  std::abort();
}

}  // namespace vastaron::fuzzing
