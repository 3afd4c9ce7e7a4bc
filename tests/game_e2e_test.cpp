// Whole games played from a key script: a seeded start through the title and
// the overview, and fixture games played to their end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/startup.h"
#include "core/turn_loop.h"
#include "persist/save_records.h"
#include "screen/number_form.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::ScriptedHost;
using testing::TestGame;

// Records the text of the visible page each time the game waits for a key.
struct SnapHost : ScriptedHost {
  struct Snap {
    int visible;
    std::vector<std::string> shown;
  };
  std::vector<Snap> snaps;
  void poll(Screen& screen, int emptyPolls) override {
    if (emptyPolls >= 20 && (!keys.empty() || idleWaits == 0))
      snaps.push_back({screen.visiblePageNumber(), readTextGrid(screen.visiblePage())});
    ScriptedHost::poll(screen, emptyPolls);
  }
};

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Columns first..last of a row read back as UTF-8, trailing blanks removed.
std::string columns(const std::string& row, int first, int last) {
  std::string out;
  int column = 1;
  for (std::size_t i = 0; i < row.size(); ++column) {
    auto c = static_cast<unsigned char>(row[i]);
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (column >= first && column <= last) out += row.substr(i, n);
    i += n;
  }
  return trimmed(out);
}

struct E2E : TestGame {
  SnapHost snap;
  E2E() {
    screen.setHost(&snap);
    game.paths.dataDirectory = VASTARON_SOURCE_DIR "/data";
    game.seed = 1;
  }
  void script(const std::string& text) {
    for (const auto& step : parseKeyScript(text))
      if (step.kind == ScriptStep::Kind::Key) snap.keys.push_back(step.key);
  }
  std::string panel(const SnapHost::Snap& s, int r) const { return columns(s.shown[r - 1], 45, 79); }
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
  EXPECT_EQ(columns(t.snap.snaps[0].shown[22], 27, 54), "Press any key to continue...");
  EXPECT_EQ(columns(t.snap.snaps[0].shown[4], 30, 43), "Vastaron v1.00");
  EXPECT_EQ(trimmed(t.snap.snaps[1].shown[3]), "Large color dots=Starports");
  const SnapHost::Snap& menu = t.snap.snaps[2];
  const GameState& s = t.state;
  const Ship& first = s.ship[1][1];
  const std::vector<std::string> expected = {
      "Player 1",
      "SHIP #: 1",
      "NAME: " + first.name,
      "SHIP TYPE: Ordanance Ship",
      "Pods: C M",
      "Pod #:  2",
      "Cargo:  0",
      "Cargo val:  0",
      "Armor:  8/ 8",
      "Location: " + formatNumber(first.x) + "," + formatNumber(first.y),
      "Retros: No",
      "Control: Human",
      "Speed: 7",
      "",
      "───────────────────────────────────",
      "0-SKIP",
      "1-FIRE RETROS (If you have them)",
      "2-MOVE",
      "3-ATTACK",
      "4-JETTISON CARGO",
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(t.panel(menu, static_cast<int>(i) + 2), expected[i]) << "row " << i + 2;
  EXPECT_EQ(first.name.substr(0, 5), "S.S. ");
  EXPECT_EQ(s.player[1].credits, 36500);
  EXPECT_EQ(s.player[2].credits, 36000);  // player 2's income comes with its turn
  EXPECT_EQ(s.currentPlayer, 1);
  EXPECT_EQ(s.currentShip, 1);
  EXPECT_EQ(s.shipTurnActive, 1);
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
  Ship& gunner = s.ship[1][1];
  gunner.active = 1;
  gunner.x = 27;
  gunner.y = 100;
  gunner.podCount = 4;
  for (int k = 1; k <= 4; ++k) gunner.pod[k] = "L";
  gunner.control = 1;
  gunner.armor = 12;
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
  EXPECT_EQ(trimmed(dead.shown[0]), "Player 2 is dead.");
  EXPECT_EQ(trimmed(dead.shown[1]), "");
  EXPECT_EQ(trimmed(dead.shown[2]), "Press any key to continue...");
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
  EXPECT_EQ(trimmed(dead.shown[0]), "Player 1 is dead.");
  EXPECT_EQ(trimmed(dead.shown[1]), "Player 2 is dead.");
  EXPECT_EQ(trimmed(dead.shown[3]), "Press any key to continue...");
}

// The real program: a new game, F1 "5" at the first menu, a round of skips,
// then the fixture restored from slot 1 and played to its end.
TEST(GameE2E, HeadlessRunRestoresTheLastBattleAndEndsInGameOver) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vastaron-e2e-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream save(dir / "VASTARON.SV1", std::ios::binary);
    save << persistentStateText(lastBattle());
  }
  // Title, overview; F1 5 and its box at player 1's first menu; four skips and
  // the shipyard for each player; restore slot 1 and its key; the overview;
  // the shot; player 1's shipyard; the two end screens.
  const std::string keys = "  {F1}5 0000Q0000Q21  3{Right*3} Q  ";
  const std::string command = std::string("'") + VASTARON_BINARY + "' --headless --seed 1 --dir '" + dir.string() +
                              "' --out '" + dir.string() + "' --keys '" + keys + "' > '" + (dir / "stdout").string() +
                              "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream out(dir / "stdout");
  std::stringstream text;
  text << out.rdbuf();
  EXPECT_EQ(status, 0) << text.str();
  EXPECT_NE(text.str().find("ended: game over"), std::string::npos) << text.str();
  std::ifstream state(dir / "state.sav");
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(state, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 317u);
  EXPECT_EQ(lines[151].substr(0, 14), "30,100,36500,0") << lines[151];
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vastaron
