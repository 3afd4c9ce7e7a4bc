// What the fuzz targets share: a scratch game directory for the whole run and
// the way a broken promise is reported (libFuzzer keeps the input on abort).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vastaron::fuzzing {

// One directory for the run, removed at exit. Kept on the heap so it is still
// there when the exit handler runs after the statics are gone.
inline const std::string& scratchDirectory() {
  static const std::string* dir = [] {
    namespace fs = std::filesystem;
    auto* made = new std::string((fs::temp_directory_path() / "vastaron-fuzz-XXXXXX").string());
    if (!mkdtemp(made->data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*dir, ec);
    });
    return made;
  }();
  return *dir;
}

// Stops the run when what was fuzzed broke one of its promises.
inline void check(bool ok, const char* target, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s broke its promise: %s\n", target, what);
  std::abort();
}

}  // namespace vastaron::fuzzing
