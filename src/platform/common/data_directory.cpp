// Finding the installed picture file's directory from the program's own place.
#include "platform/common/data_directory.h"

#include <filesystem>
#include <system_error>

namespace vastaron {

std::string findDataDirectory() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path here = exe.parent_path();
    if (fs::is_regular_file(here / "VASTARON.DAT", ec)) return here.string();
    const fs::path shared = here.parent_path() / "share" / "vastaron";
    const bool installed = here.filename() == "games" || here.filename() == "bin";
    if (installed && fs::is_regular_file(shared / "VASTARON.DAT", ec)) return shared.string();
  }
  return VASTARON_INSTALLED_DATA_DIR;
}

}  // namespace vastaron
