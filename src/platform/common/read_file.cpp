// Reading a whole input file.
#include "platform/common/read_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vastaron {

bool readWholeFile(const std::string& path, std::string& text, std::string& problem) {
  // A directory opens like a file on some systems and reads as nothing.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    problem = "is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    problem = "cannot be read";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();  // an empty file sets failbit, which is no read error
  if (in.bad()) {
    problem = "cannot be read";
    return false;
  }
  text = bytes.str();
  return true;
}

}  // namespace vastaron
