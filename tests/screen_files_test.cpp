#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen/files.h"
#include "screen/screen.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

struct ScreenFiles : ::testing::Test {
  testing::TempDir temp{"screen-files"};
  const fs::path& dir = temp.path;
  SequentialFiles files;
  void SetUp() override { files.setDirectory(dir.string()); }
  void TearDown() override { files.closeAll(); }
  void writeRaw(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  std::string readRaw(const std::string& name) { return testing::readFile(dir / name); }
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
};

TEST_F(ScreenFiles, WritesRecordsWithQuotesCommasAndCrLf) {
  EXPECT_EQ(formatRecord({std::string("S.S. Ace"), 1.5f, -2.0f, 0.75f, 36000.0f}), "\"S.S. Ace\",1.5,-2,.75,36000");
  ASSERT_EQ(files.openOutput("A.TXT"), 0);
  EXPECT_EQ(files.writeItems({std::string("x"), 3.0f}), 0);
  EXPECT_EQ(files.writeItems({}), 0);
  EXPECT_EQ(files.closeAll(), 0);
  EXPECT_EQ(readRaw("A.TXT"), "\"x\",3\r\n\r\n");
}

TEST_F(ScreenFiles, ReadsItemsBack) {
  writeRaw("B.TXT",
           "\"Ace, Inc.\",  12.5 ,-3\r\n"
           "  \"quoted\" junk,7\n"
           "plain text , 4E2,abc\r\n"
           "12abc,\"last\"");
  ASSERT_EQ(files.openInput("B.TXT"), 0);
  std::string s;
  float v = -1;
  EXPECT_EQ(files.readString(s), 0);
  EXPECT_EQ(s, "Ace, Inc.");
  EXPECT_EQ(files.readNumber(v), 0);
  EXPECT_EQ(v, 12.5f);
  EXPECT_EQ(files.readNumber(v), 0);
  EXPECT_EQ(v, -3.0f);
  EXPECT_EQ(files.readString(s), 0);  // what follows the closing quote is passed over
  EXPECT_EQ(s, "quoted");
  EXPECT_EQ(files.readNumber(v), 0);  // an LF alone ends a line too
  EXPECT_EQ(v, 7.0f);
  EXPECT_EQ(files.readString(s), 0);
  EXPECT_EQ(s, "plain text");
  EXPECT_EQ(files.readNumber(v), 0);
  EXPECT_EQ(v, 400.0f);
  EXPECT_EQ(files.readNumber(v), 0);  // text that is not a number reads as 0
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(files.readNumber(v), 0);  // the longest numeric prefix
  EXPECT_EQ(v, 12.0f);
  EXPECT_EQ(files.readString(s), 0);  // the last item needs no line end
  EXPECT_EQ(s, "last");
  v = 99;
  EXPECT_EQ(files.readNumber(v), errcode::InputPastEnd);
  EXPECT_EQ(v, 99.0f);
  s = "kept";
  EXPECT_EQ(files.readString(s), errcode::InputPastEnd);
  EXPECT_EQ(s, "kept");
}

TEST_F(ScreenFiles, WrittenRecordsReadBackTheSame) {
  const std::vector<float> numbers = {0, -1, 0.75f, 123.45f, 1.5e8f, 1e-9f, 9999999};
  ASSERT_EQ(files.openOutput("C.TXT"), 0);
  for (float n : numbers) ASSERT_EQ(files.writeItems({std::string("n"), n}), 0);
  ASSERT_EQ(files.closeAll(), 0);
  ASSERT_EQ(files.openInput("C.TXT"), 0);
  for (float n : numbers) {
    std::string s;
    float v = 0;
    ASSERT_EQ(files.readString(s), 0);
    ASSERT_EQ(files.readNumber(v), 0);
    EXPECT_EQ(s, "n");
    EXPECT_EQ(v, n);
  }
}

TEST_F(ScreenFiles, ReportsTheRunTimeErrors) {
  float v = 5;
  std::string s = "same";
  EXPECT_EQ(files.readNumber(v), errcode::BadFileNumber);  // nothing open
  EXPECT_EQ(files.readString(s), errcode::BadFileNumber);
  EXPECT_EQ(files.writeItems({1.0f}), errcode::BadFileNumber);
  EXPECT_EQ(files.closeAll(), 0);
  EXPECT_EQ(files.openInput("MISSING.TXT"), errcode::FileNotFound);
  EXPECT_EQ(files.openInput("NO_DIR/X.TXT"), errcode::PathNotFound);
  EXPECT_EQ(files.openOutput("NO_DIR/X.TXT"), errcode::PathNotFound);
  EXPECT_EQ(files.openOutput(std::string(300, 'n')), errcode::BadFileName);
  fs::create_directory(dir / "SUB");
  EXPECT_EQ(files.openInput("SUB"), errcode::PathFileAccess);
  EXPECT_EQ(files.openOutput("SUB"), errcode::PathFileAccess);
  EXPECT_FALSE(files.isOpen());

  ASSERT_EQ(files.openOutput("OUT.TXT"), 0);
  EXPECT_EQ(files.openInput("OUT.TXT"), errcode::FileAlreadyOpen);
  EXPECT_EQ(files.openOutputSafely("OTHER.TXT"), errcode::FileAlreadyOpen);
  EXPECT_EQ(files.readNumber(v), errcode::BadFileMode);
  EXPECT_EQ(files.closeAll(), 0);
  ASSERT_EQ(files.openInput("OUT.TXT"), 0);
  EXPECT_EQ(files.writeItems({1.0f}), errcode::BadFileMode);
  EXPECT_EQ(files.readNumber(v), errcode::InputPastEnd);
  EXPECT_EQ(v, 5.0f);
  EXPECT_EQ(s, "same");
}

TEST_F(ScreenFiles, ResolvesRelativeNamesInTheGameDirectory) {
  EXPECT_EQ(files.resolve("VASTARON.SV1"), (dir / "VASTARON.SV1").string());
  EXPECT_EQ(files.resolve("/tmp/x"), "/tmp/x");
  SequentialFiles here;
  EXPECT_EQ(here.resolve("A"), "A");
#ifdef _WIN32
  // Every rooted Windows name is taken as it is, whatever its drive.
  for (const std::string name : {"C:\\games\\VASTARON.SV1", "Z:/tmp/x", "\\x", "\\\\server\\share\\x"})
    EXPECT_EQ(files.resolve(name), name);
#endif
}

TEST_F(ScreenFiles, SafeSaveReplacesTheFileOnlyWhenComplete) {
  writeRaw("SAVE.SV1", "old game\r\n");
  ASSERT_EQ(files.openOutputSafely("SAVE.SV1"), 0);
  ASSERT_EQ(files.writeItems({std::string("new"), 1.0f}), 0);
  EXPECT_EQ(readRaw("SAVE.SV1"), "old game\r\n");  // untouched until the close
  EXPECT_EQ(files.closeAll(), 0);
  EXPECT_EQ(readRaw("SAVE.SV1"), "\"new\",1\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"SAVE.SV1"});  // no temporary file left

  // A save that is never closed (the run ends in the middle) changes nothing.
  {
    SequentialFiles interrupted;
    interrupted.setDirectory(dir.string());
    ASSERT_EQ(interrupted.openOutputSafely("SAVE.SV1"), 0);
    ASSERT_EQ(interrupted.writeItems({std::string("half")}), 0);
  }
  EXPECT_EQ(readRaw("SAVE.SV1"), "\"new\",1\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"SAVE.SV1"});
}

// Two games saving one slot at once: each writes a temporary file of its own,
// locked, which the other's clean-up leaves alone, and the slot ends as the
// whole game of the save closed last. A leftover nobody holds is removed.
TEST_F(ScreenFiles, SavesOfOneSlotAtOnceNeverShareOrRemoveEachOthersFile) {
  writeRaw("SAVE.SV1", "old game\r\n");
  writeRaw(".SAVE.SV1.tmp99999", "left by a killed save");
  SequentialFiles first, second;
  first.setDirectory(dir.string());
  second.setDirectory(dir.string());
  ASSERT_EQ(first.openOutputSafely("SAVE.SV1"), 0);
  ASSERT_EQ(first.writeItems({std::string("first")}), 0);
  EXPECT_EQ(entries().size(), 2u);  // the slot and the first's file; the leftover went
  ASSERT_EQ(second.openOutputSafely("SAVE.SV1"), 0);
  second.removeLeftovers("SAVE.SV1");
  ASSERT_EQ(second.writeItems({std::string("second")}), 0);
  EXPECT_EQ(entries().size(), 3u);
  EXPECT_EQ(second.closeAll(), 0);
  EXPECT_EQ(readRaw("SAVE.SV1"), "\"second\"\r\n");
  EXPECT_EQ(first.closeAll(), 0);
  EXPECT_EQ(readRaw("SAVE.SV1"), "\"first\"\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"SAVE.SV1"});
}

// A slot the player may not write keeps its game and the save fails with
// "Permission denied", as opening it for output would.
TEST_F(ScreenFiles, AReadOnlySlotIsNotReplaced) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
#endif
  writeRaw("SAVE.SV2", "old game\r\n");
  fs::permissions(dir / "SAVE.SV2", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(files.openOutputSafely("SAVE.SV2"), errcode::PermissionDenied);
  EXPECT_FALSE(files.isOpen());
  fs::permissions(dir / "SAVE.SV2", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(readRaw("SAVE.SV2"), "old game\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"SAVE.SV2"});
}

// POSIX only: a file-size limit.
#ifndef _WIN32
// Writes fail once the file passes a size limit; the limit is lifted again at
// the end of the scope.
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
};

TEST_F(ScreenFiles, FailedSafeSaveLeavesTheOldFileIntact) {
  writeRaw("SAVE.SV2", "old game\r\n");
  Screen screen;
  screen.setDirectory(dir.string());
  std::vector<int> codes;
  // The game's handler closes all files after reporting.
  screen.setErrorHandler([&](int code) {
    codes.push_back(code);
    screen.closeAll();
  });
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(screen.openOutputSafely("SAVE.SV2"));
    bool allWritten = true;
    for (int i = 0; i < 2000 && allWritten; ++i)
      allWritten = screen.writeItems({std::string("a record of the saved game"), static_cast<float>(i)});
    if (allWritten) screen.closeAll();  // the failure may only show when the buffer is flushed
  }
  ASSERT_FALSE(codes.empty());
  EXPECT_TRUE(codes[0] == errcode::DeviceIO || codes[0] == errcode::DiskFull) << codes[0];
  EXPECT_EQ(readRaw("SAVE.SV2"), "old game\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"SAVE.SV2"});
  // After the handler closed the file, a further write is error 52.
  EXPECT_FALSE(screen.writeItems({1.0f}));
  EXPECT_EQ(codes.back(), errcode::BadFileNumber);
}
#endif

TEST_F(ScreenFiles, ScreenWrappersReportAndKeepTheTarget) {
  Screen screen;
  screen.setDirectory(dir.string());
  std::vector<int> codes;
  screen.setErrorHandler([&](int code) { codes.push_back(code); });
  float v = 8;
  EXPECT_FALSE(screen.openInput("NOPE"));
  EXPECT_FALSE(screen.readNumber(v));
  EXPECT_EQ(v, 8.0f);
  EXPECT_EQ(codes, (std::vector<int>{errcode::FileNotFound, errcode::BadFileNumber}));
}

}  // namespace
}  // namespace vastaron
