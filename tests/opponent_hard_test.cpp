// The hard computer: it knows the planets only as the screen showed them (its
// keys are the same whatever the planets hide), its fleet plans in crafted
// positions, and the way out of the endless chase (a side without a StarPort
// goes to rebuild it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/startup.h"
#include "opponent/computer_player.h"
#include "opponent/fleet_plan.h"
#include "opponent/opponent.h"
#include "opponent/seen_planets.h"
#include "opponent/ship_turn.h"
#include "platform/common/computer_keys.h"
#include "platform/common/program_loop.h"
#include "play/drawing.h"
#include "play/wait_table.h"
#include "rules/prices.h"
#include "screen/host.h"
#include "screen/program_end.h"
#include "test_game.h"

namespace vastaron {
namespace {

using opponent::ActionKind;
using opponent::Cell;
using opponent::Level;
using testing::placeShip;

// Baseline for the crafted positions. The braces fill fields by position: a player is x, y,
// credits and StarPort armor, a planet is x, y, mines, minerals and robots. Planets and black
// holes sit about 200 cells out, so a test sees just the ones it moves in. Ship slots keep their
// defaults until placeShip fills them.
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
  return s;
}

// Cell holds whole coordinates while ships and ports use floats, so the casts pick the float form
// of opponent::distance and both sides of a comparison are measured alike.
float distanceTo(Cell c, float x, float y) {
  return opponent::distance(static_cast<float>(c.x), static_cast<float>(c.y), x, y);
}

// ---- fairness: what the screen never showed changes nothing --------------------------

// The same planets with other minerals, mines and robots: everything a
// person at the shared screen cannot see. The planet of a landing screen
// on show keeps its values, since the screen prints them.
GameState withHiddenPlanetsChanged(const GameState& s, const KeyWait& wait, int round) {
  // Works on a copy. The game itself goes on with the true values, and the two twins alone are
  // shown the changed ones.
  GameState other = s;
  for (int w = 1; w <= kPlanets; ++w) {
    // All three conditions are needed: placePlanet names the planet whose figures are printed, but
    // they are on show only while the planet menu itself is waiting.
    const bool onScreen = wait.place == WaitPlace::PlanetMenu && s.placeKind == PlaceKind::Planet && s.placePlanet == w;
    if (onScreen) continue;
    Planet& p = other.planet[w];
    // The values depend on the planet and the round alone, so every poll of one round shows the
    // twins the same galaxy. Planet 1 in round 1 gets 112648 % 30000 = 22648 minerals, (3 + 1) % 9
    // = 4 mines and 1 robot. Mines drop to 0 when w + round divides by 4, robots when it divides
    // by 3, so both the empty and the filled case turn up.
    p.minerals = static_cast<float>((w * 7919 + round * 104729) % 30000);
    p.mines = static_cast<float>((w + round) % 4 == 0 ? 0 : (w * 3 + round) % 9);
    p.robots = (w + round) % 3 == 0 ? 0.0f : 1.0f;
  }
  return other;
}

// Plays a game between the hard computer and normal. Beside the hard
// player, a twin sees the same game with the hidden planet values changed at
// every poll; the twin must press the very same keys. A normal player and its
// twin are watched the same way, to show the changes reach what the game
// reads.
class TwinHost : public Host {
 public:
  // 3 - hardSeat is the other seat, 2 for 1 and 1 for 2. Player and twin get the same seat and
  // level, so a difference between their keys can come only from the states they are shown.
  TwinHost(int hardSeat, int roundLimit)
      : hard_(hardSeat, Level::Hard),
        hardTwin_(hardSeat, Level::Hard),
        normal_(3 - hardSeat, Level::Normal),
        normalTwin_(3 - hardSeat, Level::Normal),
        roundLimit_(roundLimit) {}
  // The host keeps a plain pointer and does not own the state. Pass nullptr before the game goes
  // away; poll() does nothing while it is null.
  void attach(const GameState* s) { state_ = s; }

  void poll(Screen& screen, int emptyPolls) override {
    if (!state_) return;
    const GameState& s = *state_;
    // A round begins when the turn comes to player 1 from somebody else. lastPlayer_ starts at 0,
    // so a first poll with player 1 on turn already counts round 1.
    if (s.currentPlayer == 1 && lastPlayer_ != 1) ++rounds;
    lastPlayer_ = s.currentPlayer;
    if (rounds > roundLimit_) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
    const KeyWait& wait = screen.keyWait();
    const GameState hidden = withHiddenPlanetsChanged(s, wait, rounds);
    // All four players observe before the early returns below, so they also follow the screens
    // another seat answers. Moving these calls behind the poll threshold would make them miss
    // screens that pass quickly.
    hard_.observe(s, wait);
    hardTwin_.observe(hidden, wait);
    normal_.observe(s, wait);
    normalTwin_.observe(hidden, wait);
    if (emptyPolls < kComputerKeyPolls) return;
    const int owner = opponent::waitOwner(s, wait, screen.functionKeyRunning());
    // Screens that belong to nobody's turn, such as the title, are passed with a space, so no
    // player is asked for a key there.
    if (owner == opponent::kNoTurn) {
      screen.pushKey(" ");
      return;
    }
    std::string key;
    if (owner == hard_.player()) {
      key = hard_.nextKey(s, wait);
      // The twin is asked at every wait of the hard player, even after a difference was found, so
      // that both go through the same number of calls. Only the first difference is kept, since
      // later ones may merely follow from it.
      const std::string twin = hardTwin_.nextKey(hidden, wait);
      ++hardKeys;
      if (twin != key && firstDifference.empty())
        firstDifference = "round " + std::to_string(rounds) + " at the " + waitPlaceName(wait.place) + ": " + key +
                          " against " + twin;
    } else {
      key = normal_.nextKey(s, wait);
      // Differences are expected here and just counted. They prove that the changed minerals,
      // mines and robots reach a player that reads them.
      if (normalTwin_.nextKey(hidden, wait) != key) ++normalDifferences;
    }
    // The key pushed comes from the player that saw the true state, so a twin can never steer the
    // game.
    screen.pushKey(key);
  }
  void tone(float, float) override {}

  int rounds = 0;
  long hardKeys = 0;
  int normalDifferences = 0;
  std::string firstDifference;

 private:
  opponent::ComputerPlayer hard_, hardTwin_, normal_, normalTwin_;
  int roundLimit_;
  const GameState* state_ = nullptr;
  int lastPlayer_ = 0;
};

TEST(HardFairness, ItsKeysAreTheSameWhateverThePlanetsHide) {
  int normalDifferences = 0;
  // One game with the hard computer in each seat, since the player who moves first sees the
  // screens in another order.
  for (const auto& [seed, seat] : std::vector<std::pair<std::uint64_t, int>>{{3, 1}, {4, 2}}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TwinHost host(seat, 60);
    Screen screen;
    screen.setHost(&host);
    const GamePaths paths{"/nonexistent-vastaron-fairness", VASTARON_SOURCE_DIR "/data"};
    // The host can attach only inside the callback, because that is where the Game and its state
    // can first be reached.
    runGames(screen, paths, seed, [&](Game& g) {
      host.attach(&g.state);
      runProgram(g);
    });
    host.attach(nullptr);
    // Guards against an empty success: a game that stopped early would also report no difference.
    EXPECT_GT(host.hardKeys, 500);
    EXPECT_EQ(host.firstDifference, "");
    normalDifferences += host.normalDifferences;
  }
  EXPECT_GT(normalDifferences, 0) << "the changed planets never reached a decision: the test shows nothing";
}

// ---- what the screen showed of the planets ---------------------------------------------

TEST(SeenPlanets, ALandingScreenShowsAPlanetAndThePlantingQuestionItsMines) {
  GameState s = emptyGalaxy();
  // Three mines, 2000 minerals and one robot. The visiting ship has two pods, which decides the
  // mine count worked out further down.
  s.planet[4] = {5, 5, 3, 2000, 1};
  placeShip(s, 2, 1, 5, 5, {"C", "C"}, 8);
  s.currentPlayer = 2;
  s.placeKind = PlaceKind::Planet;
  s.placePlanet = 4;
  opponent::SeenPlanets seen;
  seen.observe(s, {WaitPlace::ActionMenu, "012345"});
  EXPECT_FALSE(seen.planet(4).seen) << "the action menu shows no minerals";
  EXPECT_EQ(seen.view(s).planet[4].minerals, 0);
  // The other player's landing, seen on the shared screen.
  seen.observe(s, {WaitPlace::PlanetMenu, "123QC"});
  EXPECT_TRUE(seen.planet(4).seen);
  EXPECT_EQ(seen.view(s).planet[4].minerals, 2000);
  EXPECT_EQ(seen.view(s).planet[4].mines, 3);
  // "N" brings the menu back: nothing planted.
  seen.observe(s, {WaitPlace::PlantMines, "YN"});
  seen.observe(s, {WaitPlace::PlanetMenu, "123QC"});
  EXPECT_EQ(seen.planet(4).mines, 3);
  // "Y" ends the visit with "Mines planted...": one more than the ship's pods.
  seen.observe(s, {WaitPlace::PlantMines, "YN"});
  // The true count is set to a value no screen printed. The 6 expected next must therefore be
  // worked out as 3 seen + 2 pods + 1, not read from the state.
  s.planet[4].mines = 99;  // not on the screen
  seen.observe(s, {WaitPlace::AnyKey, ""});
  EXPECT_EQ(seen.planet(4).mines, 6);
  // A round later the robots have grown about a round's minerals.
  s.placeKind = PlaceKind::None;
  // Passing the turn from player 2 to player 1 is what makes the new round. The estimate grows by
  // 750, from 2000 to 2750, while the mines stay at the 6 already worked out.
  s.currentPlayer = 1;
  seen.observe(s, {WaitPlace::ActionMenu, "01234"});
  EXPECT_EQ(seen.rounds(), 1);
  EXPECT_EQ(seen.view(s).planet[4].minerals, 2750);
  EXPECT_EQ(seen.view(s).planet[4].mines, 6);
}

// ---- crafted positions -----------------------------------------------------------------

struct Position {
  const char* name;
  // Edits a fresh emptyGalaxy(), so a position states just what differs from it and none depends
  // on another.
  std::function<void(GameState&)> make;
  std::function<void(const opponent::ShipAction&)> check;
};

TEST(HardDecision, CraftedPositionsLeadToTheirDecision) {
  const std::vector<Position> positions = {
      {"an enemy warship closing on the StarPort calls a far warship home",
       [](GameState& s) {
         placeShip(s, 1, 1, 10, 30, {"L", "L", "M", "M"}, 12);
         placeShip(s, 2, 1, -24, 10, {"L", "M"}, 8);
         // This ship stands far from the threatened port. The check asks merely for a move that
         // ends nearer to the intruder at (-24, 10) than the ship began, not for one exact cell.
         placeShip(s, 2, 2, 30, -20, {"L", "L", "M", "M"}, 12);
       },
       [](const opponent::ShipAction& a) {
         EXPECT_EQ(a.kind, ActionKind::Move) << a.reason;
         EXPECT_LT(distanceTo(a.moveTo, -24, 10), opponent::distance(10, 30, -24, 10)) << a.reason;
       }},
      {"against a stronger fleet the warship holds before its StarPort instead of going for it",
       [](GameState& s) {
         placeShip(s, 1, 1, -20, 10, {"L", "M"}, 8);
         for (int slot = 1; slot <= 4; ++slot) placeShip(s, 2, slot, 38, -28 + slot, {"L", "L", "M", "M"}, 12);
       },
       [](const opponent::ShipAction& a) { EXPECT_LT(distanceTo(a.moveTo, -30, 10), 6) << a.reason; }},
      {"a miner does not land on a planet it saw mined",
       [](GameState& s) {
         s.planet[3] = {-20, 10, 9, 8000, 1};
         placeShip(s, 1, 1, -20, 10, {"C", "C"}, 5);
         s.placeKind = PlaceKind::Planet;
         s.placePlanet = 3;
       },
       [](const opponent::ShipAction& a) { EXPECT_NE(a.kind, ActionKind::Visit) << a.reason; }},
      {"without a StarPort and with the credits, the last ship goes to rebuild it",
       [](GameState& s) {
         // Zero armor is how the state marks a destroyed StarPort. The way to rebuild leads to the
         // Space Port at (0, 0), so the check measures the distance to that cell.
         s.player[1].portArmor = 0;
         s.player[1].credits = kRebuildPrice + 5000;
         placeShip(s, 1, 1, -20, 30, {"C"}, 6);
         placeShip(s, 2, 1, -10, 40, {"L", "M"}, 8);
       },
       [](const opponent::ShipAction& a) {
         EXPECT_LT(distanceTo(a.moveTo, 0, 0), opponent::distance(-20, 30, 0, 0)) << a.reason;
       }},
  };
  for (const Position& p : positions) {
    SCOPED_TRACE(p.name);
    GameState s = emptyGalaxy();
    p.make(s);
    p.check(opponent::decideShipAction(s, Level::Hard, {}, {1, 0}));
  }
}

TEST(HardDecision, TheFleetWaitsOnItsStarPortUntilItIsClearlyTheStrongerOrHasWaitedLong) {
  GameState s = emptyGalaxy();
  for (int slot = 1; slot <= 3; ++slot) placeShip(s, 1, slot, -30, 10, {"L", "L", "M", "M"}, 12);
  for (int slot = 1; slot <= 4; ++slot) placeShip(s, 2, slot, 30, -20, {"L", "L", "M", "M"}, 12);
  struct Case {
    const char* name;
    // The first number is the rounds played, the second the rounds without a loss; the cases vary
    // them to show which of the two sets the fleet off.
    opponent::Tempo tempo;
    int enemies;  // enemy warships on the map
    bool attacks;
  };
  const Case cases[] = {
      {"a little the stronger, early", {5, 0}, 2, false},
      {"a little the stronger, after many rounds", {200, 0}, 2, true},
      {"a little the stronger, after rounds without a loss", {40, 30}, 2, true},
      {"the weaker, after many rounds", {200, 0}, 4, false},
      {"the weaker, the game long over due", {450, 0}, 4, true},
      {"three times the stronger at once", {5, 0}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState g = s;
    // Writes the active flag of every slot, so the copy keeps the first c.enemies ships of the
    // four placed above. With 2 left the fleets stand three to two.
    for (int slot = 1; slot <= kMaxShips; ++slot) g.ship[2][slot].active = slot <= c.enemies ? 1 : 0;
    // The last case still needs an enemy to be stronger than, so it gets one ship with a single
    // pod and 1 armor.
    if (c.enemies == 0) placeShip(g, 2, 1, 30, -20, {"M"}, 1);
    const auto a = opponent::decideShipAction(g, Level::Hard, {}, c.tempo);
    if (c.attacks)
      EXPECT_EQ(a.kind, ActionKind::Move) << a.reason;
    else
      EXPECT_NE(a.kind, ActionKind::Move) << "left the StarPort: " << a.reason;
  }
}

TEST(HardDecision, NormalTooGoesToRebuildItsStarPortInsteadOfRunningForEver) {
  GameState s = emptyGalaxy();
  s.player[1].portArmor = 0;
  s.player[1].credits = kRebuildPrice;
  placeShip(s, 1, 1, -20, 30, {"C"}, 6);
  const auto a = opponent::decideShipAction(s, Level::Normal, {}, {1, 0});
  EXPECT_LT(distanceTo(a.moveTo, 0, 0), opponent::distance(-20, 30, 0, 0)) << a.reason;
  // One credit below the price has to change the decision. The reason text is compared, since a
  // move of another kind could end in the same place.
  s.player[1].credits = kRebuildPrice - 1;
  EXPECT_NE(opponent::decideShipAction(s, Level::Normal, {}, {1, 0}).reason, a.reason);
}

TEST(HardDecision, AShotThatFinishesATargetWithTheShipsStillToActCountsTheKill) {
  GameState s = emptyGalaxy();
  placeShip(s, 1, 1, 0, 20, {"L", "M"}, 8);
  // Read before the second ship is placed, so this board has nobody left to shoot after ship 1.
  // The line must stay above the next placeShip.
  const opponent::Board alone = opponent::readBoard(s, 1);
  placeShip(s, 1, 2, 1, 20, {"L", "L", "M", "M"}, 12);
  placeShip(s, 2, 1, 2, 20, {"L"}, 4);
  const opponent::Board b = opponent::readBoard(s, 1);
  const opponent::ShotTarget t = opponent::targetAt(b, {2, 20});
  // Ship 2 stands one cell from the target and acts later, so a first shot that does not kill
  // still earns something. For ship 2 itself the gain is exactly 0.
  EXPECT_GT(opponent::focusFireGain(b, b.mine[0], t, 1), 0);
  EXPECT_EQ(opponent::focusFireGain(b, b.mine[1], t, 2), 0) << "no ship acts after the last";
  EXPECT_TRUE(opponent::laterShooters(alone, 1, {2, 20}).empty());
}

TEST(HardDecision, MinesRiskGrowsWithTheirNumberAndCostsAWeakShipWhole) {
  GameState s = emptyGalaxy();
  placeShip(s, 1, 1, 0, 0, {"C", "C"}, 8);
  const opponent::Unit u = opponent::unitOf(s, 1, 1);
  EXPECT_EQ(opponent::mineRisk(u, 0), 0);
  EXPECT_LT(opponent::mineRisk(u, 1), opponent::mineRisk(u, 2));
  // The risk is capped at the ship's own value: however many mines there are, no more than the
  // whole ship can be lost.
  EXPECT_EQ(opponent::mineRisk(u, 30), u.value);
}

}  // namespace
}  // namespace vastaron
