// The key bar: the buttons each wait offers, from the wait table, and the
// line of JSON the page builds them from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/key_bar.h"

namespace vastaron {
namespace {

KeyWait waitOn(WaitPlace place, bool line = false) {
  KeyWait w;
  w.place = place;
  w.line = line;
  return w;
}

// Comparing the whole list checks the keys, their number and their order at once.
std::vector<std::string> scripts(const KeyBar& bar) {
  std::vector<std::string> out;
  for (const KeyBarKey& k : bar.keys) out.push_back(k.script);
  return out;
}

TEST(KeyBar, EachWaitOffersExactlyItsKeysWithTheirWordsAndCodes) {
  GameState onPlanet;
  // The place kind decides what key 5 offers, here landing on the planet.
  onPlanet.placeKind = PlaceKind::Planet;
  const KeyBar menu = keyBarFor(onPlanet, waitOn(WaitPlace::ActionMenu), true);
  EXPECT_EQ(scripts(menu), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(menu.keys.front().label, "0-SKIP");
  EXPECT_EQ(menu.keys.back().label, "5-LAND ON PLANET");
  EXPECT_EQ(menu.keys.back().code, '5');
  EXPECT_FALSE(menu.cursor);

  const KeyBar cursor = keyBarFor(GameState{}, waitOn(WaitPlace::MapCell), true);
  EXPECT_TRUE(cursor.cursor);
  EXPECT_EQ(scripts(cursor), (std::vector<std::string>{"{Home}", "{Up}", "{PgUp}", "{Left}", "{Right}", "{End}",
                                                       "{Down}", "{PgDn}", "{Space}", "Q"}));
  // Adding 256 puts scan codes above the one-byte codes, so an arrow key cannot be taken for a
  // character.
  EXPECT_EQ(cursor.keys[1].code, 256 + scan::Up);
  EXPECT_EQ(cursor.keys[8].code, ' ');

  const KeyBar name = keyBarFor(GameState{}, waitOn(WaitPlace::ShipName, true), true);
  EXPECT_EQ(name.takes, Takes::Line);
  // A typed line gets a button for its end only, not for its characters.
  EXPECT_EQ(scripts(name), std::vector<std::string>{"{Enter}"});
  EXPECT_EQ(name.keys[0].code, '\r');

  const KeyBar message = keyBarFor(GameState{}, waitOn(WaitPlace::SaveResult), true);
  EXPECT_EQ(message.takes, Takes::AnyKey);
  ASSERT_EQ(message.keys.size(), 1u);
  EXPECT_EQ(message.keys[0].label, "Press any key");

  // While the computer or a replay has the keyboard the bar offers nothing.
  EXPECT_TRUE(keyBarFor(onPlanet, waitOn(WaitPlace::ActionMenu), false).keys.empty());
}

TEST(KeyBar, TheJsonNamesTheWaitAndEscapesWhatItMust) {
  // The text is compared whole, so the order of the fields counts as well.
  EXPECT_EQ(keyBarJson(keyBarFor(GameState{}, waitOn(WaitPlace::FireRetros), true)),
            R"({"wait":"fire retros","takes":"listed","cursor":false,"keys":[)"
            R"({"label":"Y","key":"Y","code":89},{"label":"N","key":"N","code":78}]})");
  KeyBar odd;
  odd.keys.push_back({"say \"hi\" \\ \x01", "{{", '{'});
  EXPECT_EQ(
      keyBarJson(odd),
      R"({"wait":"none","takes":"nothing","cursor":false,"keys":[{"label":"say \"hi\" \\ \u0001","key":"{{","code":123}]})");
  EXPECT_EQ(keyBarCode(""), 0);
  EXPECT_EQ(keyBarCode(extendedKey(scan::F1)), 256 + scan::F1);
  // The byte must be read as unsigned: 0xe9 is 233, but a signed char would give -23.
  EXPECT_EQ(keyBarCode("\xe9"), 0xe9);
}

}  // namespace
}  // namespace vastaron
