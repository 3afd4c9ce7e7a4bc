// The run-time error handler and the game's message table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "play/error_handler.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestGame;

TEST(ErrorHandlerMessages, TableWording) {
  const std::pair<int, const char*> cases[] = {
      {2, "Syntax Error"},
      {4, "Out of Data"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {56, "FIELD statement inactive"},
      {62, "Input past end of file"},
      {69, "Communication buffer overflow"},
      {72, "Disk-media error"},
      {75, "Path/File access error"},
      {76, "Path not found"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(errorMessage(code), text) << code;
}

// Walks a range wider than the table, so gaps such as 8 and 12, negative codes and codes past 76
// must all give an empty text.
TEST(ErrorHandlerMessages, ExactlyTheTableHasMessages) {
  const std::set<int> table{2,  3,  4,  5,  6,  7,  9,  10, 11, 13, 14, 16, 19, 20, 24, 25, 27, 39, 40, 50, 51, 52,
                            53, 54, 55, 56, 57, 58, 59, 61, 62, 63, 64, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76};
  for (int code = -5; code <= 300; ++code) EXPECT_EQ(errorMessage(code).empty(), table.count(code) == 0) << code;
}

TEST(ErrorHandlerReport, BeepsThenShowsCodeAndMessageInTheTopRows) {
  TestGame t;
  // Starts away from the top to show that the report picks its own rows instead of printing at the
  // cursor.
  t.screen.locate(10, 40);
  onRunTimeError(t.game, 53);
  // One beep is recorded as one tone, so this also rules out a repeated report.
  ASSERT_EQ(t.host.tones.size(), 1u);
  EXPECT_EQ(t.row(1).substr(0, 15), "ERROR CODE 53  ");
  EXPECT_EQ(t.text(1), "ERROR CODE 53");
  EXPECT_EQ(t.text(2), "File not found");
  EXPECT_EQ(t.text(3), "");
  EXPECT_EQ(t.screen.cursorRow(), 3);
  EXPECT_EQ(t.screen.cursorColumn(), 1);
  EXPECT_TRUE(t.host.keys.empty());
}

TEST(ErrorHandlerReport, CodesWithoutAMessageLeaveRowTwoEmpty) {
  for (int code : {1, 8}) {
    TestGame t;
    onRunTimeError(t.game, code);
    EXPECT_EQ(t.text(1), "ERROR CODE " + std::to_string(code));
    EXPECT_EQ(t.text(2), "");
    // The message line is used up even when empty, so the cursor ends in the same place as for a
    // known code.
    EXPECT_EQ(t.screen.cursorRow(), 3);
  }
}

// The report goes to the active page in the current colour and changes
// neither; nothing else on the page is cleared.
TEST(ErrorHandlerReport, KeepsColourPagesAndTheRestOfTheScreen) {
  TestGame t;
  t.screen.locate(5, 1);
  t.screen.printText("still here");
  t.screen.setColor(14);
  // Drawing goes to page 1 while page 0 is shown. rowOf() names its page, whereas text() reads the
  // visible one, so the two together tell where the report landed.
  t.screen.setPages(1, 0);
  onRunTimeError(t.game, 62);
  EXPECT_EQ(t.screen.foreground(), 14);
  EXPECT_EQ(t.screen.activePage(), 1);
  EXPECT_EQ(t.screen.visiblePageNumber(), 0);
  EXPECT_EQ(t.rowOf(1, 1).substr(0, 14), "ERROR CODE 62 ");
  EXPECT_EQ(t.rowOf(1, 2).substr(0, 22), "Input past end of file");
  EXPECT_EQ(t.text(1), "");  // page 0 untouched
  EXPECT_EQ(t.text(5), "still here");
  bool yellow = false;
  // Scans the top left character cell, 14 by 8 pixels. One pixel of colour 14 is enough, since a
  // letter does not fill its cell.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) yellow |= t.screen.page(1)[static_cast<std::size_t>(y * kScreenWidth + x)] == 14;
  EXPECT_TRUE(yellow) << "the E of ERROR drawn in the current colour";
}

TEST(ErrorHandlerInstall, FailuresAreReportedAndTheFileIsClosed) {
  TestGame t;
  const TempDir dir{"error"};
  // Two numbers are left after the first read, so a later failure comes from the closed file and
  // not from reaching its end.
  dir.write("numbers.txt", "1,2,3\r\n");
  installErrorHandler(t.game);
  ASSERT_TRUE(t.screen.openInput(dir.file("numbers.txt")));
  float v = 0;
  ASSERT_TRUE(t.screen.readNumber(v));
  // Called directly with 70; its report is then overwritten by the 52 that the next read raises
  // through the installed handler.
  onRunTimeError(t.game, 70);
  EXPECT_FALSE(t.screen.files().isOpen());
  EXPECT_FALSE(t.screen.readNumber(v));  // the next item of the closed file
  // The failed read leaves the variable at the 1 read earlier.
  EXPECT_EQ(v, 1);
  EXPECT_EQ(t.text(1), "ERROR CODE 52");
  EXPECT_EQ(t.text(2), "Bad file name or number");
}

// A close that fails while the handler runs is part of the failure being
// reported: one report, one beep, no second one from inside the handler. The
// close fails because a directory has taken the saved file's name meanwhile.
TEST(ErrorHandlerInstall, AFailingCloseInsideTheHandlerIsNotReportedAgain) {
  const TempDir temp{"error-dir"};
  const fs::path dir = temp.path;
  TestGame t;
  installErrorHandler(t.game);
  // The record is not yet under its final name while the file is open, which is what lets a
  // directory be created there below.
  ASSERT_TRUE(t.screen.openOutputSafely((dir / "VASTARON.SV1").string()));
  ASSERT_TRUE(t.screen.writeItems({1.0f, std::string("record")}));
  // The inner directory keeps the outer one from being empty, so it cannot simply be replaced by
  // the finished file.
  fs::create_directories(dir / "VASTARON.SV1" / "in-the-way");
  // Goes through the installed handler, unlike a direct call to onRunTimeError(), so an error
  // raised by the close could come back into it.
  t.screen.raiseError(70);
  EXPECT_FALSE(t.screen.files().isOpen());
  EXPECT_EQ(t.host.tones.size(), 1u);
  // Still 70: the failed close has not replaced the code first reported.
  EXPECT_EQ(t.text(1), "ERROR CODE 70");
  EXPECT_EQ(t.text(2), "Permission denied");
}

TEST(ErrorHandlerInstall, MissingFileOpenShowsFileNotFound) {
  TestGame t;
  installErrorHandler(t.game);
  // The failed open both runs the handler and returns false, so the caller gets control back after
  // the report.
  EXPECT_FALSE(t.screen.openInput((fs::temp_directory_path() / "vastaron-no-such-file.dat").string()));
  EXPECT_EQ(t.row(1).substr(0, 14), "ERROR CODE 53 ");
  EXPECT_EQ(t.text(2), "File not found");
  EXPECT_EQ(t.host.tones.size(), 1u);
}

}  // namespace
}  // namespace vastaron
