// The wait table: every key spelt as the key script reads it, computer games
// that press only what each wait takes, the seats of the waits, the person's
// results after a save, and the keyboard dropped while the computer answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "flow/startup.h"
#include "opponent/computer_player.h"
#include "opponent/opponent.h"
#include "platform/common/computer_keys.h"
#include "platform/common/key_journal.h"
#include "platform/common/key_script.h"
#include "platform/common/program_loop.h"
#include "platform/common/status_line.h"
#include "play/save_menu.h"
#include "play/shipyard.h"
#include "play/wait_table.h"
#include "run_program.h"
#include "screen/host.h"
#include "state/save_records.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

namespace fs = std::filesystem;

WaitPlace placeAt(std::size_t i) { return static_cast<WaitPlace>(i); }

KeyWait waitOn(WaitPlace place) {
  KeyWait w;
  w.place = place;
  return w;
}

TEST(WaitTable, EveryKeyReadsBackFromItsKeyScriptSpellingAndEachWaitCanBeLeft) {
  for (std::size_t i = 0; i < kWaitPlaceCount; ++i) {
    const WaitEntry& e = waitEntry(placeAt(i));
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.place, placeAt(i));
    std::vector<WaitKey> keys(e.keys.begin(), e.keys.end());
    keys.push_back(e.leave);
    for (const WaitKey& k : keys) {
      SCOPED_TRACE(std::string(k.label));
      EXPECT_FALSE(k.label.empty());
      const std::vector<ScriptStep> steps = parseKeyScript(std::string(k.script));
      ASSERT_EQ(steps.size(), 1u);
      EXPECT_EQ(steps[0].key, k.key);
      EXPECT_EQ(keyScriptText(std::string(k.key)), k.script);
    }
    if (e.takes == Takes::Nothing) continue;
    // The way out is a key the wait takes, so the computer never presses a key it drops.
    bool leaveListed = false;
    for (const WaitKey& k : e.keys) leaveListed |= k == e.leave.key;
    EXPECT_TRUE(leaveListed);
  }
}

TEST(WaitTable, TheActionMenuOffersFiveOnlyAtAPlaceInThatPlacesWords) {
  GameState s;
  const struct {
    PlaceKind kind;
    const char* five;
  } cases[] = {{PlaceKind::None, nullptr},
               {PlaceKind::OwnStarPort, "5-DOCK AT STARPORT"},
               {PlaceKind::Planet, "5-LAND ON PLANET"},
               {PlaceKind::SpacePort, "5-DOCK AT GALACTIC SPACE PORT"}};
  for (const auto& c : cases) {
    s.placeKind = c.kind;
    std::string keys, five;
    for (const WaitKey& k : keysTakenNow(s, waitOn(WaitPlace::ActionMenu))) {
      keys += k.key;
      if (k == actionKeys::Visit.key) five = k.label;
    }
    EXPECT_EQ(keys, c.five ? "012345" : "01234");
    EXPECT_EQ(five, c.five ? c.five : "");
  }
}

TEST(WaitTable, SeatsOfTheWaits) {
  const struct {
    WaitPlace place;
    Seat seat;
  } cases[] = {
      {WaitPlace::ActionMenu, Seat::OnTurn},     {WaitPlace::ShipName, Seat::OnTurn},
      {WaitPlace::AnyKey, Seat::OnTurn},         {WaitPlace::Title, Seat::BetweenTurns},
      {WaitPlace::Overview, Seat::BetweenTurns}, {WaitPlace::GameOver, Seat::BetweenTurns},
      {WaitPlace::OptionsBox, Seat::WhoActed},   {WaitPlace::AutoOptions, Seat::WhoActed},
      {WaitPlace::SaveMenu, Seat::WhoActed},     {WaitPlace::SaveSlot, Seat::WhoActed},
      {WaitPlace::SaveResult, Seat::WhoActed},   {WaitPlace::LoadSlot, Seat::WhoActed},
      {WaitPlace::LoadResult, Seat::WhoActed},   {WaitPlace::Line, Seat::WhoActed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seatNow(waitOn(c.place), false), c.seat) << waitPlaceName(c.place);
    EXPECT_EQ(seatNow(waitOn(c.place), true), Seat::WhoActed) << "inside a function key: " << waitPlaceName(c.place);
  }
}

// ---- computer games against the table ----------------------------------------------

// Two computer players; at every key it checks the key against the wait.
struct TableCheckHost : Host {
  opponent::ComputerPlayer one{1, opponent::Level::Normal}, two{2, opponent::Level::Normal};
  const GameState* state = nullptr;
  std::set<WaitPlace> seen;
  std::vector<std::string> faults;
  int keys = 0;
  static constexpr int kKeys = 6000;

  void poll(Screen& screen, int emptyPolls) override {
    if (!state) return;
    one.observe(*state);
    two.observe(*state);
    if (emptyPolls < kComputerKeyPolls) return;
    if (++keys > kKeys) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    const KeyWait& w = screen.keyWait();
    const WaitEntry& e = waitEntry(w.place);
    seen.insert(w.place);
    opponent::ComputerPlayer& player = state->currentPlayer == 2 ? two : one;
    const std::string key = player.nextKey(*state, w);
    const std::vector<WaitKey> now = keysTakenNow(*state, w);
    std::string listed;
    bool taken = false;
    for (const WaitKey& k : now) {
      if (k.key.size() == 1) listed += k.key;
      taken |= k == key;
    }
    if (e.takes == Takes::Listed && w.accepts != listed)
      faults.push_back(std::string(e.name) + " names " + w.accepts + ", the table " + listed);
    if ((e.takes == Takes::Listed || e.takes == Takes::ListedOrOther) && !taken)
      faults.push_back("the computer pressed " + keyScriptText(key) + " at the " + e.name);
    if (e.takes == Takes::Line && w.line != true) faults.push_back(std::string(e.name) + " is not named a line");
    screen.pushKey(key);
  }
  void tone(float, float) override {}
};

TEST(WaitTable, ComputerGamesPressOnlyTheKeysEachWaitTakes) {
  for (std::uint64_t seed : {1, 4}) {
    SCOPED_TRACE(seed);
    TableCheckHost host;
    Screen screen;
    screen.setHost(&host);
    const GamePaths paths{"/nonexistent-vastaron-wait-table", VASTARON_SOURCE_DIR "/data"};
    runGames(screen, paths, seed, [&](Game& g) {
      host.state = &g.state;
      runProgram(g);
    });
    host.state = nullptr;
    EXPECT_EQ(host.faults, std::vector<std::string>{});
    for (WaitPlace p : {WaitPlace::Title, WaitPlace::Overview, WaitPlace::ActionMenu, WaitPlace::MapCell,
                        WaitPlace::ShipyardMenu, WaitPlace::PodKind, WaitPlace::ShipName})
      EXPECT_TRUE(host.seen.count(p)) << "never met the " << waitPlaceName(p);
  }
}

// ---- the person's results and the keyboard while the computer answers --------------

// A window's keyboard: at each poll it types what `typing` says for the wait,
// through the key journal, where the computer answers its waits.
struct KeyboardHost : Host {
  KeyJournal& journal;
  std::function<std::vector<std::string>(const Screen&, int)> typing;
  explicit KeyboardHost(KeyJournal& j) : journal(j) {}
  void poll(Screen& screen, int emptyPolls) override {
    const std::vector<std::string> typed = typing ? typing(screen, emptyPolls) : std::vector<std::string>{};
    journal.poll(screen, emptyPolls, typed);
  }
  void tone(float, float) override {}
};

struct Heard : KeyListener {
  std::vector<std::string> keys;
  void keyDelivered(std::uint64_t, const std::string& key) override { keys.push_back(key); }
};

// Player 2's shipyard with the computer playing player 2, then the save menu
// the person asked for: the person answers the menu, the slot and the result.
struct ShipyardThenSave {
  testing::TempDir dir{"wait-seats"};
  Screen screen;
  Game game{screen};
  KeyJournal journal;
  KeyboardHost host{journal};
  ComputerKeys computer{ComputerSettings{false, true, opponent::Level::Normal, 0}, screen};
  Heard heard;
  std::vector<WaitPlace> typedAt;  // the waits the person's keys reached

  explicit ShipyardThenSave(std::vector<std::string> strayKeys) {
    screen.setHost(&host);
    screen.setGraphicsMode();
    screen.setDirectory(dir.str());
    game.state.maxShips = kMaxShips;
    game.state.currentPlayer = 2;
    game.state.player[2] = {40, -30, 36000, 20};
    game.state.optionsPending = true;
    journal.addSource(computer);
    journal.addListener(heard);
    computer.attach(&game);
    host.typing = [this, stray = std::move(strayKeys), typedStray = false](const Screen& s, int emptyPolls) mutable {
      const WaitPlace place = s.keyWait().place;
      if (place == WaitPlace::ShipyardMenu && !typedStray) {
        typedStray = true;
        return stray;  // typed while the computer designs its ship
      }
      if (emptyPolls < kComputerKeyPolls) return std::vector<std::string>{};
      const char* key = place == WaitPlace::SaveMenu     ? "1"
                        : place == WaitPlace::SaveSlot   ? "3"
                        : place == WaitPlace::SaveResult ? " "
                                                         : nullptr;
      if (!key) return std::vector<std::string>{};
      typedAt.push_back(place);
      return std::vector<std::string>{key};
    };
  }
  void play() {
    runShipyard(game, 2);
    while (game.state.optionsPending) runSaveMenu(game);
  }
};

TEST(WaitSeats, KeysTypedWhileTheComputerPlaysAreDroppedAndTheSaveAndItsResultAreThePersons) {
  ShipyardThenSave quiet({});
  quiet.play();
  ShipyardThenSave typing({"1", "3", "y", extendedKey(scan::F10)});
  typing.play();
  // The keys typed during the computer's shipyard never reached the game: the
  // same ships were bought with the same keys, and the save went to slot 3.
  EXPECT_EQ(typing.heard.keys, quiet.heard.keys);
  EXPECT_EQ(typing.game.state.player[2].credits, quiet.game.state.player[2].credits);
  EXPECT_TRUE(fs::exists(typing.dir.path / saveSlotName(3)));
  // The computer pressed nothing at the save menu, its slot and its result.
  const std::vector<WaitPlace> persons = {WaitPlace::SaveMenu, WaitPlace::SaveSlot, WaitPlace::SaveResult};
  EXPECT_EQ(typing.typedAt, persons);
}

TEST(WaitSeats, AnArmedFunctionKeyStillOpensItsScreenWhileTheComputerPlays) {
  ShipyardThenSave t({extendedKey(scan::F1)});
  bool boxOpened = false;
  t.game.screen.onKey(1, [&] { boxOpened = true; });
  t.screen.keyOn(1);
  t.play();
  EXPECT_TRUE(boxOpened);
}

TEST(WaitSeats, TheTitleSaysWhenTheComputerPlaysAndWhenItHasFinished) {
  testing::TempDir dir("wait-title");
  Screen screen;
  Game game(screen);
  KeyJournal journal;
  KeyboardHost host(journal);
  ComputerKeys computer(ComputerSettings{false, true, opponent::Level::Normal, 0}, screen);
  StatusWatch watch;
  followComputer(watch, computer);
  watch.follow(&game);
  screen.setHost(&host);
  screen.setGraphicsMode();
  screen.setDirectory(dir.str());
  game.state.maxShips = kMaxShips;
  game.state.currentPlayer = 2;
  game.state.player[2] = {40, -30, 36000, 20};
  game.state.optionsPending = true;
  journal.addSource(computer);
  computer.attach(&game);
  std::set<std::string> turnsInTheShipyard, barsInTheShipyard;
  std::string atTheSaveMenu, barAtTheSaveMenu;
  host.typing = [&](const Screen& s, int emptyPolls) {
    const WaitPlace place = s.keyWait().place;
    if (place == WaitPlace::ShipyardMenu) {
      turnsInTheShipyard.insert(computer.turnNote());
      barsInTheShipyard.insert(watch.turn(s));
    }
    if (place != WaitPlace::SaveMenu && place != WaitPlace::SaveSlot) return std::vector<std::string>{};
    if (emptyPolls < kComputerKeyPolls) return std::vector<std::string>{};
    if (place == WaitPlace::SaveMenu) {
      atTheSaveMenu = watch.line(s, true);
      barAtTheSaveMenu = watch.turn(s);
      return std::vector<std::string>{saveMenuKeys::Cancel};
    }
    return std::vector<std::string>{};
  };
  runShipyard(game, 2);
  runSaveMenu(game);
  EXPECT_EQ(turnsInTheShipyard, std::set<std::string>{"the computer plays"});
  EXPECT_EQ(barsInTheShipyard, std::set<std::string>{"Player 2: the computer plays"});
  EXPECT_EQ(atTheSaveMenu, "Vastaron - player 2: computer - Player 2 - " +
                               std::to_string(static_cast<long long>(game.state.player[2].credits)) +
                               " credits - the computer has finished: your turn");
  EXPECT_EQ(barAtTheSaveMenu, "the computer has finished: your turn");
  // The person's key was taken: from then on it is simply the person's turn.
  journal.poll(screen, 0);
  journal.poll(screen, 1);
  EXPECT_EQ(computer.turnNote(), "your turn");
}

// The report's own case: a save from the options box with the computer
// playing player 2 shows its result until the person presses a key, whether
// the save worked or not.
TEST(WaitSeats, ASavesResultWaitsForThePersonWithTheComputerPlaying) {
  for (const bool slotIsAFolder : {false, true}) {
    SCOPED_TRACE(slotIsAFolder ? "the save fails" : "the save works");
    testing::TempDir dir("save-result");
    const fs::path games = dir.path / "games", out = dir.path / "out";
    fs::create_directories(games);
    fs::create_directories(out);
    if (slotIsAFolder) fs::create_directories(games / saveSlotName(3));
    const testing::ProgramRun run =
        testing::runProgram(VASTARON_BINARY,
                            {"--headless", "--computer", "2", "--seed", "1", "--dir", games.string(), "--out",
                             out.string(), "--keys", "  {F1}5{Space}00000q{Snap}1{Snap}3{Snap}{Space}"},
                            dir.path / "stdout");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string result = testing::readFile(out / "snap-003.txt");
    EXPECT_NE(result.find(slotIsAFolder ? "Game not saved.. Press any key" : "Game saved.. Press any key"),
              std::string::npos)
        << result;
    // The person's Space went on from the result to player 1's next turn.
    EXPECT_NE(testing::readFile(out / "screen.txt").find("Player 1"), std::string::npos);
    std::string said = run.output;  // a Windows console line ends in CR LF
    said.erase(std::remove(said.begin(), said.end(), '\r'), said.end());
    EXPECT_EQ(said, "ended: script\n");
  }
}

}  // namespace
}  // namespace vastaron
