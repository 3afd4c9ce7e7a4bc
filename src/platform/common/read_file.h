// Reading an input file given on the command line (a key script, a record
// file) whole, never more than a bound.
#pragma once

#include <cstddef>
#include <string>

namespace vastaron {

// The most bytes read from one file of keys (a key script, a record file); a
// larger one is refused. Far more than any script or recording a person makes
// (a record line is about 8 bytes), and little enough that a file without
// end, /dev/zero say, is refused at once.
inline constexpr std::size_t kMaxKeyFileBytes = std::size_t{16} << 20;

// The file's bytes as they are. On failure false, and `problem` says why:
// "is a directory", "cannot be read", or "is larger than 16 MB, the most read
// from one file". Pipes and devices are read up to the bound.
bool readWholeFile(const std::string& path, std::string& text, std::string& problem,
                   std::size_t maxBytes = kMaxKeyFileBytes);

// "16 MB" for a whole number of megabytes, "100 bytes" otherwise.
std::string byteCountText(std::size_t bytes);

}  // namespace vastaron
