/*
 * Checks the table of ship names and the random choice made from it. shipNameEntry answers entries
 * 1 to 100 and gives an empty string for any other number tried here. randomShipName takes one
 * number from the screen's random stream, turns it into an entry number and puts "S.S. " before
 * the name found there. The tests therefore fix the spellings, the mapping from draw to entry, and
 * how far each name moves the stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "rules/ship_names.h"
#include "test_game.h"

namespace vastaron {
namespace {

TEST(ShipNamesTable, HundredDistinctNamesSpelledAsGiven) {
  std::set<std::string> seen;
  for (int r = 1; r <= 100; ++r) {
    EXPECT_FALSE(shipNameEntry(r).empty()) << r;
    seen.insert(shipNameEntry(r));
  }
  EXPECT_EQ(seen.size(), 100u);

  // The odd spellings are the expected text, so correcting one in the table makes this test fail.
  const std::pair<int, const char*> spellings[] = {
      {1, "Enterprise"},   {2, "Potempkin"},  {9, "Diemos"},         {11, "Pheonix"},      {20, "Indestructable"},
      {25, "Zues"},        {28, "Lockprize"}, {35, "Phlem"},         {46, "Zepplin"},      {51, "Unconstitutional"},
      {59, "Persius"},     {74, "Etc.."},     {75, "Hmmm.."},        {76, "Ikkithiokoko"}, {86, "TeeNeeWeeNee"},
      {91, "Kill-N-Mame"}, {94, "Omlette"},   {100, "Hubda-Meenoh"},
  };
  for (const auto& [r, name] : spellings) EXPECT_EQ(shipNameEntry(r), name) << r;
}

TEST(ShipNamesTable, NumbersOutsideTheTableGiveNoName) {
  EXPECT_EQ(shipNameEntry(0), "");
  EXPECT_EQ(shipNameEntry(101), "");
  EXPECT_EQ(shipNameEntry(-5), "");
}

// The upper end depends on float rounding: the product stays just under 100, so floor gives 99 and
// the entry is 100. Had it rounded up to 100, the entry would be 101, which has no name.
TEST(ShipNamesRandom, DrawMapsToTableEntryAtBothEnds) {
  // The largest value below 1 picks the last name, 0 the first.
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  EXPECT_EQ("S.S. " + shipNameEntry(static_cast<int>(std::floor(justBelowOne * 100)) + 1), "S.S. Hubda-Meenoh");
  EXPECT_EQ("S.S. " + shipNameEntry(static_cast<int>(std::floor(0.0f * 100)) + 1), "S.S. Enterprise");
}

// The twin generator has the same seed and is advanced once per name, so it predicts each entry. A
// second draw inside randomShipName would fail the count and put the two streams out of step.
TEST(ShipNamesRandom, OneDrawPerNameFollowingTheStream) {
  testing::TestGame t;
  t.screen.randomize(77);
  Random twin(77);
  for (int i = 0; i < 200; ++i) {
    const auto before = t.screen.random().draws();
    const std::string name = randomShipName(t.game);
    EXPECT_EQ(t.screen.random().draws(), before + 1);
    const int r = static_cast<int>(std::floor(static_cast<double>(twin.next()) * 100)) + 1;
    EXPECT_EQ(name, "S.S. " + shipNameEntry(r));
  }
}

// With 5000 draws over 100 names each should come up about 50 times, so one that is absent points
// to the mapping rather than to chance.
TEST(ShipNamesRandom, EveryNameCanComeUpAndAllCarryThePrefix) {
  testing::TestGame t;
  std::set<std::string> seen;
  for (int i = 0; i < 5000; ++i) {
    const std::string name = randomShipName(t.game);
    ASSERT_EQ(name.substr(0, 5), "S.S. ");
    ASSERT_LE(name.size(), 21u);
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(seen.count("S.S. Enterprise"));
  EXPECT_TRUE(seen.count("S.S. Hubda-Meenoh"));
  EXPECT_TRUE(seen.count("S.S. Unconstitutional"));  // the longest: 21 characters
}

}  // namespace
}  // namespace vastaron
