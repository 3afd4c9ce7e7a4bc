// Whole games played from a key script: a seeded start through the title and
// the overview, and fixture games played to their end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "flow/turn_loop.h"
#include "run_program.h"
#include "screen/number_form.h"
#include "state/save_records.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::columnsOf;
using testing::SnapHost;
using testing::TestGame;
using testing::trimRight;

struct E2E : TestGame {
  SnapHost snap;
  E2E() {
    screen.setHost(&snap);
    game.paths.dataDirectory = VASTARON_SOURCE_DIR "/data";
    game.seed = 1;
  }
  void script(const std::string& text) { testing::queueKeys(snap, text); }
  std::string panel(const SnapHost::Snap& s, int r) const { return testing::panelText(s.shown[r - 1]); }
  // Runs f to its end; the reason it ended.
  ProgramEnd::Reason play(const std::function<void()>& f) {
    try {
      f();
    } catch (const ProgramEnd& e) {
      return e.reason;
    }
    ADD_FAILURE() << "the game returned";
    return ProgramEnd::Reason::Quit;
  }
};

TEST(GameE2E, SeededStartShowsPlayerOnesFirstShip) {
  E2E t;
  t.script("  ");  // the title, then the overview
  EXPECT_EQ(t.play([&] { runProgram(t.game); }), ProgramEnd::Reason::ScriptEnded);
  ASSERT_EQ(t.snap.snaps.size(), 3u);
  EXPECT_EQ(trimRight(columnsOf(t.snap.snaps[0].shown[22], 27, 54)), "Press any key to continue...");
  EXPECT_EQ(trimRight(columnsOf(t.snap.snaps[0].shown[4], 30, 43)), "Vastaron v1.00");
  EXPECT_EQ(trimRight(t.snap.snaps[1].shown[3]), "Large color dots=Starports");
  const SnapHost::Snap& menu = t.snap.snaps[2];
  const GameState& s = t.state;
  const Ship& first = s.ship[1][1];
  const std::vector<std::string> expected = testing::joinRows({
      {"Player 1"},
      testing::shipRows({1, first.name, "Ordanance Ship", "C M", " 2", " 0", " 0", " 8/ 8",
                         formatNumber(first.x) + "," + formatNumber(first.y), 7}),
      {""},
      testing::kActionMenuRows,
  });
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(t.panel(menu, static_cast<int>(i) + 2), expected[i]) << "row " << i + 2;
  EXPECT_EQ(first.name.substr(0, 5), "S.S. ");
  EXPECT_EQ(s.player[1].credits, 36500);
  EXPECT_EQ(s.player[2].credits, 36000);  // player 2's income comes with its turn
  EXPECT_EQ(s.currentPlayer, 1);
  EXPECT_EQ(s.currentShip, 1);
  EXPECT_TRUE(s.shipTurnActive);
  EXPECT_TRUE(t.screen.keyArmed(1));
  EXPECT_TRUE(t.screen.keyArmed(10));
}

// The last battle: player 1's ship with four lasers and Robot control (every
// shot hits) three cells from player 2's StarPort, which has 1 armor left and
// no ships. Everything else is far from the warper's and black holes' reach.
GameState lastBattle() {
  GameState s;
  s.maxShips = kMaxShips;
  s.placePlanet = 1;
  s.player[1] = {-30, 100, 36000, 20};
  s.player[2] = {30, 100, 36000, 1};
  for (int w = 1; w <= kPlanets; ++w) s.planet[w] = {-600.0f - w, 400, 0, 0, 0};
  for (int b = 1; b <= kBlackHoles; ++b) s.blackHole[b] = {600.0f + b, 400};
  Ship& gunner = testing::placeShip(s, 1, 1, 27, 100, {"L", "L", "L", "L"}, 12);
  gunner.control = 1;
  gunner.name = "S.S. Last Word";
  return s;
}

TEST(GameE2E, DestroyingTheLastStarPortEndsTheGameWithTheEndPicture) {
  E2E t;
  // Title, overview, the shot, player 1's shipyard, then the two end screens.
  t.script("  3{Right*3} Q  ");
  startUp(t.game);  // pictures and handlers, up to the title's key
  t.state = lastBattle();
  EXPECT_EQ(t.play([&] { startOfPlay(t.game); }), ProgramEnd::Reason::GameOver);
  EXPECT_EQ(t.state.player[2].portArmor, 0);
  EXPECT_EQ(t.state.liveCount[1], 2);
  EXPECT_EQ(t.state.liveCount[2], 0);
  ASSERT_GE(t.snap.snaps.size(), 2u);
  const auto& dead = t.snap.snaps[t.snap.snaps.size() - 2];
  EXPECT_EQ(dead.visible, 0);
  EXPECT_EQ(trimRight(dead.shown[0]), "Player 2 is dead.");
  EXPECT_EQ(trimRight(dead.shown[1]), "");
  EXPECT_EQ(trimRight(dead.shown[2]), "Press any key to continue...");
  const auto& picture = t.snap.snaps.back();
  EXPECT_EQ(picture.visible, 1);
  // The shot's sweep from 3000 down to 40 and the hit tone.
  bool hit = false;
  for (auto [f, ticks] : t.snap.tones) hit |= f == 60 && ticks == 5;
  EXPECT_TRUE(hit);
  EXPECT_FALSE(t.screen.inGraphicsMode());
}

TEST(GameE2E, BothPlayersNamedDeadWhenTheWinnerHasLostItsStarPortToo) {
  E2E t;
  t.script("  3{Right*3}   ");
  startUp(t.game);
  t.state = lastBattle();
  t.state.player[1].portArmor = 0;  // alive only through its ship: no shipyard
  EXPECT_EQ(t.play([&] { startOfPlay(t.game); }), ProgramEnd::Reason::GameOver);
  const auto& dead = t.snap.snaps[t.snap.snaps.size() - 2];
  EXPECT_EQ(trimRight(dead.shown[0]), "Player 1 is dead.");
  EXPECT_EQ(trimRight(dead.shown[1]), "Player 2 is dead.");
  EXPECT_EQ(trimRight(dead.shown[3]), "Press any key to continue...");
}

// F10 inside the options box, then a key: the box that still waits for its
// key is what the player sees, so its "0" is a visible choice.
TEST(GameE2E, OverviewInsideTheOptionsBoxReturnsToTheBox) {
  E2E t;
  t.script("  {F1}{F10} 2");
  EXPECT_EQ(t.play([&] { runProgram(t.game); }), ProgramEnd::Reason::ScriptEnded);
  const SnapHost::Snap& last = t.snap.snaps.back();
  EXPECT_EQ(last.visible, 1);
  EXPECT_EQ(trimRight(columnsOf(last.shown[12], 32, 49)), "║ 0-QUIT         ║");
  EXPECT_EQ(t.panel(last, 3), "SHIP #: 1");  // over the ship screen
  // The "2" went to the box, which ignores it; the ship still waits.
  EXPECT_EQ(t.state.currentShip, 1);
}

// A refused ship name does not scroll the design screen: the prompt is asked
// again in place and the screen ends as a name taken at once leaves it.
TEST(GameE2E, RefusedShipNameKeepsTheDesignScreenInPlace) {
  E2E plain;
  plain.script("  00003Bob{Enter}");
  EXPECT_EQ(plain.play([&] { runProgram(plain.game); }), ProgramEnd::Reason::ScriptEnded);
  E2E waiting;
  waiting.script("  00003a,b{Enter}");
  EXPECT_EQ(waiting.play([&] { runProgram(waiting.game); }), ProgramEnd::Reason::ScriptEnded);
  const auto& redo = waiting.snap.snaps.back().shown;
  EXPECT_EQ(trimRight(redo[3]), "                       Welcome to your StarPort, Player 1");
  EXPECT_EQ(trimRight(redo[4]).substr(0, 15), "Credits: 36500 ");
  EXPECT_EQ(trimRight(redo[22]), "What name do you wish to give it?");
  EXPECT_EQ(trimRight(redo[23]), "Redo from start");
  E2E t;
  t.script("  00003a,b{Enter}Bob{Enter}");
  EXPECT_EQ(t.play([&] { runProgram(t.game); }), ProgramEnd::Reason::ScriptEnded);
  EXPECT_EQ(trimRight(columnsOf(t.snap.snaps.back().shown[24], 1, 39)), "Ship name: S.S. Bob");
  EXPECT_TRUE(t.screen.visiblePage() == plain.screen.visiblePage());
}

// The real program: a new game, F1 "5" at the first menu, a round of skips,
// then the fixture restored from slot 1 and played to its end.
TEST(GameE2E, HeadlessRunRestoresTheLastBattleAndEndsInGameOver) {
  namespace fs = std::filesystem;
  const testing::TempDir temp{"e2e"};
  const fs::path dir = temp.path;
  {
    std::ofstream save(dir / "VASTARON.SV1", std::ios::binary);
    save << persistentStateText(lastBattle());
  }
  // Title, overview; F1 5 and its box at player 1's first menu; four skips and
  // the shipyard for each player; restore slot 1 and its key; the overview;
  // the shot; player 1's shipyard; the two end screens.
  const std::string keys = "  {F1}5 0000Q0000Q21  3{Right*3} Q  ";
  const testing::ProgramRun run = testing::runProgram(
      VASTARON_BINARY, {"--headless", "--seed", "1", "--dir", dir.string(), "--out", dir.string(), "--keys", keys},
      dir / "stdout");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("ended: game over"), std::string::npos) << run.output;
  std::ifstream state(dir / "state.sav");
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(state, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 317u);
  EXPECT_EQ(lines[151].substr(0, 14), "30,100,36500,0") << lines[151];
}

}  // namespace
}  // namespace vastaron
