// F1, the options box, and F10, the overview page: both work on page 1 and
// give the play screen on page 0 back untouched.
#include "core/function_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "persist/save_menu.h"
#include "screen/program_end.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

// A game in play: both keys registered and armed, a busy play screen on
// page 0 (text under where the boxes go, a few colours, some drawing).
struct PlayScreen {
  TestGame t;
  Screen& s = t.screen;
  Game& g = t.game;
  Page before{};

  explicit PlayScreen(bool armed = true) {
    registerFunctionKeys(g);
    if (armed) {
      s.keyOn(1);
      s.keyOn(10);
    }
    for (int r = 1; r <= 24; ++r) {
      s.setColor(r % 15 + 1);
      s.locate(r, 1);
      std::string line = "row " + std::to_string(r) + " ";
      while (line.size() < 79) line += static_cast<char>('a' + (line.size() + r) % 26);
      s.printText(line, false);
    }
    s.circle(320, 175, 60, 4);
    s.line(0, 0, 639, 349, 9);
    s.setColor(15);
    before = s.page(0);
  }
  // Polls the keyboard, as any menu of the game does, until `last` arrives.
  std::vector<std::string> keysUntil(const std::string& last) {
    std::vector<std::string> got;
    for (;;) {
      std::string k = s.inkey();
      if (k.empty()) continue;
      got.push_back(k);
      if (k == last) return got;
    }
  }
  bool play(const std::string& keys, std::vector<std::string>& got) {
    t.keys(keys);
    return t.run([&] { got = keysUntil("x"); });
  }
  bool play(const std::string& keys) {
    std::vector<std::string> got;
    return play(keys, got);
  }
  bool pageZeroUnchanged() const { return s.page(0) == before; }
  bool backInPlay() const { return s.activePage() == 0 && s.visiblePageNumber() == 0 && s.foreground() == 15; }
};

std::string boxRow(int left, int width, int right) {
  std::string row = toUtf8(cp437ToUnicode(static_cast<std::uint8_t>(left)));
  for (int i = 0; i < width; ++i) row += "═";
  return row + toUtf8(cp437ToUnicode(static_cast<std::uint8_t>(right)));
}

// Every inked pixel of the cell at (row, column) on page p has colour `c`.
bool cellInk(const Screen& s, int p, int row, int column, int c) {
  bool any = false;
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y)
    for (int x = (column - 1) * kCellWidth; x < column * kCellWidth; ++x) {
      const int v = s.page(p)[static_cast<std::size_t>(y * kScreenWidth + x)];
      if (v != 0 && v != c) return false;
      any = any || v != 0;
    }
  return any;
}

TEST(FunctionKeys, OptionsBoxIsDrawnOverACopyOfThePlayScreen) {
  PlayScreen p;
  // Keys other than 1, 5, 9 and 0 are ignored and not echoed.
  EXPECT_FALSE(p.play("{F1}a2q{Right}{Enter}"));
  EXPECT_EQ(p.s.visiblePageNumber(), 1);
  const std::vector<std::string> box = {
      boxRow(201, 16, 187),
      "║ 1-CANCEL       ║",
      "║ 5-AUTO OPTIONS ║",
      "║ 9-RESTART      ║",
      "║ 0-QUIT         ║",
      boxRow(200, 16, 188),
  };
  for (int i = 0; i < 6; ++i) {
    const int r = 9 + i;
    SCOPED_TRACE(r);
    const std::string shown = p.t.rowOf(1, r), play = p.t.rowOf(0, r);
    EXPECT_EQ(shown.substr(0, 31), play.substr(0, 31));
    EXPECT_EQ(shown.substr(31, box[i].size()), box[i]);
    EXPECT_EQ(shown.substr(31 + box[i].size()), play.substr(49));
  }
  EXPECT_EQ(p.t.rowOf(1, 8), p.t.rowOf(0, 8));
  EXPECT_EQ(p.t.rowOf(1, 15), p.t.rowOf(0, 15));
  EXPECT_TRUE(cellInk(p.s, 1, 9, 40, 14));
  EXPECT_TRUE(cellInk(p.s, 1, 11, 35, 14));
  EXPECT_TRUE(p.pageZeroUnchanged());
  EXPECT_EQ(p.t.state.optionsPending, 0);
}

TEST(FunctionKeys, CancelGivesThePlayScreenBackAsItWas) {
  PlayScreen p;
  p.s.setColor(3);
  std::vector<std::string> got;
  ASSERT_TRUE(p.play("{F1}1x", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});  // neither F1 nor "1" reaches the game
  EXPECT_TRUE(p.pageZeroUnchanged());
  EXPECT_TRUE(p.backInPlay());
  EXPECT_EQ(p.t.state.optionsPending, 0);
}

TEST(FunctionKeys, AutoOptionsAsksForTheSaveMenuOnce) {
  PlayScreen p;
  EXPECT_FALSE(p.play("{F1}5"));
  // The confirmation box replaces the options box until a key is pressed.
  EXPECT_EQ(p.s.visiblePageNumber(), 1);
  EXPECT_EQ(p.t.state.optionsPending, 1);
  EXPECT_EQ(p.t.rowOf(1, 9), p.t.rowOf(0, 9));
  EXPECT_EQ(p.t.rowOf(1, 13), p.t.rowOf(0, 13));
  const std::vector<std::string> box = {boxRow(201, 30, 187), "║ AUTO GAME OPTIONS ACTIVATED. ║",
                                        boxRow(200, 30, 188)};
  for (int i = 0; i < 3; ++i) {
    const std::string shown = p.t.rowOf(1, 10 + i), play = p.t.rowOf(0, 10 + i);
    EXPECT_EQ(shown.substr(0, 24), play.substr(0, 24));
    EXPECT_EQ(shown.substr(24, box[i].size()), box[i]);
  }
  EXPECT_TRUE(cellInk(p.s, 1, 11, 30, 14));

  PlayScreen twice;
  std::vector<std::string> got;
  ASSERT_TRUE(twice.play("{F1}5k{F1}5mx", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});  // "k" and "m" closed the confirmations
  EXPECT_EQ(twice.t.state.optionsPending, 1);
  EXPECT_TRUE(twice.pageZeroUnchanged());
  EXPECT_TRUE(twice.backInPlay());
  // One request, one menu: serving it clears it.
  twice.t.keys("3");
  ASSERT_TRUE(twice.t.run([&] { runSaveMenu(twice.g); }));
  EXPECT_EQ(twice.t.state.optionsPending, 0);
}

TEST(FunctionKeys, RestartAndQuitNeverReturn) {
  PlayScreen restart;
  restart.t.state.player[1].credits = 36500;
  restart.t.keys("{F1}9");
  EXPECT_THROW(restart.keysUntil("x"), RestartProgram);
  EXPECT_EQ(restart.s.activePage(), 0);
  EXPECT_EQ(restart.s.visiblePageNumber(), 0);
  EXPECT_TRUE(std::all_of(restart.s.page(0).begin(), restart.s.page(0).end(), [](auto c) { return c == 0; }));
  EXPECT_EQ(restart.t.state.player[1].credits, 0);
  // The key works again in the game that follows.
  std::vector<std::string> got;
  ASSERT_TRUE(restart.play("{F1}1x", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});

  PlayScreen quit;
  quit.t.keys("{F1}0");
  try {
    quit.keysUntil("x");
    ADD_FAILURE() << "0-QUIT returned";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.reason, ProgramEnd::Reason::Quit);
  }
  // At once: no question, still on the graphics screen with the box showing.
  EXPECT_TRUE(quit.s.inGraphicsMode());
  EXPECT_EQ(quit.s.visiblePageNumber(), 1);
}

TEST(FunctionKeys, UnarmedKeysOpenNothing) {
  PlayScreen p(false);
  std::vector<std::string> got;
  ASSERT_TRUE(p.play("{F1}{F10}x", got));
  // They arrive as ordinary extended keys.
  EXPECT_EQ(got, (std::vector<std::string>{extendedKey(scan::F1), extendedKey(scan::F10), "x"}));
  EXPECT_TRUE(p.pageZeroUnchanged());
  EXPECT_TRUE(std::all_of(p.s.page(1).begin(), p.s.page(1).end(), [](auto c) { return c == 0; }));
  EXPECT_EQ(p.s.visiblePageNumber(), 0);
  EXPECT_EQ(p.t.state.optionsPending, 0);
}

TEST(FunctionKeys, OverviewPageShowsTheGalaxyAndReturnsToPlay) {
  PlayScreen p;
  p.t.state.planet[1] = {100, -50};
  EXPECT_FALSE(p.play("{F10}"));
  EXPECT_EQ(p.s.visiblePageNumber(), 1);
  EXPECT_EQ(p.t.text(1).substr(0, 30), "Cyan(light blue)=Current ship ");
  EXPECT_EQ(p.t.text(23), "Press any key to continue...");
  EXPECT_EQ(p.t.text(10), "");  // the cleared page, not a copy of play
  EXPECT_EQ(p.s.page(1)[static_cast<std::size_t>((175 - 50) * kScreenWidth + 320 + 100)], 7);
  EXPECT_TRUE(p.pageZeroUnchanged());

  PlayScreen back;
  std::vector<std::string> got;
  ASSERT_TRUE(back.play("{F10}kx", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});
  EXPECT_TRUE(back.pageZeroUnchanged());
  EXPECT_TRUE(back.backInPlay());
}

TEST(FunctionKeys, OverviewOverTheOptionsBoxLeavesTheMenuWaiting) {
  PlayScreen p;
  EXPECT_FALSE(p.play("{F1}{F10}"));
  EXPECT_EQ(p.s.visiblePageNumber(), 1);
  EXPECT_EQ(p.t.text(23), "Press any key to continue...");
  EXPECT_EQ(p.t.text(11), "");  // the overview replaced the box

  // Back from the overview: play is seen again, the box is gone, and the menu
  // still waits for its key.
  PlayScreen waiting;
  EXPECT_FALSE(waiting.play("{F1}{F10}k"));
  EXPECT_EQ(waiting.s.visiblePageNumber(), 0);
  EXPECT_TRUE(waiting.pageZeroUnchanged());

  // "5" then still works, and its confirmation is drawn on page 1, not over
  // the play screen.
  PlayScreen five;
  EXPECT_FALSE(five.play("{F1}{F10}k5"));
  EXPECT_EQ(five.t.state.optionsPending, 1);
  EXPECT_EQ(five.s.visiblePageNumber(), 1);
  EXPECT_TRUE(five.t.row(11).find("AUTO GAME OPTIONS ACTIVATED.") != std::string::npos);
  EXPECT_TRUE(five.pageZeroUnchanged());

  PlayScreen done;
  std::vector<std::string> got;
  ASSERT_TRUE(done.play("{F1}{F10}k5mx", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});
  EXPECT_EQ(done.t.state.optionsPending, 1);
  EXPECT_TRUE(done.pageZeroUnchanged());
  EXPECT_TRUE(done.backInPlay());
}

TEST(FunctionKeys, AKeyDoesNotReenterItsOwnHandler) {
  // A second press while the handler runs is swallowed: one "k" or "1" closes
  // it and "x" reaches the game. A nested handler would eat the "x" too.
  // The other key still opens over it.
  for (const std::string keys : {"{F10}{F10}kx", "{F1}{F1}1x", "{F10}{F1}1kx"}) {
    SCOPED_TRACE(keys);
    PlayScreen p;
    std::vector<std::string> got;
    ASSERT_TRUE(p.play(keys, got));
    EXPECT_EQ(got, std::vector<std::string>{"x"});
    EXPECT_TRUE(p.pageZeroUnchanged());
    EXPECT_TRUE(p.backInPlay());
  }
}

}  // namespace
}  // namespace vastaron
