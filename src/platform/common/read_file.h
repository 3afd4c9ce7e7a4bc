// Input files: whether one is a regular file (keys files and record files,
// which are read as a stream, must be), and reading a small one whole (the
// picture file for the icon), never more than a bound.
#pragma once

#include <cstddef>
#include <string>

namespace vastaron {

// The most bytes read whole from one file, and the most of a record file the
// page holds once fetched; a larger one is refused. Little enough that a
// file without end, /dev/zero say, is refused at once.
inline constexpr std::size_t kMaxKeyFileBytes = std::size_t{16} << 20;

// The file's bytes as they are. On failure false, and `problem` says why:
// "is a directory", "cannot be read", or "is larger than 16 MB, the most read
// from one file". Pipes and devices are read up to the bound.
bool readWholeFile(const std::string& path, std::string& text, std::string& problem,
                   std::size_t maxBytes = kMaxKeyFileBytes);

// True when `path` names a regular file (through any symbolic link): what a
// keys file or a record file must be. False, with why ("is a pipe, not a
// regular file", "cannot be read: no such file"), for anything else: a pipe
// or a device would block or never end, and a directory holds no keys.
bool isReadableRegularFile(const std::string& path, std::string& problem);

// "16 MB" for a whole number of megabytes, "100 bytes" otherwise.
std::string byteCountText(std::size_t bytes);

}  // namespace vastaron
