// The window title's passing notices: what the sound keys did, and the
// problems found at the start, each in place of the status line for a while.
#include "platform/common/title_notice.h"

#include <gtest/gtest.h>

namespace vastaron {
namespace {

TEST(TitleNotice, ShowsInPlaceOfTheStatusLineForAWhile) {
  const std::string status = "Vastaron - Player 1 - ship 1 - 36500 credits";
  TitleNotice notice;
  EXPECT_EQ(notice.title(status, 0), status);
  notice.show(soundNotice(true, 70), 1000, TitleNotice::kSoundMs);
  struct Case {
    std::uint64_t at;
    std::string title;
  };
  const Case cases[] = {
      {1000, "Vastaron - sound off (volume 70%)"},
      {1000 + TitleNotice::kSoundMs - 1, "Vastaron - sound off (volume 70%)"},
      {1000 + TitleNotice::kSoundMs, status},
  };
  for (const Case& c : cases) EXPECT_EQ(notice.title(status, c.at), c.title) << c.at;
  // A new notice takes the old one's place, and its own time.
  notice.show(soundNotice(false, 100), 2000, TitleNotice::kSoundMs);
  EXPECT_EQ(notice.title(status, 2000 + TitleNotice::kSoundMs - 1), "Vastaron - sound on, volume 100%");
  notice.show("", 6000, TitleNotice::kStartMs);
  EXPECT_EQ(notice.title(status, 6001), status);
}

TEST(TitleNotice, TheStartNoticeTellsEachProblem) {
  const std::string folder = "games are saved in /home/p (no folder for saved games: /x: File exists)";
  const std::string settings = "/c/vastaron.ini cannot be read (Permission denied)";
  EXPECT_EQ(startNotice("", ""), "");
  EXPECT_EQ(startNotice(folder, ""), folder);
  EXPECT_EQ(startNotice("", settings), "settings not saved this run: " + settings);
  EXPECT_EQ(startNotice(folder, settings), folder + "; settings not saved this run: " + settings);
}

}  // namespace
}  // namespace vastaron
