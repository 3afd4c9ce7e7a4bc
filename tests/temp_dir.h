// Scratch directories for tests that read and write real files: each test gets
// one of its own and it is cleaned away afterwards, pass or fail.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vastaron::testing {

// A fresh, empty directory of its own under the system's temporary directory
// (mkdtemp, so parallel test processes never share one), removed with
// everything in it when it goes out of scope.
struct TempDir {
  std::filesystem::path path;

  // Makes vastaron-<label>-XXXXXX, the X's filled in by mkdtemp.
  explicit TempDir(const std::string& label = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("vastaron-" + label + "-XXXXXX")).string();
#ifdef _WIN32
    // No mkdtemp: random names until one is made new.
    std::random_device random;
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
      for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i) pattern[i] = letters[random() % letters.size()];
      std::error_code ec;
      if (std::filesystem::create_directory(pattern, ec)) {
        path = pattern;
        return;
      }
    }
    throw std::runtime_error("cannot make a temporary directory from " + pattern);
#else
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary directory from " + pattern);
    path = pattern;
#endif
  }

  // Removes the directory and its contents; a failure is ignored, since a
  // destructor must not throw and a left-over scratch directory harms nothing.
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string str() const { return path.string(); }

  // The full name of a file inside the directory.
  std::string file(const std::string& name) const { return (path / name).string(); }

  // Writes text to a file inside the directory, byte for byte.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
  }
};

// A file's bytes as they are; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace vastaron::testing
