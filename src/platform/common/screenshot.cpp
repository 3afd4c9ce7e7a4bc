// Screenshots.
#include "platform/common/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/common/page_image.h"

namespace vastaron {
namespace {

// More pictures than this in one millisecond is something gone wrong.
constexpr int kMaxSameMoment = 100;

}  // namespace

std::string screenshotStem(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(when);
  // The remainder is negative for a moment before 1970, which is why 1000 is added to it below.
  const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm local{};
#ifdef _WIN32
  // The two platform calls take the same arguments in opposite order.
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  char stem[64];
  const std::size_t n = std::strftime(stem, sizeof stem, "vastaron-%Y%m%d-%H%M%S", &local);
  // strftime returns the length without the terminator, so the milliseconds are appended right
  // after the seconds; three digits, such as -007, keep names sorting by time.
  std::snprintf(stem + n, sizeof stem - n, "-%03d", static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return stem;
}

std::string saveScreenshot(const Page& page, const std::string& directory, std::chrono::system_clock::time_point when,
                           std::string& error) {
  const std::string stem = screenshotStem(when);
  for (int n = 1; n <= kMaxSameMoment; ++n) {
    const std::string name = n == 1 ? stem + ".png" : stem + "_" + std::to_string(n) + ".png";
    const std::string path = (std::filesystem::path(directory) / name).string();
    bool existed = false;
    if (writeNewPagePng(page, path, existed, error)) {
      error.clear();
      return path;
    }
    // A taken name leads to the next suffix, _2 after the plain one. Any other failure would hit
    // the next name as well, so it ends the search with the writer's error.
    if (!existed) return "";
  }
  error = "too many pictures at " + stem;
  return "";
}

}  // namespace vastaron
