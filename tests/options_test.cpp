#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace vastaron {
namespace {

TEST(Options, NoneMeansTheWindow) {
  const Options o = parseOptions({});
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.seed);
  EXPECT_EQ(o.directory, ".");
  EXPECT_FALSE(o.out);
}

TEST(Options, EveryHeadlessOption) {
  const Options o = parseOptions(
      {"--headless", "--seed", "42", "--keys", "{Enter}q", "--dir", "games", "--out=results"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.keys, "{Enter}q");
  EXPECT_FALSE(o.keysFile);
  EXPECT_EQ(o.directory, "games");
  EXPECT_EQ(o.out, "results");

  const Options f = parseOptions({"--headless", "--keys-file", "k.txt", "--seed=18446744073709551615"});
  EXPECT_EQ(f.keysFile, "k.txt");
  EXPECT_EQ(f.seed, 18446744073709551615u);
}

TEST(Options, WindowTakesSeedAndDirectory) {
  const Options o = parseOptions({"--seed", "3", "--dir", "/tmp"});
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.seed, 3u);
  EXPECT_EQ(o.directory, "/tmp");
  EXPECT_TRUE(parseOptions({"--help"}).help);
  EXPECT_TRUE(parseOptions({"--version"}).version);
}

// A key script may hold anything, a leading dash included.
TEST(Options, KeysValueIsTakenAsIs) {
  EXPECT_EQ(parseOptions({"--headless", "--keys", "--seed"}).keys, "--seed");
  EXPECT_EQ(parseOptions({"--headless", "--keys="}).keys, "");
}

TEST(Options, BadOptionsNameTheProblem) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--fast"}, "--fast"},
      {{"game.sav"}, "game.sav"},
      {{"--headless", "--seed"}, "--seed"},
      {{"--headless", "--seed", "0"}, "--seed"},
      {{"--headless", "--seed", "-5"}, "-5"},
      {{"--headless", "--seed", "12x"}, "12x"},
      {{"--headless", "--seed", "18446744073709551616"}, "--seed"},
      {{"--headless", "--keys", "a", "--keys-file", "f"}, "--keys-file"},
      {{"--keys", "a"}, "--headless"},
      {{"--out", "dir"}, "--headless"},
      {{"--headless", "--headless"}, "--headless"},
      {{"--headless=yes"}, "--headless"},
      {{"--headless", "--dir", ""}, "--dir"},
  };
  for (const auto& c : cases) {
    try {
      parseOptions(c.args);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
    } catch (const OptionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
          << ::testing::PrintToString(c.args) << " gave: " << e.what();
    }
  }
}

}  // namespace
}  // namespace vastaron
