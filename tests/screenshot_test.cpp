/*
 * Checks how screenshot files are named and saved, using one fixed moment and a scratch folder for
 * each test. The fixture sets the process's time zone to UTC before a test and puts the earlier
 * setting back afterwards, so the expected names hold on a machine in any zone. Saving is tested
 * against a name already taken and against a folder that doesn't exist.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/screenshot.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

using testing::readFile;

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied because setTz changes the environment, after which the pointer from getenv may no
    // longer be valid.
    if (tz) oldTz = tz;
    // Kept apart from oldTz so that a TZ set to an empty text is told from one that was not set.
    hadTz = tz != nullptr;
    setTz("UTC0");
  }
  void TearDown() override { setTz(hadTz ? oldTz.c_str() : nullptr); }
  // The time zone of this process; null for the system's.
  static void setTz(const char* zone) {
#ifdef _WIN32
    ::_putenv_s("TZ", zone ? zone : "");
    ::_tzset();
#else
    if (zone)
      ::setenv("TZ", zone, 1);
    else
      ::unsetenv("TZ");
    ::tzset();
#endif
  }
  testing::TempDir temp{"shots"};
  // Refers into `temp`, so it must be declared after it: members are initialised in order of
  // declaration.
  const fs::path& dir = temp.path;
  std::string oldTz;
  bool hadTz = false;
};

const system_clock::time_point kMoment =
    sys_days{year{2026} / 12 / 30} + hours{4} + minutes{55} + seconds{1} + milliseconds{123};

TEST_F(Screenshot, NamedAfterTheMomentSoTheySortByTime) {
  EXPECT_EQ(screenshotStem(kMoment), "vastaron-20261230-045501-123");
  // 123 + 877 milliseconds make a full second, so the carry must reach the seconds field and leave
  // 000.
  EXPECT_EQ(screenshotStem(kMoment + milliseconds{877}), "vastaron-20261230-045502-000");
  EXPECT_EQ(screenshotStem(sys_days{year{2027} / 1 / 2} + milliseconds{7}), "vastaron-20270102-000000-007");
}

// Pictures taken in the same millisecond get their own files, in order, and an
// existing file is never written over.
TEST_F(Screenshot, NeverOverwritesAFile) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first save.
  std::ofstream(dir / "vastaron-20261230-045501-123.png") << "kept";
  Page page{};
  page[0] = 4;
  std::vector<std::string> saved;
  for (int i = 0; i < 3; ++i) {
    std::string error;
    saved.push_back(saveScreenshot(page, dir.string(), kMoment, error));
    EXPECT_EQ(error, "");
  }
  // The plain name is taken, so numbering starts at _2 and goes up by one for each save.
  EXPECT_EQ(saved, (std::vector<std::string>{(dir / "vastaron-20261230-045501-123_2.png").string(),
                                             (dir / "vastaron-20261230-045501-123_3.png").string(),
                                             (dir / "vastaron-20261230-045501-123_4.png").string()}));
  EXPECT_EQ(readFile(dir / "vastaron-20261230-045501-123.png"), "kept");
  // A PNG file starts with a byte that is not a letter; the name follows at offset 1.
  EXPECT_EQ(readFile(saved[0]).substr(1, 3), "PNG");
  // Sorted by name, the first picture of the moment comes first.
  EXPECT_LT(std::string("vastaron-20261230-045501-123.png"), std::string("vastaron-20261230-045501-123_2.png"));

  std::string error;
  // Failure shows as an empty name, with the reason in `error`, which must mention the path.
  EXPECT_EQ(saveScreenshot(page, (dir / "missing").string(), kMoment, error), "");
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace vastaron
