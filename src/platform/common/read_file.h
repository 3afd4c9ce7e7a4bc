// Reading an input file given on the command line (a key script, a record
// file) whole.
#pragma once

#include <string>

namespace vastaron {

// The file's bytes as they are. On failure false, and `problem` says why:
// "is a directory" or "cannot be read".
bool readWholeFile(const std::string& path, std::string& text, std::string& problem);

}  // namespace vastaron
