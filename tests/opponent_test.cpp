// The computer opponent: the decisions crafted positions must lead to, its
// keys through the real screens, what the game names as its waits, whole
// games to their end, and a watchdog over many seeded games.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "flow/function_keys.h"
#include "flow/ship_turn.h"
#include "flow/startup.h"
#include "flow/turn_loop.h"
#include "opponent/computer_player.h"
#include "opponent/opponent.h"
#include "opponent/ship_turn.h"
#include "opponent/visits.h"
#include "opponent/weights.h"
#include "options.h"
#include "platform/common/computer_keys.h"
#include "platform/common/program_loop.h"
#include "platform/headless/headless_run.h"
#include "play/drawing.h"
#include "play/key_readers.h"
#include "play/panel.h"
#include "play/planet_landing.h"
#include "play/retros_jettison.h"
#include "play/shipyard.h"
#include "play/space_port.h"
#include "play/starport_docking.h"
#include "rules/ship_names.h"
#include "rules/ship_rules.h"
#include "state/save_records.h"
#include "temp_dir.h"
#include "test_game.h"

namespace vastaron {
namespace {

using opponent::ActionKind;
using opponent::Cell;
using opponent::Level;
using testing::placeShip;
using testing::TestGame;

// An empty galaxy: both StarPorts standing, every planet, black hole and the
// warper far away, player 1's first ship on turn.
GameState emptyGalaxy() {
  GameState s;
  s.maxShips = kMaxShips;
  s.player[1] = {-30, 10, 36000, 20};
  s.player[2] = {40, -30, 36000, 20};
  for (int w = 1; w <= kPlanets; ++w) s.planet[w] = {200.0f + 3 * w, 200, 0, 0, 0};
  for (int b = 1; b <= kBlackHoles; ++b) s.blackHole[b] = {-200.0f - 3 * b, -200};
  s.warperX = -170;
  s.warperY = 70;
  s.currentPlayer = 1;
  s.currentShip = 1;
  // Planet indices run from 1, so this gives placePlanet a usable index even in tests that never
  // set a place.
  s.placePlanet = 1;
  return s;
}

float distanceTo(Cell c, float x, float y) {
  return opponent::distance(static_cast<float>(c.x), static_cast<float>(c.y), x, y);
}

// ---- crafted positions --------------------------------------------------------

struct Position {
  const char* name;
  std::function<void(GameState&)> make;
  // The check gets the state as well as the action, because the black hole case has to ask
  // nearBlackHole() about the very galaxy the decision was made in.
  std::function<void(const GameState&, const opponent::ShipAction&)> check;
};

TEST(ComputerDecision, CraftedPositionsLeadToTheirDecision) {
  const std::vector<Position> positions = {
      {"a damaged ship next to a stronger enemy steps out of its reach",
       [](GameState& s) {
         placeShip(s, 1, 1, 10, 20, {"L"}, 1);
         // Control 1 makes every shot of this enemy hit, so a ship with 1 armor cannot count on a
         // miss. Shots reach 3 cells, hence the check for a distance above 3.
         placeShip(s, 2, 1, 11, 20, {"L", "L", "M", "M"}, 12).control = 1;
       },
       [](const GameState&, const opponent::ShipAction& a) {
         EXPECT_EQ(a.kind, ActionKind::Move) << a.reason;
         EXPECT_GT(distanceTo(a.moveTo, 11, 20), 3) << "still within the enemy's reach";
       }},
      {"a healthy warship with the first shot at a weaker enemy shoots",
       [](GameState& s) {
         // The target is 2 cells away, inside the reach of 3, and the shooter's control of 1
         // leaves no chance of missing. Nothing argues for moving first.
         placeShip(s, 1, 1, 10, 20, {"L", "M", "M", "M"}, 12).control = 1;
         placeShip(s, 2, 1, 12, 20, {"C"}, 6);
       },
       [](const GameState&, const opponent::ShipAction& a) {
         EXPECT_EQ(a.kind, ActionKind::Attack) << a.reason;
         EXPECT_EQ(a.shootAt, (Cell{12, 20}));
       }},
      {"full cargo worth 2.05 a ton heads home",
       [](GameState& s) {
         // Home pays the loading price: 3000 tons at 2.05 bring 6150 there against 2250 at the
         // Space Port's .75. The ship starts 20 cells from its StarPort, so any end nearer than 20
         // counts as heading home.
         Ship& ship = placeShip(s, 1, 1, -10, 10, {"C", "C"}, 8);
         ship.cargo = 3000;
         ship.cargoValue = 2.05f;
       },
       [](const GameState&, const opponent::ShipAction& a) {
         EXPECT_EQ(a.kind, ActionKind::Move) << a.reason;
         EXPECT_LT(distanceTo(a.moveTo, -30, 10), 20) << "not towards the StarPort";
       }},
      {"full cargo worth 0.3 a ton heads to the Space Port's .75",
       [](GameState& s) {
         // The same ship with poorer cargo: at 0.3 a ton home would pay 900, the Space Port 2250,
         // so the goal changes although the distances do not.
         Ship& ship = placeShip(s, 1, 1, -10, 10, {"C", "C"}, 8);
         ship.cargo = 3000;
         ship.cargoValue = 0.3f;
       },
       [](const GameState&, const opponent::ShipAction& a) {
         EXPECT_EQ(a.kind, ActionKind::Move) << a.reason;
         EXPECT_LT(distanceTo(a.moveTo, 0, 0), distanceTo({-10, 10}, 0, 0)) << "not towards the Space Port";
       }},
      {"cargo docked at its own StarPort is sold there",
       [](GameState& s) {
         Ship& ship = placeShip(s, 1, 1, -30, 10, {"C", "C"}, 8);
         ship.cargo = 3000;
         ship.cargoValue = 2.05f;
         // decideShipAction() is called directly here, without the turn screen that would work out
         // the place, so the test has to say that the ship is docked.
         s.placeKind = PlaceKind::OwnStarPort;
       },
       [](const GameState&, const opponent::ShipAction& a) { EXPECT_EQ(a.kind, ActionKind::Visit) << a.reason; }},
      {"an unguarded enemy StarPort in reach is shot at",
       [](GameState& s) {
         // The port is 2 cells away on both axes and no enemy ship is on the map, so the port's
         // own cell is the one thing to shoot at.
         placeShip(s, 1, 1, 38, -28, {"L", "L", "M", "M"}, 12);
       },
       [](const GameState&, const opponent::ShipAction& a) {
         EXPECT_EQ(a.kind, ActionKind::Attack) << a.reason;
         EXPECT_EQ(a.shootAt, (Cell{40, -30}));
       }},
      {"an enemy ship on its own destroyed StarPort is not shot at: the shot would do nothing",
       [](GameState& s) {
         // Same distance as a normal shot, but the port under the enemy ship has no armor left.
         // The decision must look at what stands in the cell and not just at the reach.
         s.player[2].portArmor = 0;
         placeShip(s, 1, 1, 38, -30, {"L", "L", "M", "M"}, 12);
         placeShip(s, 2, 1, 40, -30, {"C"}, 6);
       },
       [](const GameState&, const opponent::ShipAction& a) { EXPECT_NE(a.kind, ActionKind::Attack) << a.reason; }},
      {"a move towards the enemy never ends next to a black hole",
       [](GameState& s) {
         placeShip(s, 1, 1, 20, -30, {"L", "L", "M", "M"}, 12);
         // The hole lies on the straight line from (20, -30) to the enemy port at (40, -30). The
         // ship has to stop clear of it and still end less than 20 cells from the port, so staying
         // put fails as well.
         s.blackHole[1] = {25, -30};
       },
       [](const GameState& s, const opponent::ShipAction& a) {
         EXPECT_FALSE(opponent::nearBlackHole(s, a.moveTo)) << a.reason;
         EXPECT_LT(distanceTo(a.moveTo, 40, -30), 20) << "did not go on";
       }},
      {"a retro move brings a shot at a target out of reach",
       [](GameState& s) {
         // The target is 7 cells off, beyond the reach of 3, so a plain attack is impossible. The
         // retro move has to end within 3 cells of the cell it then shoots at.
         Ship& ship = placeShip(s, 1, 1, 20, 20, {"L", "M", "M", "M"}, 12);
         ship.retros = "R";
         ship.control = 1;
         placeShip(s, 2, 1, 27, 20, {"L", "L"}, 1);
       },
       [](const GameState&, const opponent::ShipAction& a) {
         EXPECT_EQ(a.kind, ActionKind::RetroAttack) << a.reason;
         EXPECT_EQ(a.shootAt, (Cell{27, 20}));
         EXPECT_LE(opponent::distance(a.moveTo, a.shootAt), 3);
       }},
      {"cargo without a cargo pod is thrown out first",
       [](GameState& s) { placeShip(s, 1, 1, 0, 20, {"L"}, 6).cargo = 500; },
       [](const GameState&, const opponent::ShipAction& a) { EXPECT_EQ(a.kind, ActionKind::Jettison) << a.reason; }},
  };
  for (const Position& p : positions) {
    SCOPED_TRACE(p.name);
    // Rebuilt for every entry, so ships and cargo of one position cannot leak into the next.
    GameState s = emptyGalaxy();
    p.make(s);
    p.check(s, opponent::decideShipAction(s, Level::Normal, {}, {1, 0}));
  }
}

// The same danger that makes Normal step away in the table above. Easy stays and picks the enemy
// with 2 armor at (9, 20) over the one with 12, although both are one cell away.
TEST(ComputerDecision, EasyShootsTheWeakestTargetInReachWhateverTheDanger) {
  GameState s = emptyGalaxy();
  placeShip(s, 1, 1, 10, 20, {"L"}, 1);
  placeShip(s, 2, 1, 11, 20, {"L", "L", "M", "M"}, 12);
  placeShip(s, 2, 2, 9, 20, {"C"}, 2);
  const auto a = opponent::decideShipAction(s, Level::Easy, {}, {1, 0});
  EXPECT_EQ(a.kind, ActionKind::Attack);
  EXPECT_EQ(a.shootAt, (Cell{9, 20}));
}

TEST(ComputerDecision, CursorKeysTakeDiagonalsFirst) {
  const std::string up = extendedKey(scan::Up), pgUp = extendedKey(scan::PageUp), right = extendedKey(scan::Right),
                    end = extendedKey(scan::End), home = extendedKey(scan::Home);
  EXPECT_TRUE(opponent::cursorKeys(0, 0, 0, 0).empty());
  // A negative y difference means up. For 3 right and 1 up, one PageUp covers a step of each, then
  // two Rights remain. The number of keys is the larger of the two differences, here 3.
  EXPECT_EQ(opponent::cursorKeys(0, 0, 3, -1), (std::vector<std::string>{pgUp, right, right}));
  EXPECT_EQ(opponent::cursorKeys(0, 0, 0, -2), (std::vector<std::string>{up, up}));
  EXPECT_EQ(opponent::cursorKeys(2, 0, 0, 2), (std::vector<std::string>{end, end}));
  // From (1, 1) to (-1, -2) is 2 left and 3 up: two Homes use up the x difference and one Up
  // finishes, again 3 keys.
  EXPECT_EQ(opponent::cursorKeys(1, 1, -1, -2), (std::vector<std::string>{home, home, up}));
}

// ---- the computer through the real screens ---------------------------------------

// A scripted host on which the computer answers the waits of its players and
// the script types for the others; it counts the computer's keys.
struct ComputerHost : testing::ScriptedHost {
  opponent::Opponent computer;
  // While this is null the host is a plain scripted one: the computer neither observes nor
  // answers.
  const GameState* state = nullptr;
  long computerKeys = 0;
  ComputerHost(bool one, bool two, Level level = Level::Normal) : computer(one, two, level) {}
  void poll(Screen& screen, int emptyPolls) override {
    // Runs on every poll, also during the waits of a person, so the computer has followed the game
    // by the time its own wait comes.
    if (state) computer.observe(*state);
    // The computer gets its chance before the script. The return inside keeps ScriptedHost::poll
    // from using up a person's key at a wait that is not the person's.
    if (state && emptyPolls >= kComputerKeyPolls && computer.answers(*state, screen)) {
      ++computerKeys;
      screen.pushKey(computer.nextKey(*state, screen));
      return;
    }
    ScriptedHost::poll(screen, emptyPolls);
  }
};

// A TestGame whose screen is polled by a ComputerHost. By default the computer plays player 1, who
// is on turn in emptyGalaxy(), so a test can go straight to showShipTurn().
struct ComputerGame : TestGame {
  ComputerHost computer;
  explicit ComputerGame(bool one = true, bool two = false) : computer(one, two) {
    screen.setHost(&computer);
    // The pointer is taken before the state is filled. That works because the assignment below
    // writes into the same object, so later changes by a test are seen too.
    computer.state = &state;
    state = emptyGalaxy();
    game.paths.dataDirectory = VASTARON_SOURCE_DIR "/data";
  }
  // The person's keys, for the waits that are not the computer's.
  void keys(const std::string& script) { testing::queueKeys(computer, script); }
};

TEST(ComputerKeysOnScreen, AShotAndAMoveGoThroughTheMapCursor) {
  {
    ComputerGame t;
    // One attack takes one point off the port, from 20 to 19. With control 1 the result does not
    // hang on the dice.
    placeShip(t.state, 1, 1, 38, -28, {"L", "L", "L", "L"}, 12).control = 1;  // every shot hits
    EXPECT_TRUE(t.run([&] { showShipTurn(t.game); }));
    EXPECT_EQ(t.state.player[2].portArmor, 19);
  }
  {
    ComputerGame t;
    // Thirty cells from the enemy port there is nothing to shoot at, so the same turn becomes a
    // move. The check allows any end further right within 5 cells.
    placeShip(t.state, 1, 1, 10, -30, {"L", "L", "M", "M"}, 12);
    EXPECT_TRUE(t.run([&] { showShipTurn(t.game); }));
    const Ship& ship = t.state.ship[1][1];
    EXPECT_GT(ship.x, 10) << "moved towards the enemy StarPort";
    EXPECT_LE(opponent::distance(ship.x, ship.y, 10, -30), 5);
  }
}

TEST(ComputerKeysOnScreen, AMinerDeploysRobotsSellsAndRepairsThroughThePortMenus) {
  {
    ComputerGame t;  // a fresh planet under the ship: robots, then the ship moves on
    placeShip(t.state, 1, 1, 0, 20, {"C"}, 6);
    // Moving the planet under the ship is enough: showShipTurn() works out the place from the
    // coordinates, so placeKind need not be set.
    t.state.planet[3] = {0, 20, 0, 0, 0};
    EXPECT_TRUE(t.run([&] { showShipTurn(t.game); }));
    EXPECT_EQ(t.state.planet[3].robots, 1);
  }
  {
    ComputerGame t;  // docked with cargo: sold at its loading price
    Ship& ship = placeShip(t.state, 1, 1, -30, 10, {"C", "C"}, 8);
    // 1000 tons at a loading price of 2 turn 36000 credits into 38000.
    ship.cargo = 1000;
    ship.cargoValue = 2;
    EXPECT_TRUE(t.run([&] { showShipTurn(t.game); }));
    EXPECT_EQ(t.state.player[1].credits, 38000);
    EXPECT_EQ(t.state.ship[1][1].cargo, 0);
  }
  {
    ComputerGame t;  // docked and damaged: repaired, the count typed at the prompt
    placeShip(t.state, 1, 1, -30, 10, {"L", "L", "M", "M"}, 5).retros = "R";
    // Two points of armor cost 800, so 1000 credits lift the armor from 5 to 7 and leave 200. A
    // third point at 400 is out of reach, so the number typed must respect the credits and not
    // just the damage.
    t.state.player[1].credits = 1000;
    EXPECT_TRUE(t.run([&] { showShipTurn(t.game); }));
    EXPECT_EQ(t.state.ship[1][1].armor, 7);
    EXPECT_EQ(t.state.player[1].credits, 200);
  }
}

TEST(ComputerKeysOnScreen, TheShipyardBuysAStrongDesignFirstAndNamesShipsFromTheTable) {
  ComputerGame t;
  t.state.player[1].credits = 36500;
  EXPECT_TRUE(t.run([&] { runShipyard(t.game, 1); }));
  float spent = 0;
  for (int slot = 1; slot <= kMaxShips; ++slot) {
    Ship bought = t.state.ship[1][slot];
    // Slots that were not bought are passed over. How many ships the computer buys is left open;
    // the sums below hold for any number.
    if (bought.active != 1) continue;
    SCOPED_TRACE(slot);
    const PodTally tally = countPods(bought);
    // Only the first purchase is fixed: four pods and none for cargo. Later ships may be of
    // another design.
    if (slot == 1) {
      EXPECT_EQ(tally.fitted, 4);
      EXPECT_EQ(tally.cargoPods, 0) << "a warship";
    }
    bool fromTable = false;
    // Which table entry is drawn depends on chance, so the name is compared with all 100 and one
    // match is enough.
    for (int r = 1; r <= 100; ++r) fromTable |= bought.name == "S.S. " + shipNameEntry(r);
    EXPECT_TRUE(fromTable) << bought.name;
    EXPECT_EQ(bought.x, -30);
    spent += shipCost(bought);
  }
  EXPECT_GT(spent, 0);
  // Holds exactly because the spending was added up from the finished ships with shipCost(). A
  // ship paid for but not delivered, or paid twice, would break the equality.
  EXPECT_EQ(t.state.player[1].credits, 36500 - spent);
  EXPECT_GE(t.state.player[1].credits, opponent::kReserve) << "a reserve for repairs is kept";
}

TEST(ComputerKeysOnScreen, ItNeverTypesIntoAnotherPlayersTurn) {
  // Player 1 is on turn, so every wait belongs to the person and the scripted "0" has to end the
  // turn by itself.
  ComputerGame t(false, true);  // the computer plays player 2 only
  placeShip(t.state, 1, 1, 10, -30, {"L"}, 6);
  t.keys("0");
  EXPECT_TRUE(t.run([&] { showShipTurn(t.game); }));
  EXPECT_EQ(t.computer.computerKeys, 0);
  // An empty key queue shows that the one key was taken, and that nobody typed a further one after
  // it.
  EXPECT_EQ(t.game.screen.keysWaiting(), 0u) << "the player's own key ended the turn";
}

// ---- the waits the game names ---------------------------------------------------

// Stops the game at the first wait and keeps what it named.
struct WaitCatcher : Host {
  KeyWait seen;
  bool functionKey = false;
  void poll(Screen& screen, int emptyPolls) override {
    // Waits as long as a computer player would, so what gets recorded is the wait such a player
    // would see and not a passing state of the screen.
    if (emptyPolls < kComputerKeyPolls) return;
    seen = screen.keyWait();
    functionKey = screen.functionKeyRunning();
    // Throwing unwinds out of the game code at its first wait, so a test can start any screen
    // without having to leave it properly. TestGame::run() then returns false.
    throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  }
  void tone(float, float) override {}
};

TEST(KeyWaits, EachReaderNamesItsScreenAndTheKeysItTakes) {
  struct Case {
    const char* name;
    // Runs after the galaxy and the ship at (5, 5) are in place, so a case can put a planet under
    // that ship or destroy a port.
    std::function<void(Game&)> setUp;
    std::function<void(Game&)> run;
    WaitPlace place;
    // Compared as a whole string, so the order of the keys counts too.
    std::string accepts;
    bool line;
  };
  const std::vector<Case> cases = {
      {"action menu", [](Game&) {}, [](Game& g) { showShipTurn(g); }, WaitPlace::ActionMenu, "01234", false},
      {"action menu on a planet",
       [](Game& g) {
         // Planet 2 is moved to the ship's cell. That alone adds "5" to the keys the action menu
         // takes, against "01234" in open space.
         g.state.planet[2] = {5, 5, 0, 0, 0};
       },
       [](Game& g) { showShipTurn(g); }, WaitPlace::ActionMenu, "012345", false},
      {"retros question", [](Game&) {}, [](Game& g) { fireRetros(g); }, WaitPlace::FireRetros, "YN", false},
      {"StarPort menu", [](Game&) {}, [](Game& g) { visitStarPort(g); }, WaitPlace::StarPortMenu, "", false},
      {"planet menu",
       [](Game& g) {
         g.state.planet[2] = {5, 5, 0, 0, 0};
         // landOnPlanet() is called directly, past the action menu, so the planet to land on has
         // to be named here.
         g.state.placePlanet = 2;
       },
       [](Game& g) { landOnPlanet(g); }, WaitPlace::PlanetMenu, "", false},
      {"Space Port menu", [](Game&) {}, [](Game& g) { visitSpacePort(g); }, WaitPlace::SpacePortMenu, "", false},
      {"shipyard", [](Game&) {}, [](Game& g) { runShipyard(g, 1); }, WaitPlace::ShipyardMenu, "123456Q", false},
      {"a message", [](Game&) {}, [](Game& g) { waitKey(g); }, WaitPlace::AnyKey, "", false},
      {"end of the game", [](Game& g) { g.state.player[1].portArmor = 0; }, [](Game& g) { gameOver(g); },
       WaitPlace::GameOver, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    WaitCatcher catcher;
    t.screen.setHost(&catcher);
    t.state = emptyGalaxy();
    // The retro is there for the question about firing it, which one case runs directly. The other
    // cases do not mind it.
    placeShip(t.state, 1, 1, 5, 5, {"C"}, 6).retros = "R";
    c.setUp(t.game);
    // False is the expected result: the catcher ends every case by throwing at its first wait.
    // True would mean that a screen returned without asking for a key.
    EXPECT_FALSE(t.run([&] { c.run(t.game); }));
    EXPECT_EQ(catcher.seen.place, c.place) << waitPlaceName(catcher.seen.place);
    EXPECT_EQ(catcher.seen.accepts, c.accepts);
    EXPECT_EQ(catcher.seen.line, c.line);
  }
}

TEST(KeyWaits, APromptIsALineAndAFunctionKeysScreenIsThePersonsTillItReturns) {
  {
    ComputerGame t(false, false);
    placeShip(t.state, 1, 1, -30, 10, {"C"}, 2);
    WaitPlace seen = WaitPlace::None;
    bool line = false;
    struct Spy : ComputerHost {
      WaitPlace* place;
      bool* line;
      Spy(WaitPlace* p, bool* l) : ComputerHost(false, false), place(p), line(l) {}
      // Notes the wait and then hands on to the normal poll, so the script still runs. Each long
      // wait overwrites the last, and the one left at the end is the prompt at which the script
      // ran dry.
      void poll(Screen& screen, int emptyPolls) override {
        if (emptyPolls >= kComputerKeyPolls) {
          *place = screen.keyWait().place;
          *line = screen.keyWait().line;
        }
        ComputerHost::poll(screen, emptyPolls);
      }
    } spy(&seen, &line);
    spy.state = &t.state;
    testing::queueKeys(spy, "2");  // the repair prompt of the StarPort
    // The spy takes the place of the host that ComputerGame had installed, so that one is no
    // longer polled in this block.
    t.screen.setHost(&spy);
    EXPECT_FALSE(t.run([&] { visitStarPort(t.game); }));
    EXPECT_EQ(seen, WaitPlace::RepairCount);
    EXPECT_TRUE(line);
  }
  {
    // F1 over the action menu: the box is the person's; once it is closed the
    // menu is named again, and the computer answers it.
    ComputerGame t(true, false);
    placeShip(t.state, 1, 1, 10, -30, {"L"}, 6);
    registerFunctionKeys(t.game);
    t.screen.keyOn(1);
    // The key is queued before the turn begins, so the box opens over the very first action menu,
    // ahead of anything the computer could press.
    t.screen.pushKey(extendedKey(scan::F1));
    t.keys("1");  // the person cancels the box
    EXPECT_TRUE(t.run([&] { showShipTurn(t.game); }));
    EXPECT_EQ(t.screen.keyWait().place, WaitPlace::MapCell) << "the computer played the turn after the box";
    // The person's "1" was used up by the box. Had the computer answered it instead, the key would
    // still be waiting here.
    EXPECT_TRUE(t.computer.keys.empty());
  }
}

TEST(KeyWaits, OwnersOfTheWaits) {
  GameState s = emptyGalaxy();
  // Not the player emptyGalaxy() sets, so an answer of 2 must come from the state and cannot be a
  // fixed value.
  s.currentPlayer = 2;
  const auto owner = [&](WaitPlace p, bool fk = false) {
    return opponent::waitOwner(s, KeyWait{p, "", false, false}, fk);
  };
  EXPECT_EQ(owner(WaitPlace::ActionMenu), 2);
  EXPECT_EQ(owner(WaitPlace::ShipyardMenu), 2);
  EXPECT_EQ(owner(WaitPlace::AnyKey), 2);
  // The same wait has two owners: a message belongs to the player on turn, but to the person when
  // a running function key put it up.
  EXPECT_EQ(owner(WaitPlace::AnyKey, true), opponent::kPerson);
  EXPECT_EQ(owner(WaitPlace::Title), opponent::kNoTurn);
  EXPECT_EQ(owner(WaitPlace::Overview), opponent::kNoTurn);
  EXPECT_EQ(owner(WaitPlace::GameOver), opponent::kNoTurn);
  for (WaitPlace p : {WaitPlace::OptionsBox, WaitPlace::SaveMenu, WaitPlace::SaveSlot, WaitPlace::LoadSlot})
    EXPECT_EQ(owner(p), opponent::kPerson) << waitPlaceName(p);
}

// ---- whole games ------------------------------------------------------------------

int runComputerGame(std::uint64_t seed, Level level, const std::string& out, const std::optional<std::string>& record,
                    const std::optional<std::string>& replay, std::string& ended) {
  RunPlan s;
  s.seed = seed;
  s.outDirectory = out;
  // Game files go to the same temporary directory as the results, so runs cannot meet each other's
  // saves.
  s.gameDirectory = out;
  s.dataDirectory = VASTARON_SOURCE_DIR "/data";
  s.recordFile = record;
  s.replayFile = replay;
  // In a replay the keys come from the recording. No computer is set then, since its own keys
  // would mix with the recorded ones.
  if (!replay) s.computer = ComputerSettings{true, true, level, 0};
  std::ostringstream o, e;
  const int status = runHeadless(s, runProgram, o, e);
  ended = o.str();
  // Checked here, so every caller also fails when the run reported an error but still returned
  // status 0.
  EXPECT_EQ(e.str(), "");
  return status;
}

TEST(ComputerGames, ComputerAgainstComputerPlaysToGameOverAndReplaysExactly) {
  for (Level level : {Level::Normal, Level::Easy, Level::Hard}) {
    SCOPED_TRACE(opponent::levelName(level));
    testing::TempDir dir("computer-game");
    const std::string record = (dir.path / "game.rec").string();
    std::string ended;
    EXPECT_EQ(runComputerGame(3, level, dir.path.string(), record, std::nullopt, ended), 0);
    EXPECT_EQ(ended, "ended: game over\n");
    // Kept in memory before the replay, to be compared byte for byte with the state file the
    // second run writes.
    const std::string state = testing::readFile(dir.path / "state.sav");
    const Recording recording = readRecording(record);
    EXPECT_GT(recording.keys.size(), 100u);
    // A directory of its own for the replay: if that run wrote no state file, the read below could
    // not pick up the first game's by mistake.
    testing::TempDir again("computer-replay");
    EXPECT_EQ(runComputerGame(3, level, again.path.string(), std::nullopt, record, ended), 0);
    EXPECT_EQ(ended, "ended: game over\n");
    EXPECT_EQ(testing::readFile(again.path / "state.sav"), state);
  }
}

// ---- the watchdog -------------------------------------------------------------------

// Plays seeded games of the computer against random keys or the other level
// and fails when the computer presses more than kKeysOnOneScreen keys in a row
// on one screen, or more than kKeysPerTurn in one ship's turn, or the game
// goes past kRoundLimit rounds.
constexpr int kKeysOnOneScreen = 40;
constexpr int kKeysPerTurn = 700;
constexpr int kRoundLimit = 400;

struct WatchdogHost : Host {
  opponent::ComputerPlayer normal;
  opponent::ComputerPlayer easy;
  // Chooses who plays the other seat: the easy computer or random keys. The easy player observes
  // in both cases, but its keys are used only when this is true.
  bool againstEasy;
  std::mt19937_64 rng;
  const GameState* state = nullptr;
  int rounds = 0, lastPlayer = 0;
  WaitPlace lastPlace = WaitPlace::None;
  // -1 matches no ship, so the first key pressed starts new counts.
  int lastShip = -1, inARow = 0, thisTurn = 0;
  std::string failure;

  WatchdogHost(int normalSeat, bool easyOther, std::uint64_t seed)
      : normal(normalSeat, Level::Normal), easy(3 - normalSeat, Level::Easy), againstEasy(easyOther), rng(seed) {}

  // Call it from poll(): the throw leaves at once, before a key is pushed, and ends the game. The
  // message survives in the host for the test to print.
  void fail(const std::string& what) {
    failure = what;
    throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  }

  std::string randomKey() {
    static const int kCursor[] = {scan::Home,  scan::Up,  scan::PageUp, scan::Left,
                                  scan::Right, scan::End, scan::Down,   scan::PageDown};
    static const char kKeys[] = "0123456789YNQCyn ,-\r\b";
    // Three keys in ten are cursor keys, so random play gets around on the map too. r runs from 0
    // to 29 in that branch, and r = 29 gives index 5, the End key.
    const int r = std::uniform_int_distribution<int>(0, 99)(rng);
    if (r < 30) return extendedKey(kCursor[r % 8]);
    // The array ends with a zero byte that must not be drawn. It holds 21 keys, so sizeof is 22
    // and the last index allowed is 20; the distribution includes both its ends.
    return std::string(1, kKeys[std::uniform_int_distribution<std::size_t>(0, sizeof kKeys - 2)(rng)]);
  }

  void poll(Screen& screen, int emptyPolls) override {
    if (!state) return;
    const GameState& s = *state;
    if (s.currentPlayer == 1 && lastPlayer != 1) ++rounds;
    // lastShip is renewed only when the watched player presses a key, lastPlayer at every poll.
    // The count therefore stays at 0 until the first key of a new turn and then grows until the
    // player or ship changes.
    if (s.currentPlayer != lastPlayer || s.currentShip != lastShip) thisTurn = 0;
    lastPlayer = s.currentPlayer;
    // Tested before the poll threshold, so a game that runs too long ends whoever is on turn.
    if (rounds > kRoundLimit) fail("past the round limit");
    normal.observe(s);
    easy.observe(s);
    if (emptyPolls < kComputerKeyPolls) return;
    const KeyWait& w = screen.keyWait();
    const int owner = opponent::waitOwner(s, w, screen.functionKeyRunning());
    if (owner == opponent::kNoTurn) {
      screen.pushKey(" ");
      return;
    }
    // Every other owner lands here, including the person's screens, which random keys can open.
    // Those keys are not counted: the limits judge the normal computer alone.
    if (owner != normal.player()) {
      screen.pushKey(againstEasy ? easy.nextKey(s, w) : randomKey());
      return;
    }
    // A change of screen or ship restarts the count at 1, since the key about to be pressed is
    // already included. The 41st key in a row on one screen fails.
    inARow = w.place == lastPlace && s.currentShip == lastShip ? inARow + 1 : 1;
    lastPlace = w.place;
    lastShip = s.currentShip;
    if (inARow > kKeysOnOneScreen)
      fail(std::string("more than ") + std::to_string(kKeysOnOneScreen) + " keys on the " + waitPlaceName(w.place));
    if (++thisTurn > kKeysPerTurn) fail("a turn of more than " + std::to_string(kKeysPerTurn) + " keys");
    screen.pushKey(normal.nextKey(s, w));
  }
  void tone(float, float) override {}
};

TEST(ComputerWatchdog, ManySeededGamesEveryScreenAnsweredAndEveryGameEnds) {
  int games = 0, gameOvers = 0;
  for (bool easyOther : {false, true})
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      // Odd seeds give the watched computer seat 1, even ones seat 2, so both seats are played
      // against either opponent: 2 x 8 = 16 games.
      const int seat = seed % 2 == 0 ? 2 : 1;
      // The random keys have their own generator apart from the game's seed, so a failing game can
      // be repeated from the seed number in the message.
      WatchdogHost host(seat, easyOther, seed * 31);
      Screen screen;
      screen.setHost(&host);
      const GamePaths paths{"/nonexistent-vastaron-watchdog", VASTARON_SOURCE_DIR "/data"};
      const ProgramOutcome outcome = runGames(screen, paths, seed, [&](Game& g) {
        host.state = &g.state;
        runProgram(g);
      });
      // The host outlives the runGames() call that handed out this state, so the pointer is
      // dropped as soon as it returns.
      host.state = nullptr;
      ++games;
      // ASSERT stops the test at the first failing game, while the limit and the seed that caused
      // it are still plain to see.
      ASSERT_EQ(host.failure, "") << "seed " << seed << (easyOther ? " against easy" : " against random keys");
      if (outcome.reason == ProgramEnd::Reason::GameOver) ++gameOvers;
    }
  // Staying inside the limits is not enough: each of the games must also have ended by a game over
  // and not for another reason.
  EXPECT_EQ(gameOvers, games);
}

// ---- options ---------------------------------------------------------------------------

TEST(ComputerOptions, TheComputersOptionsAndTheirErrors) {
  const Options both = parseOptions({"--headless", "--computer", "both", "--computer-level", "easy"});
  EXPECT_TRUE(both.computerOne && both.computerTwo);
  EXPECT_EQ(both.computerLevel, "easy");
  // The value may be joined with "=" or follow as the next word. A delay of 0 is valid and must
  // not be taken for a missing one.
  const Options two = parseOptions({"--computer=2", "--computer-delay", "0"});
  EXPECT_FALSE(two.computerOne);
  EXPECT_TRUE(two.computerTwo);
  EXPECT_EQ(two.computerDelayMs, 0);
  // Values outside the choices, an empty value, delays on both sides of the range, the computer
  // together with a replay, and an option whose value is missing altogether.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--computer", "3"},
                                             {"--computer", ""},
                                             {"--computer-level", "expert"},
                                             {"--computer-delay", "-1"},
                                             {"--computer-delay", "60001"},
                                             {"--computer", "1", "--replay", "x.rec"},
                                             {"--computer"}}) {
    // The last entry has just one word, so the message looks at the size before it reads bad[1].
    EXPECT_THROW(parseOptions(bad), OptionsError) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
  }
  EXPECT_NE(helpText().find("--computer 1|2|both"), std::string::npos);
  EXPECT_NE(helpText().find("F2"), std::string::npos);
}

TEST(ComputerOptions, TheWindowTitleSaysWhoPlaysWhat) {
  Screen screen;
  ComputerKeys keys(ComputerSettings{false, true, Level::Normal, 0}, screen);
  EXPECT_EQ(keys.windowTitle(), "Vastaron - player 2: computer");
  TestGame t;
  // The toggle acts on the player whose turn it is, so it needs a game to ask. The title before
  // this line came from the settings alone.
  keys.attach(&t.game);
  t.state.currentPlayer = 1;
  keys.togglePlayerOnTurn();  // F2 during player 1's turn
  EXPECT_EQ(keys.windowTitle(), "Vastaron - players 1 and 2: computer");
  t.state.currentPlayer = 2;
  // On player 2's turn the same key takes the computer off that seat and leaves player 1's as the
  // first toggle set it.
  keys.togglePlayerOnTurn();
  EXPECT_EQ(keys.windowTitle(), "Vastaron - player 1: computer");
  // t was declared after keys and is destroyed first, so keys must let go of the game before the
  // test ends.
  keys.attach(nullptr);
}

}  // namespace
}  // namespace vastaron
