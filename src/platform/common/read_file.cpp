// Reading a whole input file, up to a bound.
#include "platform/common/read_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace vastaron {

std::string byteCountText(std::size_t bytes) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool isReadableRegularFile(const std::string& path, std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  switch (status.type()) {
    case fs::file_type::regular: return true;
    case fs::file_type::not_found: problem = "cannot be read: no such file"; break;
    case fs::file_type::directory: problem = "is a directory, not a regular file"; break;
    case fs::file_type::fifo: problem = "is a pipe, not a regular file"; break;
    case fs::file_type::character:
    case fs::file_type::block: problem = "is a device, not a regular file"; break;
    case fs::file_type::socket: problem = "is a socket, not a regular file"; break;
    default: problem = ec ? "cannot be read: " + ec.message() : "is not a regular file"; break;
  }
  return false;
}

bool readWholeFile(const std::string& path, std::string& text, std::string& problem, std::size_t maxBytes) {
  const std::string tooLarge = "is larger than " + byteCountText(maxBytes) + ", the most read from one file";
  // A directory opens like a file on some systems and reads as nothing.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    problem = "is a directory";
    return false;
  }
  // A regular file tells its size: one too large is refused unread.
  std::uintmax_t size = 0;
  if (std::filesystem::is_regular_file(status)) {
    size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
      problem = tooLarge;
      return false;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    problem = "cannot be read";
    return false;
  }
  // Anything else (a pipe, a device) is read in pieces until it ends or one
  // byte more than the bound has come.
  std::string bytes;
  if (!ec && size > 0) bytes.reserve(static_cast<std::size_t>(size));
  char piece[1 << 16];
  while (in) {
    in.read(piece, sizeof piece);  // the end of the file sets failbit, which is no read error
    bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) {
      problem = tooLarge;
      return false;
    }
  }
  if (in.bad()) {
    problem = "cannot be read";
    return false;
  }
  text = std::move(bytes);
  return true;
}

}  // namespace vastaron
