// Screenshots: the visible page saved as a PNG in the game directory, named
// after the moment it was taken so the files sort by time. An existing file is
// never overwritten: a second picture in the same millisecond gets _2, _3 ...
#pragma once

#include <chrono>
#include <string>

#include "screen/screen.h"

namespace vastaron {

// "vastaron-YYYYMMDD-HHMMSS-mmm" in local time, without the extension.
std::string screenshotStem(std::chrono::system_clock::time_point when);

// Saves the page; returns the file's path, or "" with `error` set.
std::string saveScreenshot(const Page& page, const std::string& directory, std::chrono::system_clock::time_point when,
                           std::string& error);

}  // namespace vastaron
