// Finding the installed picture file and window program from the program's own
// place.
#include "platform/common/data_directory.h"

#include <filesystem>
#include <system_error>

#include "screen/system_calls.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* kWindowProgramName = "vastaron-window.exe";
#else
constexpr const char* kWindowProgramName = "vastaron-window";
#endif

// The directory this program was started from; empty when unknown.
fs::path programDirectory() { return sys::programFile().parent_path(); }

// The installation prefix of a program in PREFIX/games, PREFIX/bin or
// PREFIX/libexec/vastaron; empty for any other place.
fs::path installPrefix(const fs::path& here) {
  if (here.filename() == "games" || here.filename() == "bin") return here.parent_path();
  if (here.filename() == "vastaron" && here.parent_path().filename() == "libexec")
    return here.parent_path().parent_path();
  return {};
}

}  // namespace

std::string findDataDirectory() {
  std::error_code ec;
  if (const fs::path here = programDirectory(); !here.empty()) {
    if (fs::is_regular_file(here / "VASTARON.DAT", ec)) return here.string();
    const fs::path prefix = installPrefix(here);
    const fs::path shared = prefix / "share" / "vastaron";
    if (!prefix.empty() && fs::is_regular_file(shared / "VASTARON.DAT", ec)) return shared.string();
  }
  return VASTARON_INSTALLED_DATA_DIR;
}

std::string findWindowProgram() {
  std::error_code ec;
  if (const fs::path here = programDirectory(); !here.empty()) {
    if (fs::is_regular_file(here / kWindowProgramName, ec)) return (here / kWindowProgramName).string();
    const fs::path prefix = installPrefix(here);
    const fs::path installed = prefix / "libexec" / "vastaron" / kWindowProgramName;
    if (!prefix.empty() && fs::is_regular_file(installed, ec)) return installed.string();
  }
  return VASTARON_INSTALLED_WINDOW_PROGRAM;
}

}  // namespace vastaron
