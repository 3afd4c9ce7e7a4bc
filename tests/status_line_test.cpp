/*
 * Checks the one-line summary of a game: the program name, then player, ship, credits and the
 * wait. The first test gives statusLine a table of hand-filled inputs; the second reads the same
 * wording through a StatusWatch that follows a live Game and Screen; the last covers a program
 * wrapped by followedBy. In the watch tests the order of calls matters, because an expectation
 * reads what earlier calls left on the screen and in the watch.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common/status_line.h"

namespace vastaron {
namespace {

// The turn flag is a separate argument, so a state can hold a ship number while no ship has its
// turn.
GameState playing(int player, int ship, int active, float credits) {
  GameState s;
  s.maxShips = kMaxShips;
  s.currentPlayer = player;
  s.currentShip = ship;
  s.shipTurnActive = active;
  s.player[player].credits = credits;
  return s;
}

TEST(StatusLine, SaysTurnShipCreditsAndTheWait) {
  // p2yard holds ship 30 with the flag at 0, so its line must leave the ship out; its 1234.4
  // credits are shown as 1234.
  const GameState p1 = playing(1, 3, 1, 36500), p2yard = playing(2, 30, 0, 1234.4f), title = GameState{};
  const GameState broke = playing(2, 7, 1, -250);
  const struct {
    const GameState* state;
    StatusWait wait;
    bool pageAsks;
    const char* line;
  } cases[] = {
      {nullptr, StatusWait::Busy, false, "Vastaron"},
      {&title, StatusWait::Busy, false, "Vastaron"},
      {&title, StatusWait::AnyKey, true, "Vastaron"},  // the title screen says so itself
      {&p1, StatusWait::Busy, false, "Vastaron - Player 1 - ship 3 - 36500 credits"},
      {&p1, StatusWait::AnyKey, false, "Vastaron - Player 1 - ship 3 - 36500 credits - press a key"},
      {&p1, StatusWait::AnyKey, true, "Vastaron - Player 1 - ship 3 - 36500 credits"},
      {&p1, StatusWait::OptionsBox, false,
       "Vastaron - Player 1 - ship 3 - 36500 credits - options box waiting: 1 5 9 0"},
      // In the shipyard no ship has its turn.
      {&p2yard, StatusWait::Busy, false, "Vastaron - Player 2 - 1234 credits"},
      {&broke, StatusWait::Busy, false, "Vastaron - Player 2 - ship 7 - -250 credits"},
  };
  for (const auto& c : cases) {
    StatusInputs in;
    in.state = c.state;
    in.wait = c.wait;
    // Given in each row, but shown, spaced as 1 5 9 0, just for the options box.
    in.keys = "1590";
    in.pageAsksForKey = c.pageAsks;
    EXPECT_EQ(statusLine(in), c.line);
  }
}

// The watch knows the options box from the wait the game names, and who the
// computer plays from its key source.
TEST(StatusLine, WatchKnowsTheOptionsBoxFromTheWaitAndWhoTheComputerPlays) {
  Screen screen;
  screen.setGraphicsMode();
  Game game(screen);
  game.state = playing(1, 2, 1, 500);
  StatusWatch watch;
  watch.follow(&game);
  EXPECT_EQ(watch.line(screen, true), "Vastaron - Player 1 - ship 2 - 500 credits");
  screen.setWait(WaitPlace::OptionsBox, "1590", true);
  EXPECT_EQ(watch.line(screen, false), "Vastaron - Player 1 - ship 2 - 500 credits");  // busy
  EXPECT_EQ(watch.line(screen, true), "Vastaron - Player 1 - ship 2 - 500 credits - options box waiting: 1 5 9 0");
  screen.setWait(WaitPlace::ActionMenu, "01234");
  EXPECT_EQ(watch.line(screen, true), "Vastaron - Player 1 - ship 2 - 500 credits");
  // A wait any key ends, on a page that does not say so, and on one that does.
  for (const WaitPlace place : {WaitPlace::AnyKey, WaitPlace::Overview, WaitPlace::GameOver}) {
    screen.setWait(place);
    EXPECT_EQ(watch.line(screen, true), "Vastaron - Player 1 - ship 2 - 500 credits - press a key");
  }
  // The wait is still GameOver from the loop, so it is the prompt now on the page that takes the
  // ending away; shown() has to follow the change to the page.
  screen.locate(25, 1);
  screen.printText("Press any key to continue...", false);
  watch.shown();
  EXPECT_EQ(watch.line(screen, true), "Vastaron - Player 1 - ship 2 - 500 credits");
  screen.clearScreen();
  watch.shown();
  screen.setWait(WaitPlace::ActionMenu, "01234");
  watch.computerSays([] { return std::string("player 2: computer"); });
  EXPECT_EQ(watch.line(screen, true), "Vastaron - player 2: computer - Player 1 - ship 2 - 500 credits");
  watch.computerSays(nullptr);
  watch.follow(nullptr);
  EXPECT_EQ(watch.line(screen, true), "Vastaron");
}

TEST(StatusLine, FollowedProgramIsForgottenWhenItEnds) {
  Screen screen;
  StatusWatch watch;
  const ProgramFunction program = followedBy(watch, [&](Game& g) {
    g.state = playing(2, 1, 1, 9);
    EXPECT_EQ(watch.line(screen, false), "Vastaron - Player 2 - ship 1 - 9 credits");
    throw ProgramEnd{ProgramEnd::Reason::Quit};
  });
  Game game(screen);
  EXPECT_THROW(program(game), ProgramEnd);
  // game is still alive and holds player 2's state, so the bare name means the watch has let go of
  // it, even though the program left by an exception.
  EXPECT_EQ(watch.line(screen, false), "Vastaron");
}

}  // namespace
}  // namespace vastaron
