// F1, the options box, and F10, the overview page: both work on page 1 and
// give the play screen on page 0 back untouched.
#include "flow/function_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "platform/common/program_loop.h"
#include "play/save_menu.h"
#include "screen/program_end.h"
#include "state/save_records.h"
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

// The code page 437 codes of one line of a double-ruled box.
std::vector<int> boxCodes(int left, const std::string& inside, int right) {
  std::vector<int> codes{left};
  for (char c : inside) codes.push_back(c == '=' ? 205 : static_cast<unsigned char>(c));
  codes.push_back(right);
  return codes;
}

// The characters read back from page p, row r, from `column` on.
std::vector<int> cellsAt(const Screen& s, int p, int r, int column, std::size_t count) {
  std::vector<int> codes;
  for (std::size_t i = 0; i < count; ++i) codes.push_back(readCell(s.page(p), r, column + static_cast<int>(i)));
  return codes;
}

// Page 1 equals page 0 in every pixel outside the cells of rows r1-r2,
// columns c1-c2.
bool sameOutside(const Screen& s, int r1, int r2, int c1, int c2) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const int r = y / kCellHeight + 1, c = x / kCellWidth + 1;
      if (r >= r1 && r <= r2 && c >= c1 && c <= c2) continue;
      const auto i = static_cast<std::size_t>(y * kScreenWidth + x);
      if (s.page(0)[i] != s.page(1)[i]) return false;
    }
  return true;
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
  const std::vector<std::vector<int>> box = {
      boxCodes(201, "================", 187), boxCodes(186, " 1-CANCEL       ", 186),
      boxCodes(186, " 5-AUTO OPTIONS ", 186), boxCodes(186, " 9-RESTART      ", 186),
      boxCodes(186, " 0-QUIT         ", 186), boxCodes(200, "================", 188),
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(9 + i);
    EXPECT_EQ(cellsAt(p.s, 1, 9 + i, 32, 18), box[i]);
  }
  EXPECT_TRUE(sameOutside(p.s, 9, 14, 32, 49));
  EXPECT_TRUE(cellInk(p.s, 1, 9, 40, 14));
  EXPECT_TRUE(cellInk(p.s, 1, 11, 35, 14));
  EXPECT_TRUE(p.pageZeroUnchanged());
  EXPECT_FALSE(p.t.state.optionsPending);
}

TEST(FunctionKeys, CancelGivesThePlayScreenBackAsItWas) {
  PlayScreen p;
  p.s.setColor(3);
  std::vector<std::string> got;
  ASSERT_TRUE(p.play("{F1}1x", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});  // neither F1 nor "1" reaches the game
  EXPECT_TRUE(p.pageZeroUnchanged());
  EXPECT_TRUE(p.backInPlay());
  EXPECT_FALSE(p.t.state.optionsPending);
}

TEST(FunctionKeys, AutoOptionsAsksForTheSaveMenuOnce) {
  PlayScreen p;
  EXPECT_FALSE(p.play("{F1}5"));
  // The confirmation box replaces the options box until a key is pressed.
  EXPECT_EQ(p.s.visiblePageNumber(), 1);
  EXPECT_TRUE(p.t.state.optionsPending);
  const std::vector<std::vector<int>> box = {
      boxCodes(201, std::string(30, '='), 187),
      boxCodes(186, " AUTO GAME OPTIONS ACTIVATED. ", 186),
      boxCodes(200, std::string(30, '='), 188),
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cellsAt(p.s, 1, 10 + i, 25, 32), box[i]);
  // Everything else is the play screen again: the options box is gone.
  EXPECT_TRUE(sameOutside(p.s, 10, 12, 25, 56));
  EXPECT_TRUE(cellInk(p.s, 1, 11, 30, 14));

  PlayScreen twice;
  std::vector<std::string> got;
  ASSERT_TRUE(twice.play("{F1}5k{F1}5mx", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});  // "k" and "m" closed the confirmations
  EXPECT_TRUE(twice.t.state.optionsPending);
  EXPECT_TRUE(twice.pageZeroUnchanged());
  EXPECT_TRUE(twice.backInPlay());
  // One request, one menu: serving it clears it.
  twice.t.keys("3");
  ASSERT_TRUE(twice.t.run([&] { runSaveMenu(twice.g); }));
  EXPECT_FALSE(twice.t.state.optionsPending);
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
  EXPECT_FALSE(p.t.state.optionsPending);
}

TEST(FunctionKeys, OverviewPageShowsTheGalaxyAndReturnsToPlay) {
  PlayScreen p;
  p.t.state.planet[1] = {100, -50};
  EXPECT_FALSE(p.play("{F10}"));
  EXPECT_EQ(p.s.visiblePageNumber(), 1);
  EXPECT_EQ(p.t.text(1).substr(0, 30), "Cyan(light blue)=Current ship ");
  EXPECT_EQ(p.t.text(23), "Press any key to continue...");
  EXPECT_EQ(p.t.text(6), "");  // the cleared page, not a copy of play
  EXPECT_EQ(p.s.page(1)[static_cast<std::size_t>((175 - 50) * kScreenWidth + 320 + 100)], 7);
  EXPECT_TRUE(p.pageZeroUnchanged());

  PlayScreen back;
  std::vector<std::string> got;
  ASSERT_TRUE(back.play("{F10}kx", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});
  EXPECT_TRUE(back.pageZeroUnchanged());
  EXPECT_TRUE(back.backInPlay());
}

// A key opened inside the other gives the other's page back when it returns:
// the player sees the box, or the overview, that still waits for its key.
TEST(FunctionKeys, EitherKeyInsideTheOtherGivesTheOthersPageBack) {
  struct Case {
    const char* first;   // the page this opens is shown...
    const char* inside;  // ...again after this
  };
  for (const Case c :
       {Case{"{F1}", "{F10}k"}, Case{"{F1}5", "{F10}k"}, Case{"{F10}", "{F1}1"}, Case{"{F10}", "{F1}5m"}}) {
    SCOPED_TRACE(std::string(c.first) + c.inside);
    PlayScreen opened;
    EXPECT_FALSE(opened.play(c.first));
    PlayScreen p;
    EXPECT_FALSE(p.play(std::string(c.first) + c.inside));
    EXPECT_EQ(p.s.visiblePageNumber(), 1);
    EXPECT_EQ(p.s.activePage(), 1);
    EXPECT_TRUE(p.s.page(1) == opened.s.page(1));
    EXPECT_EQ(p.s.foreground(), opened.s.foreground());
    EXPECT_TRUE(p.pageZeroUnchanged());
  }

  // The options box seen again still takes its keys: "5" and its
  // confirmation on page 1 in the box's yellow, then play.
  PlayScreen five;
  EXPECT_FALSE(five.play("{F1}{F10}k5"));
  EXPECT_TRUE(five.t.state.optionsPending);
  EXPECT_EQ(five.s.visiblePageNumber(), 1);
  EXPECT_TRUE(five.t.row(11).find("AUTO GAME OPTIONS ACTIVATED.") != std::string::npos);
  EXPECT_TRUE(cellInk(five.s, 1, 11, 30, 14));
  EXPECT_TRUE(five.pageZeroUnchanged());

  PlayScreen done;
  std::vector<std::string> got;
  ASSERT_TRUE(done.play("{F1}{F10}k5mx", got));
  EXPECT_EQ(got, std::vector<std::string>{"x"});
  EXPECT_TRUE(done.t.state.optionsPending);
  EXPECT_TRUE(done.pageZeroUnchanged());
  EXPECT_TRUE(done.backInPlay());
}

// Typing goes on where it was after either key: the echo stays on the line
// being typed instead of landing after the handler's own lines.
TEST(FunctionKeys, TheInterruptedScreenKeepsItsTextCursor) {
  for (const std::string keys :
       {"ab{F1}1cd{Enter}", "ab{F10}kcd{Enter}", "ab{F1}{F10}k5mcd{Enter}", "ab{F1}{Bksp}5m{Bksp}cd{Enter}"}) {
    SCOPED_TRACE(keys);
    PlayScreen p;
    const auto rowsBefore = readTextGrid(p.before);
    p.s.locate(20, 5);
    std::string name;
    p.t.keys(keys);
    ASSERT_TRUE(p.t.run([&] { name = p.s.inputString("Name"); }));
    EXPECT_EQ(name, keys.find("{Bksp}") == std::string::npos ? "abcd" : "acd");
    EXPECT_EQ(p.t.rowOf(0, 20).substr(4, 6 + name.size()), "Name? " + name);
    for (int r = 1; r <= 25; ++r) {
      if (r == 20) continue;
      EXPECT_EQ(p.t.rowOf(0, r), rowsBefore[static_cast<std::size_t>(r - 1)]) << "row " << r;
    }
  }

  // A wrap still pending after column 80 is kept too.
  PlayScreen p;
  p.s.locate(22, 1);
  p.s.printText(std::string(80, '-'), false);
  p.t.keys("{F1}1");
  EXPECT_FALSE(p.t.run([&] { p.keysUntil("x"); }));
  p.s.printText("z", false);
  EXPECT_EQ(p.t.rowOf(0, 23).substr(0, 2), "zo");
  EXPECT_EQ(p.t.rowOf(0, 22), std::string(80, '-'));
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

// The whole program on a scripted keyboard, from start-up until the keys run
// out: how it ended, the last game's state and the screen then shown.
struct ProgramRun {
  ProgramOutcome outcome;
  std::string state;
  Page shown{};
  bool graphics = false;
};

ProgramRun runWholeProgram(std::uint64_t seed, const std::string& keys) {
  TestGame t;
  t.keys(keys);
  GamePaths paths;
  paths.gameDirectory = ::testing::TempDir();
  paths.dataDirectory = VASTARON_SOURCE_DIR "/data";
  ProgramRun run;
  run.outcome = runGames(t.screen, paths, seed, [](Game& g) { runProgram(g); });
  run.state = persistentStateText(run.outcome.finalState);
  run.shown = t.screen.visiblePage();
  run.graphics = t.screen.inGraphicsMode();
  return run;
}

TEST(FunctionKeysInPlay, RestartMidMoveStartsANewGameWithTheKeysDisarmed) {
  // A fresh game with the seed a restart goes on with: title, overview, and
  // player 1's first ship waiting for its action.
  const ProgramRun fresh = runWholeProgram(nextSeed(5), "  ");
  ASSERT_TRUE(fresh.outcome.ended);
  // F1 and F10 open nothing before the first round, on the title screen and
  // the first overview alike: they end those waits like any key. After "9"
  // in the middle of a move the new start is disarmed again.
  for (const std::string keys : {"  2{Right}{F1}9  ", "{F1}{F10}2{Right*2}{F1}9{F1}{F10}"}) {
    SCOPED_TRACE(keys);
    const ProgramRun restarted = runWholeProgram(5, keys);
    ASSERT_TRUE(restarted.outcome.ended);
    EXPECT_EQ(restarted.outcome.reason, ProgramEnd::Reason::ScriptEnded);
    EXPECT_EQ(restarted.outcome.restarts, 1);
    // Nothing of the old game survives: same galaxy, same screen as a fresh start.
    EXPECT_EQ(restarted.state, fresh.state);
    EXPECT_TRUE(restarted.shown == fresh.shown);
  }
  EXPECT_NE(runWholeProgram(5, "  ").state, fresh.state);  // and a new galaxy
}

TEST(FunctionKeysInPlay, QuitEndsTheProgramOnTheGraphicsScreen) {
  const ProgramRun quit = runWholeProgram(5, "  2{F1}0");
  ASSERT_TRUE(quit.outcome.ended);
  EXPECT_EQ(quit.outcome.reason, ProgramEnd::Reason::Quit);
  EXPECT_EQ(quit.outcome.restarts, 0);
  EXPECT_TRUE(quit.graphics);
}

TEST(FunctionKeysInPlay, PlayGoesOnWhereItWasInterrupted) {
  // A move one cell to the right, picked with and without interruptions.
  const ProgramRun plain = runWholeProgram(3, "  2{Right}");
  for (const std::string keys : {"  2{F10} {Right}", "  2{F1}1{Right}", "  {F1}{F10}k1 2{Right}"}) {
    SCOPED_TRACE(keys);
    const ProgramRun interrupted = runWholeProgram(3, keys);
    EXPECT_EQ(interrupted.outcome.reason, ProgramEnd::Reason::ScriptEnded);
    EXPECT_EQ(interrupted.state, plain.state);
    EXPECT_TRUE(interrupted.shown == plain.shown);
  }
}

}  // namespace
}  // namespace vastaron
