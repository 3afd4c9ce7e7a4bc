/*
 * Checks how a player replaces a destroyed StarPort: the offer, the choice between the old place
 * and a new one, the payment, and the rules for a permitted place. The first tests run
 * replaceStarPort from start to end through replace() and compare screen, credits, armour and
 * position. The later ones call enterPortLocation directly, so no offer, price or closing wait
 * comes into them and their scripts end with the last {Enter}. In both groups a run counts as true
 * only if the code returned without needing more keys than were queued.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/starport_replacement.h"
#include "screen/text_reader.h"
#include "test_game.h"

namespace vastaron {
namespace {

using testing::TestGame;

// Player 1's StarPort at (-30, 5) is destroyed; player 2's stands at (25, 10);
// planet w sits at (w, -w).
struct ReplacementGame : TestGame {
  ReplacementGame() {
    state.currentPlayer = 1;
    state.currentShip = 1;
    // The values are portX, portY, credits and portArmor. The armour of 0 is what makes the port
    // count as destroyed, and 200000 credits cover either price.
    state.player[1] = {-30, 5, 200000, 0};
    state.player[2] = {25, 10, 36000, 20};
    for (int w = 1; w <= kPlanets; ++w) state.planet[w] = {static_cast<float>(w), static_cast<float>(-w), 0, 0, 0};
    state.ship[1][1].active = 1;
  }
  Player& owner() { return state.player[1]; }
  bool replace() {
    return run([&] { replaceStarPort(game); });
  }
};

TEST(StarPortReplacement, AStandingStarPortOnlyGetsTheRefusal) {
  // A single point of armour is enough to count as standing, so 1 is tested as the lowest such
  // value beside the full 20.
  for (float armor : {1.0f, 20.0f}) {
    SCOPED_TRACE(armor);
    ReplacementGame t;
    t.owner().portArmor = armor;
    t.keys(" ");
    EXPECT_TRUE(t.replace());
    EXPECT_EQ(t.text(1), "YOU STILL HAVE ONE!!!");
    EXPECT_EQ(t.text(2), "");
    EXPECT_EQ(t.owner().credits, 200000);
    EXPECT_EQ(t.owner().portArmor, armor);
    EXPECT_FALSE(t.state.turnUsed);
    EXPECT_TRUE(t.host.keys.empty());
  }
}

TEST(StarPortReplacement, RebuildInTheOldPlace) {
  ReplacementGame t;
  t.owner().credits = 120000;
  // The x is neither yes nor no and is passed over without being echoed, as the expected row "Do
  // you want it? Y" shows. Then y takes the offer, n keeps the old place, and the space ends the
  // closing wait. The price is 100000, which leaves 20000.
  t.keys("xyn ");
  EXPECT_TRUE(t.replace());
  const auto l = t.lines();
  const std::vector<std::string> expected = {"The new starbase will cost 100,000 credits, you have 120000",
                                             "It will be built in the location:-30 , 5",
                                             "(for a total of 150,000 credits, you can choose a new location)",
                                             "Do you want it? Y",
                                             "Do you want to pay the extra 50,000 credits to choose a new location? N",
                                             "Construction complete (we work quickly).",
                                             ""};
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 7), expected);
  EXPECT_EQ(t.owner().portArmor, 20);
  EXPECT_EQ(t.owner().credits, 20000);
  EXPECT_EQ(t.owner().portX, -30);
  EXPECT_EQ(t.owner().portY, 5);
  EXPECT_TRUE(t.state.turnUsed);
  EXPECT_TRUE(t.host.keys.empty());
}

// The offer and both questions come whatever the credits; only then the price.
TEST(StarPortReplacement, TooFewCreditsAreFoundOnlyAfterBothAnswers) {
  struct Case {
    float credits;
    const char* answers;
  };
  // Answering yy asks for 150000 and yn for 100000, so 149999 and 99999 each fall short by one
  // credit. With 120000 the old place would have been affordable, but after the second yes the
  // whole purchase is refused instead of falling back to it.
  for (const Case c : {Case{120000, "yy"}, Case{149999, "yy"}, Case{99999, "yn"}, Case{0, "yy"}}) {
    SCOPED_TRACE(std::to_string(c.credits) + " " + c.answers);
    ReplacementGame t;
    t.owner().credits = c.credits;
    t.keys(std::string(c.answers) + " ");
    EXPECT_TRUE(t.replace());
    const auto l = t.lines();
    EXPECT_EQ(l[0],
              "The new starbase will cost 100,000 credits, you have " + std::to_string(static_cast<int>(c.credits)));
    EXPECT_EQ(l[5], "YOU CAN'T AFFORD ONE!!!");
    EXPECT_EQ(l[6], "");
    // The refusal comes before any place is asked for, so the script needs only the two answers
    // and one key for the wait.
    EXPECT_FALSE(t.shows("Enter new location:"));
    EXPECT_EQ(t.owner().credits, c.credits);
    EXPECT_EQ(t.owner().portArmor, 0);
    EXPECT_FALSE(t.state.turnUsed);
    EXPECT_TRUE(t.host.keys.empty());
  }
}

TEST(StarPortReplacement, DecliningTheOfferChangesNothing) {
  ReplacementGame t;
  // No key follows the n: declining returns at once, without the closing wait that the other
  // outcomes have.
  t.keys("n");
  EXPECT_TRUE(t.replace());
  // text() counts rows from 1 and lines() from 0, so this is the row that the rebuild test sees as
  // l[3].
  EXPECT_EQ(t.text(4), "Do you want it? N");
  EXPECT_EQ(t.text(5), "");
  EXPECT_EQ(t.owner().portArmor, 0);
  EXPECT_EQ(t.owner().credits, 200000);
  EXPECT_FALSE(t.state.turnUsed);
}

TEST(StarPortReplacement, RebuildInAChosenPlace) {
  ReplacementGame t;
  // The place lies exactly 60 from 0,0, which is still allowed. The charge is 100000 + 50000, so
  // 50000 of the 200000 remain.
  t.keys("yy0,-60{Enter} ");
  EXPECT_TRUE(t.replace());
  const auto l = t.lines();
  const std::vector<std::string> expected = {"",
                                             "Enter new location:  (in the format: #,#)",
                                             "(Note- must be within a distance of 60 from 0,0 and",
                                             "cannot be placed at a location containing a star or another base)",
                                             "Location? 0,-60",
                                             "Construction complete (we work quickly)."};
  EXPECT_EQ(std::vector<std::string>(l.begin() + 5, l.begin() + 11), expected);
  EXPECT_EQ(t.owner().portArmor, 20);
  EXPECT_EQ(t.owner().credits, 50000);
  EXPECT_EQ(t.owner().portX, 0);
  EXPECT_EQ(t.owner().portY, -60);
  EXPECT_TRUE(t.state.turnUsed);
}

// Each refused place is asked for again with the same four lines and no
// message; the last answer, (60, 0), is accepted.
TEST(StarPortReplacement, ForbiddenPlacesAreAskedAgain) {
  struct Case {
    const char* typed;
    bool redo;  // the line editor's own refusal
  };
  // Each entry breaks one rule. For 43,42 the distance is the root of 1849 + 1764 = 3613, just
  // over 60 although both numbers are well below it. The planets tested are numbers 4 and 10, at
  // (4, -4) and (10, -10). The last three are not two numbers, so the line editor turns them down
  // before the place is judged.
  const Case cases[] = {
      {"43,42", false},                     // 60.11 from the Space Port
      {"0,0", false},                       // the Space Port
      {"-0,0", false},   {"25,10", false},  // the other player's StarPort
      {"4,-4", false},                      // a planet
      {"10,-10", false},                    // the last planet
      {"1e30,0", false}, {"2.5,3", false},  // between cells: no ship could ever dock there
      {"3,-0.5", false}, {"-61,0", false}, {"abc", true}, {"5", true}, {"1,2,3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ReplacementGame t;
    t.keys(std::string(c.typed) + "{Enter}60,0{Enter}");
    PortLocation place{};
    EXPECT_TRUE(t.run([&] { place = enterPortLocation(t.game); }));
    EXPECT_EQ(place.x, 60);
    EXPECT_EQ(place.y, 0);
    // The line editor repeats only its question, while a forbidden place brings back the heading
    // too. Hence the heading shows once or twice, but "Location?" shows twice either way.
    EXPECT_EQ(t.rowsContaining("Enter new location:"), c.redo ? 1 : 2);
    EXPECT_EQ(t.rowsContaining("Location?"), 2);
    EXPECT_EQ(t.shows("Redo from start"), c.redo);
    if (!c.redo) {
      EXPECT_EQ(t.text(6), "");  // straight to the empty line and the lines again
    }
  }
}

TEST(StarPortReplacement, AllowedPlacesIncludeTheEdge) {
  struct Case {
    const char* typed;
    float x, y;
  };
  // A planet or port blocks a place only when both coordinates match: 10,10 shares just its x with
  // the planet at (10, -10). The edge at exactly 60 belongs to the allowed area.
  const Case cases[] = {
      {"60,0", 60, 0},     {"0,-60", 0, -60}, {"-30,5", -30, 5},  // the player's own old place
      {"10,10", 10, 10},                                          // a planet's x and y only crosswise
      {"25,-10", 25, -10},                                        // the other StarPort's x alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ReplacementGame t;
    t.keys(std::string(c.typed) + "{Enter}");
    PortLocation place{};
    EXPECT_TRUE(t.run([&] { place = enterPortLocation(t.game); }));
    EXPECT_EQ(place.x, c.x);
    EXPECT_EQ(place.y, c.y);
    EXPECT_EQ(t.rowsContaining("Enter new location:"), 1);
  }
}

TEST(StarPortReplacement, TheOtherPlayersDestroyedStarPortStillBlocksItsPlace) {
  ReplacementGame t;
  t.state.currentPlayer = 2;
  // Player 1's port already has armour 0 from the fixture, so both ports are now destroyed. The
  // place -30,5 is refused because of its stored position alone, whereas player 1 may rebuild
  // there.
  t.state.player[2].portArmor = 0;
  t.keys("-30,5{Enter}20,20{Enter}");
  PortLocation place{};
  EXPECT_TRUE(t.run([&] { place = enterPortLocation(t.game); }));
  EXPECT_EQ(place.x, 20);
  EXPECT_EQ(place.y, 20);
  EXPECT_EQ(t.rowsContaining("Location?"), 2);
}

}  // namespace
}  // namespace vastaron
