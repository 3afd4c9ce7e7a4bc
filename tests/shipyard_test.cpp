#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "play/drawing.h"
#include "play/shipyard.h"
#include "rules/ship_names.h"
#include "screen/strings.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

std::string pad(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// A text row: pieces placed at their columns, blanks elsewhere, 80 wide.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string r(80, ' ');
  for (const auto& [column, text] : pieces) r.replace(column - 1, text.size(), text);
  return r;
}

const std::string kMenuLine = "1-Add pod   2-Delete pod   3-Set name   4-Delete all pods   5-Buy   6-Misc";

struct Shipyard : ::testing::Test {
  TestGame t;
  Player& owner = t.state.player[1];
  Ship& slot(int s) { return t.state.ship[1][s]; }

  void SetUp() override {
    owner.credits = 10000;
    owner.portArmor = 3;
    owner.portX = 5;
    owner.portY = -7;
  }
  // Runs the shipyard for player 1 on the given keys; true when it returned.
  bool visit(const std::string& keys) {
    t.keys(keys);
    return t.run([&] { runShipyard(t.game, 1); });
  }
  void expectFigures(const std::string& type, const std::string& name, const std::string& control,
                     const std::string& cost, const std::string& speed, const std::string& dry,
                     const std::string& full) {
    EXPECT_EQ(t.row(19), rowOf({{1, "Control: " + control}}));
    EXPECT_EQ(t.row(20), rowOf({{1, "Cost: " + cost + " credits"}, {40, "Speed: " + speed + " ly/week"}}));
    EXPECT_EQ(t.row(24), rowOf({{1, "Ship type: " + type}, {40, "Dry weight: " + dry + ",000 Tons"}}));
    EXPECT_EQ(t.row(25), rowOf({{1, "Ship name: " + name}, {40, "weight (full): " + full + ",000 Tons"}}));
  }
};

TEST_F(Shipyard, NewDesignScreen) {
  ASSERT_TRUE(visit("q"));
  EXPECT_EQ(t.row(1), rowOf({{4, kMenuLine}}));
  EXPECT_EQ(t.row(2), rowOf({{28, "Q=Quit space station stuff"}}));
  EXPECT_EQ(t.row(3), rowOf({}));
  EXPECT_EQ(t.row(4), rowOf({{24, "Welcome to your StarPort, Player 1"}}));
  EXPECT_EQ(t.row(5), rowOf({{1, "Credits: 10000"}, {60, "StarPort Armor: 3"}}));
  expectFigures("Scout", "", "Human", "4500", " 9", " 15", " 15");
  EXPECT_EQ(slot(1).active, 0);  // quitting buys nothing
  EXPECT_EQ(slot(1).typeName, "Scout");
  EXPECT_EQ(owner.credits, 10000);
  EXPECT_EQ(t.screen.activePage(), 0);
  EXPECT_EQ(t.screen.visiblePageNumber(), 0);
}

TEST_F(Shipyard, PlayerNumberAndFundsOfTheVisitingPlayer) {
  t.state.player[2].credits = 123;
  t.state.player[2].portArmor = 10;
  t.keys("Q");
  ASSERT_TRUE(t.run([&] { runShipyard(t.game, 2); }));
  EXPECT_EQ(t.row(4), rowOf({{24, "Welcome to your StarPort, Player 2"}}));
  EXPECT_EQ(t.row(5), rowOf({{1, "Credits: 123"}, {60, "StarPort Armor: 10"}}));
  EXPECT_EQ(t.state.ship[1][1].typeName, "");  // player 1's fleet untouched
  EXPECT_EQ(t.state.ship[2][1].typeName, "Scout");
}

struct MiscCase {
  const char* keys;
  const char* control;
  const char* cost;
  const char* speed;
  const char* weight;
  const char* retros;
};

TEST(ShipyardMisc, ControlAndRetrosToggles) {
  const MiscCase cases[] = {
      {"62", "Robot", "9500", " 10", " 14", "-"},    {"61", "Human", "6000", " 9", " 17", "R"},
      {"6162", "Robot", "11000", " 10", " 16", "R"}, {"6262", "Human", "4500", " 9", " 15", "-"},
      {"6161", "Human", "4500", " 9", " 15", "-"},   {"63", "Human", "4500", " 9", " 15", "-"},
      {"6x2", "Robot", "9500", " 10", " 14", "-"},  // other keys wait for a choice
  };
  for (const MiscCase& c : cases) {
    SCOPED_TRACE(c.keys);
    TestGame t;
    t.state.player[1].portArmor = 1;
    t.keys(std::string(c.keys) + "q");
    ASSERT_TRUE(t.run([&] { runShipyard(t.game, 1); }));
    EXPECT_EQ(t.row(19), rowOf({{1, std::string("Control: ") + c.control}}));
    EXPECT_EQ(t.row(20), rowOf({{1, std::string("Cost: ") + c.cost + " credits"},
                                {40, std::string("Speed: ") + c.speed + " ly/week"}}));
    EXPECT_EQ(t.row(24).substr(39), pad(std::string("Dry weight: ") + c.weight + ",000 Tons", 41));
    EXPECT_EQ(t.row(25).substr(39), pad(std::string("weight (full): ") + c.weight + ",000 Tons", 41));
    EXPECT_EQ(t.state.ship[1][1].retros, c.retros);
  }
}

TEST(ShipyardMenus, SubMenuLinesReplaceTheMainMenu) {
  const std::pair<const char*, std::string> cases[] = {
      {"1", rowOf({{20, "1-Laser pod   2-Missile pod   3-Cargo pod"}})},
      {"6", rowOf({{16, "1-Toggle Retros   2-Toggle Control Type  3-Cancel"}})},
  };
  for (const auto& [keys, row1] : cases) {
    TestGame t;
    t.state.player[1].portArmor = 1;
    t.keys(keys);
    EXPECT_FALSE(t.run([&] { runShipyard(t.game, 1); }));  // still waiting for the choice
    EXPECT_EQ(t.row(1), row1) << keys;
  }
}

TEST_F(Shipyard, AddingAndDeletingPods) {
  ASSERT_TRUE(visit("111213q"));
  EXPECT_EQ(slot(1).podCount, 3);
  EXPECT_EQ(slot(1).pod[1], "L");
  EXPECT_EQ(slot(1).pod[2], "M");
  EXPECT_EQ(slot(1).pod[3], "C");
  expectFigures("Escort", "", "Human", "13000", " 6", " 50", " 65");

  TestGame second;
  second.state.player[1].portArmor = 1;
  second.keys("1a31x12q");  // the sub-menu ignores other keys; "2" drops the last pod
  ASSERT_TRUE(second.run([&] { runShipyard(second.game, 1); }));
  EXPECT_EQ(second.state.ship[1][1].podCount, 1);
  EXPECT_EQ(second.state.ship[1][1].typeName, "Light Transport");
  EXPECT_EQ(second.row(24).substr(0, 27), "Ship type: Light Transport ");
}

TEST_F(Shipyard, DeleteAllPodsLeavesAScout) {
  ASSERT_TRUE(visit("1313134q"));
  EXPECT_EQ(slot(1).podCount, 0);
  EXPECT_EQ(slot(1).typeName, "Scout");
  EXPECT_EQ(t.row(24).substr(0, 27), pad("Ship type: Scout", 27));
  EXPECT_EQ(t.row(20).substr(0, 23), "Cost: 4500 credits     ");
}

TEST_F(Shipyard, PictureIsRedrawnIntoTheClearedBand) {
  ASSERT_TRUE(visit("11136162q"));
  Screen fresh;
  fresh.setGraphicsMode();
  drawShipPicture(fresh, 2, "L", "C", "", "", "R", 1);
  const Page& shown = t.screen.page(0);
  for (int y = 70; y <= 250; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(shown[y * kScreenWidth + x], fresh.page(0)[y * kScreenWidth + x]) << x << "," << y;
  EXPECT_EQ(slot(1).typeName, "Ordanance Ship");
}

TEST_F(Shipyard, RefusedKeysChangeNothing) {
  ASSERT_TRUE(visit("q"));
  const Page plain = t.screen.page(0);

  TestGame none;
  none.state.player[1] = owner;
  none.keys("24xz7q");  // nothing to delete, and keys outside the menu
  ASSERT_TRUE(none.run([&] { runShipyard(none.game, 1); }));
  EXPECT_EQ(none.screen.page(0), plain);
  EXPECT_EQ(none.state.ship[1][1].podCount, 0);

  // With four pods "1" opens no sub-menu: the following "q" quits.
  TestGame full;
  full.state.player[1] = owner;
  full.keys("11121313");
  full.keys("1q");
  ASSERT_TRUE(full.run([&] { runShipyard(full.game, 1); }));
  EXPECT_EQ(full.state.ship[1][1].podCount, 4);
  EXPECT_EQ(full.state.ship[1][1].typeName, "Freighter Escort");
}

TEST_F(Shipyard, ChristeningPutsThePrefixInFront) {
  slot(1).name = "S.S. Hood";
  ASSERT_TRUE(visit("3Voyager{Enter}q"));
  EXPECT_EQ(slot(1).name, "S.S. Voyager");
  EXPECT_EQ(t.row(25).substr(0, 39), pad("Ship name: S.S. Voyager", 39));
  EXPECT_EQ(t.row(22), rowOf({}));
  EXPECT_EQ(t.row(23), rowOf({}));
  EXPECT_EQ(t.row(24).substr(0, 16), "Ship type: Scout");
}

TEST_F(Shipyard, ChristeningPromptAndItsLines) {
  EXPECT_FALSE(visit("3Abc"));  // stopped while the name is typed
  EXPECT_EQ(t.row(22), rowOf({{1, "You must now christen the ship..."}}));
  EXPECT_EQ(t.row(23), rowOf({{1, "What name do you wish to give it? Abc"}}));
}

TEST_F(Shipyard, NamesUpToTwentyCharactersFit) {
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  ASSERT_TRUE(visit("3" + twenty + "{Enter}q"));
  EXPECT_EQ(slot(1).name, "S.S. " + twenty);
  EXPECT_EQ(slot(1).name.size(), 25u);
  EXPECT_EQ(t.row(25).substr(0, 36), "Ship name: S.S. " + twenty);

  // Twenty-one characters bring the prompt back.
  TestGame again;
  again.state.player[1] = owner;
  again.keys("3" + twenty + "U{Enter}Short{Enter}q");
  ASSERT_TRUE(again.run([&] { runShipyard(again.game, 1); }));
  EXPECT_EQ(again.state.ship[1][1].name, "S.S. Short");
}

// The design screen never scrolls: a refused name line is cleared and asked
// again on row 23, "Redo from start" covers row 24 meanwhile, and once a name
// is taken the screen is exactly what a name taken at once gives.
TEST(ShipyardNames, RefusedLinesAreAskedAgainInPlace) {
  auto visit = [](const std::string& keys, bool& returned) {
    auto t = std::make_unique<TestGame>();
    t->state.player[1].credits = 36500;
    t->state.player[1].portArmor = 20;
    t->keys(keys);
    returned = t->run([&] { runShipyard(t->game, 1); });
    return t;
  };
  bool returned = false;
  const auto plain = visit("3Bob{Enter}", returned);
  ASSERT_FALSE(returned);
  const std::vector<std::string> refused = {
      "a,b{Enter}",                      // two items
      "a\"b{Enter}",                     // a quote inside
      "x,y{Enter}\"p\" q{Enter}",        // twice in a row
      std::string(60, 'n') + "{Enter}",  // too long for a name: the christening starts again
  };
  for (const std::string& bad : refused) {
    SCOPED_TRACE(bad);
    const auto waiting = visit("3" + bad, returned);
    ASSERT_FALSE(returned);
    EXPECT_EQ(waiting->text(4), "                       Welcome to your StarPort, Player 1");
    EXPECT_EQ(waiting->text(5).substr(0, 14), "Credits: 36500");
    EXPECT_EQ(waiting->text(22), "You must now christen the ship...");
    EXPECT_EQ(waiting->text(23), "What name do you wish to give it?");
    const bool lineRefused = bad[0] != 'n';
    EXPECT_EQ(waiting->text(24),
              lineRefused ? "Redo from start"
                          : testing::trimRight(rowOf({{1, "Ship type: Scout"}, {40, "Dry weight:  15,000 Tons"}})));
    EXPECT_EQ(waiting->text(25).substr(0, 10), "Ship name:");

    const auto named = visit("3" + bad + "Bob{Enter}", returned);
    ASSERT_FALSE(returned);
    EXPECT_EQ(named->state.ship[1][1].name, "S.S. Bob");
    EXPECT_TRUE(named->screen.page(0) == plain->screen.page(0));
  }
}

// The name line runs on to the rows below, as any typed line does, and keeps
// every key: 50 characters taken back to 6 with Backspace name the ship with
// those 6, and the screen is then exactly what typing the 6 at once gives.
// Characters past the screen's last cell are kept unseen, so the design
// screen never scrolls.
TEST(ShipyardNames, ALongLineKeepsWhatWasTyped) {
  auto visit = [](const std::string& keys) {
    auto t = std::make_unique<TestGame>();
    t->state.player[1].credits = 36500;
    t->state.player[1].portArmor = 20;
    t->keys(keys);
    EXPECT_FALSE(t->run([&] { runShipyard(t->game, 1); }));
    return t;
  };
  const auto plain = visit("3aaaaaa{Enter}");
  const auto edited = visit("3" + std::string(50, 'a') + "{Bksp*44}{Enter}");
  EXPECT_EQ(edited->state.ship[1][1].name, "S.S. aaaaaa");
  EXPECT_TRUE(edited->screen.page(0) == plain->screen.page(0));

  // While typed: the line fills row 23 and runs on over rows 24 and 25.
  const auto typing = visit("3" + std::string(50, 'b'));
  EXPECT_EQ(typing->text(23), "What name do you wish to give it? " + std::string(46, 'b'));
  EXPECT_EQ(typing->text(24).substr(0, 10), "bbbb type:");
  EXPECT_EQ(typing->text(1).substr(0, 20), plain->text(1).substr(0, 20));  // nothing scrolled

  // 300 keys: the screen holds 206 after the prompt, the line 255 (the line
  // editor's bound); 250 of them taken back leave 5.
  const auto longest = visit("3" + std::string(300, 'c') + "{Bksp*250}{Enter}");
  EXPECT_EQ(longest->state.ship[1][1].name, "S.S. ccccc");
  const auto five = visit("3ccccc{Enter}");
  EXPECT_TRUE(longest->screen.page(0) == five->screen.page(0));
}

TEST(ShipyardNames, EmptyOrBlankNameGetsARandomOne) {
  for (const char* typed : {"{Enter}", " {Enter}"}) {
    TestGame t;
    t.state.player[1].portArmor = 1;
    Random twin(1);
    const int r = static_cast<int>(std::floor(static_cast<double>(twin.next()) * 100)) + 1;
    t.keys(std::string("3") + typed + "q");
    ASSERT_TRUE(t.run([&] { runShipyard(t.game, 1); }));
    EXPECT_EQ(t.state.ship[1][1].name, "S.S. " + shipNameEntry(r)) << typed;
  }
}

TEST_F(Shipyard, BuyingWithExactlyTheCost) {
  owner.credits = 9500;  // laser + cargo
  slot(1).cargo = 300;
  slot(1).cargoValue = 12.5f;
  EXPECT_FALSE(visit("11135"));  // stopped in the wait after the purchase
  EXPECT_EQ(t.row(3), rowOf({{31, "Ship added to fleet."}}));
  const Ship& s = slot(1);
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, -7);
  EXPECT_EQ(s.armor, 8);  // two pods
  EXPECT_EQ(s.cargo, 0);
  EXPECT_EQ(s.cargoValue, 0);
  EXPECT_EQ(owner.credits, 0);
  EXPECT_EQ(s.name.substr(0, 5), "S.S. ");  // never named: a random name
}

TEST_F(Shipyard, PurchaseStartsTheNextDesignInTheNextEmptySlot) {
  slot(1).name = "S.S. Hood";
  slot(2).active = 1;
  slot(3).name = "S.S. Bob";
  slot(3).control = 1;
  slot(3).retros = "R";
  slot(3).podCount = 2;
  slot(3).pod[1] = "M";
  slot(3).pod[2] = "M";
  ASSERT_TRUE(visit("61115 q"));
  EXPECT_EQ(slot(1).active, 1);
  EXPECT_EQ(slot(1).name, "S.S. Hood");  // the slot's old name is kept
  EXPECT_EQ(slot(1).retros, "R");
  EXPECT_EQ(slot(1).armor, 6);
  EXPECT_EQ(owner.credits, 10000 - 9000);
  // Slot 3 is the new design: reset, but its old name stays.
  EXPECT_EQ(slot(3).active, 0);
  EXPECT_EQ(slot(3).podCount, 0);
  EXPECT_EQ(slot(3).control, 0);
  EXPECT_EQ(slot(3).retros, "-");
  EXPECT_EQ(t.row(3), rowOf({}));
  EXPECT_EQ(t.row(5), rowOf({{1, "Credits: 1000"}, {60, "StarPort Armor: 3"}}));
  expectFigures("Scout", "S.S. Bob", "Human", "4500", " 9", " 15", " 15");
}

TEST_F(Shipyard, NotEnoughFunds) {
  owner.credits = 4499;
  EXPECT_FALSE(visit("5"));
  EXPECT_EQ(t.row(3), rowOf({{33, "Not enough funds"}}));
  EXPECT_EQ(t.host.tones.size(), 1u);  // the beep

  TestGame after;
  after.state.player[1] = owner;
  after.keys("5 61q");
  ASSERT_TRUE(after.run([&] { runShipyard(after.game, 1); }));
  EXPECT_EQ(after.row(3), rowOf({}));
  EXPECT_EQ(after.state.ship[1][1].active, 0);
  EXPECT_EQ(after.state.ship[1][1].retros, "R");  // the design can still be edited
  EXPECT_EQ(after.state.player[1].credits, 4499);
}

TEST_F(Shipyard, LastSlotFilledThenNoRoom) {
  for (int s = 1; s <= 29; ++s) slot(s).active = 1;
  EXPECT_FALSE(visit("5 "));  // waiting after the no-room lines
  EXPECT_EQ(slot(30).active, 1);
  EXPECT_EQ(owner.credits, 5500);
  // Printed over the design screen, which is not cleared first.
  EXPECT_EQ(t.text(4), "Sorry, no more room for any ships...ur StarPort, Player 1");
  EXPECT_EQ(t.row(5).substr(0, 26), "press a key to continue...");

  TestGame done;
  done.state = t.state;
  done.state.player[1].credits = 10000;
  done.state.ship[1][30].active = 0;
  done.keys("5 x");
  EXPECT_TRUE(done.run([&] { runShipyard(done.game, 1); }));
}

TEST_F(Shipyard, FullFleetOffersNoDesign) {
  for (int s = 1; s <= 30; ++s) slot(s).active = 1;
  t.screen.locate(10, 5);
  ASSERT_TRUE(visit("x"));
  EXPECT_EQ(t.row(10), rowOf({{5, "Sorry, no more room for any ships..."}}));
  EXPECT_EQ(t.row(11), rowOf({{1, "press a key to continue..."}}));
  EXPECT_EQ(t.row(1), rowOf({}));  // nothing else drawn
}

TEST_F(Shipyard, DestroyedStarPortReturnsAtOnce) {
  for (float armor : {0.0f, -2.0f}) {
    TestGame g;
    g.state.player[1].portArmor = armor;
    g.state.player[1].credits = 10000;
    g.keys("5");
    ASSERT_TRUE(g.run([&] { runShipyard(g.game, 1); }));
    EXPECT_EQ(g.host.keys.size(), 1u);  // no key read
    EXPECT_EQ(g.screen.page(0), Page{});
    EXPECT_EQ(g.state.ship[1][1].retros, "");  // no design started
  }
}

}  // namespace
}  // namespace vastaron
