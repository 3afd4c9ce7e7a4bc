/*
 * Checks that a list of arguments turns into the right Options value or into an OptionsError that
 * names the trouble. The accepted cases compare a whole parsed Options with one built by changing
 * a few defaults, while the refused cases look for a piece of text inside the error message. The
 * last two tests walk optionTable() instead of fixed lists, so a new row is checked for form and
 * for its place in the help and usage texts without a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"

namespace vastaron {
namespace {

// With nothing given the game opens its window as it always did: default
// size, sound on, seed from the clock, the current directory, nothing written.
TEST(Options, NoneMeansTheWindowAsBefore) {
  // This ties the parser to the defaults without saying what they are; the lines below pin down
  // the defaults themselves.
  EXPECT_EQ(parseOptions({}), Options{});
  const Options o;
  EXPECT_FALSE(o.headless || o.fullscreen || o.integerScale || o.mute);
  // These fields are tested for being set at all, so an option left out stays distinct from one
  // given with a value.
  EXPECT_FALSE(o.seed || o.scale || o.out || o.record || o.replay || o.directory);
}

// Builds an expected result from the defaults, so that a case states just the fields its arguments
// change. Any other field the parser touched by mistake then shows up in the comparison.
Options with(const std::function<void(Options&)>& set) {
  Options o;
  set(o);
  return o;
}

// Covers both spellings of a value, as the next argument ("--seed 42") and after an equals sign
// ("--out=results"), and the edges of the ranges: the scale goes up to 8 and may carry a leading
// zero, so "01" gives 1.
TEST(Options, AcceptedCommandLines) {
  const struct {
    std::vector<std::string> args;
    Options expected;
  } cases[] = {
      {{"--headless", "--seed", "42", "--keys", "{Enter}q", "--dir", "games", "--out=results"}, with([](Options& o) {
         o.headless = true;
         o.seed = 42;
         o.keys = "{Enter}q";
         o.directory = "games";
         o.out = "results";
       })},
      {{"--headless", "--keys-file", "k.txt", "--seed=18446744073709551615"}, with([](Options& o) {
         o.headless = true;
         o.keysFile = "k.txt";
         // This is 2^64 - 1, the greatest value of an unsigned 64-bit seed. One more is among the
         // refused cases below, so the parser must notice overflow and not wrap round to 0.
         o.seed = 18446744073709551615u;
       })},
      // A key script may hold anything, a leading dash included, or nothing.
      {{"--headless", "--keys", "--seed"}, with([](Options& o) { o.headless = true, o.keys = "--seed"; })},
      {{"--headless", "--keys="}, with([](Options& o) { o.headless = true, o.keys = ""; })},
      {{"--seed", "3", "--dir", "/tmp"}, with([](Options& o) { o.seed = 3, o.directory = "/tmp"; })},
      {{"--fullscreen", "--scale", "2", "--integer-scale", "--mute"}, with([](Options& o) {
         o.fullscreen = o.integerScale = o.mute = true;
         o.scale = 2;
       })},
      {{"--scale=8"}, with([](Options& o) { o.scale = 8; })},
      {{"--scale-filter", "nearest"}, with([](Options& o) { o.scaleFilter = "nearest"; })},
      {{"--key-bar"}, with([](Options& o) { o.keyBar = true; })},
      {{"--scale-filter=linear", "--integer-scale"}, with([](Options& o) {
         o.scaleFilter = "linear";
         o.integerScale = true;
       })},
      {{"--scale", "01"}, with([](Options& o) { o.scale = 1; })},
      // The window records, replays and leaves its outputs like a headless run.
      {{"--record", "game.rec", "--seed", "5", "--out", "o"}, with([](Options& o) {
         o.record = "game.rec";
         o.seed = 5;
         o.out = "o";
       })},
      {{"--replay", "game.rec", "--mute"}, with([](Options& o) { o.replay = "game.rec", o.mute = true; })},
      {{"--headless", "--replay=game.rec", "--out", "o"}, with([](Options& o) {
         o.headless = true;
         o.replay = "game.rec";
         o.out = "o";
       })},
      {{"--headless", "--record", "r", "--keys", "ab"}, with([](Options& o) {
         o.headless = true;
         o.record = "r";
         o.keys = "ab";
       })},
      // Network play: the host's port may be left out, even before another option.
      {{"--host"}, with([](Options& o) { o.host = ""; })},
      {{"--host", "--headless", "--keys", "a"}, with([](Options& o) { o.host = "", o.headless = true, o.keys = "a"; })},
      {{"--host", "9000", "--code", "ab12"}, with([](Options& o) { o.host = "9000", o.code = "ab12"; })},
      {{"--host=0"}, with([](Options& o) { o.host = "0"; })},
      {{"--join", "box:9000", "--code", "K"}, with([](Options& o) { o.join = "box:9000", o.code = "K"; })},
      {{"--headless", "--watch", "box", "--code", "K"},
       with([](Options& o) { o.headless = true, o.watch = "box", o.code = "K"; })},
      {{"--help"}, with([](Options& o) { o.help = true; })},
      {{"--version"}, with([](Options& o) { o.version = true; })},
  };
  for (const auto& c : cases) {
    // An exception is caught for each case, so one refused command line is reported with its
    // arguments and the cases after it still run.
    try {
      EXPECT_TRUE(parseOptions(c.args) == c.expected) << ::testing::PrintToString(c.args);
    } catch (const OptionsError& e) {
      ADD_FAILURE() << ::testing::PrintToString(c.args) << " refused: " << e.what();
    }
  }
}

// Each case pairs a refused command line with text its message must hold. Where two options clash,
// that is the one the user has to drop or add: "--keys a" alone must mention "--headless", which
// it needs, and "--replay r --seed 3" must mention "--seed".
TEST(Options, BadOptionsNameTheProblem) {
  const struct {
    std::vector<std::string> args;
    // Part of the message, not all of it, so the wording may change around it. Some entries are
    // stricter than a name: "'9'" wants the bad value in quotes, and "twice" wants the repetition
    // itself mentioned.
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
      {{"--keys-file", "f"}, "--headless"},
      {{"--headless", "--headless"}, "--headless"},
      {{"--headless=yes"}, "--headless"},
      {{"--mute=1"}, "--mute"},
      {{"--headless", "--dir", ""}, "--dir"},
      {{"--record="}, "--record"},
      {{"--replay", ""}, "--replay"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "9"}, "'9'"},
      {{"--scale", "1.5"}, "1.5"},
      {{"--scale", "2x"}, "2x"},
      {{"--scale"}, "--scale"},
      {{"--scale", "2", "--scale", "3"}, "twice"},
      {{"--scale-filter", "bilinear"}, "'bilinear'"},
      {{"--scale-filter", "Sharp"}, "sharp, nearest or linear"},
      {{"--scale-filter"}, "--scale-filter"},
      // Window options mean nothing without a window.
      {{"--headless", "--fullscreen"}, "--fullscreen"},
      {{"--headless", "--scale", "2"}, "--scale"},
      {{"--headless", "--integer-scale"}, "--integer-scale"},
      {{"--headless", "--mute"}, "--mute"},
      {{"--headless", "--scale-filter", "sharp"}, "--scale-filter"},
      // A recording brings its own seed and keys.
      {{"--replay", "r", "--seed", "3"}, "--seed"},
      {{"--headless", "--replay", "r", "--keys", "a"}, "--keys"},
      {{"--headless", "--replay", "r", "--keys-file", "f"}, "--keys-file"},
      {{"--replay", "r", "--record", "s"}, "--record"},
      // One game over the network at a time, with its seed from the host.
      {{"--host", "--join", "h"}, "--join"},
      {{"--join", "h", "--watch", "h"}, "--watch"},
      {{"--join", "h", "--seed", "3"}, "--seed"},
      {{"--watch", "h", "--seed", "3"}, "--seed"},
      {{"--host", "--replay", "r"}, "--replay"},
      {{"--headless", "--watch", "h", "--keys", "a"}, "--keys"},
      {{"--join"}, "--join"},
      {{"--code", ""}, "--code"},
  };
  for (const auto& c : cases) {
    try {
      parseOptions(c.args);
      // Reached when parseOptions returned instead of throwing.
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
    } catch (const OptionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
          << ::testing::PrintToString(c.args) << " gave: " << e.what();
    }
  }
}

// --help, the usage line and the documents are made from the option table;
// each row must be one the parser takes, and what it names must exist.
TEST(Options, TableRowsAreWhole) {
  // Collects the names during the first pass. The second pass needs the full list, because a row
  // may name an option that stands further down the table.
  std::vector<std::string> names;
  for (const OptionInfo& o : optionTable()) {
    const std::string name = o.name;
    // Searching backwards from position 0 can match at the very start or nowhere, which makes this
    // a test for a prefix.
    EXPECT_EQ(name.rfind("--", 0), 0u) << name;
    // The count is taken before the name is added, so a first appearance gives 0 and a repeat
    // gives 1.
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name << " is in the table twice";
    names.push_back(name);
    EXPECT_TRUE(*o.summary) << name << " has no text";
    EXPECT_NE(std::string(o.summary).back(), '.') << name << ": the summary is a phrase; the manual page ends it";
    EXPECT_TRUE(o.apply) << name;
  }
  for (const OptionInfo& o : optionTable()) {
    // notWith is a list of option names parted by spaces. An empty list gives no turns of the
    // loop, and a misspelt name has a count of 0 and fails.
    std::istringstream others(o.notWith);
    for (std::string other; others >> other;)
      EXPECT_EQ(std::count(names.begin(), names.end(), other), 1) << o.name << " names " << other;
  }
}

TEST(Options, HelpAndUsageListEveryOption) {
  const std::string help = helpText();
  const std::string usage = usageLine();
  EXPECT_EQ(help.rfind(usage, 0), 0u) << "--help begins with the usage";
  for (const OptionInfo& o : optionTable()) {
    // The name with its value's placeholder, or the bare name if the row takes no value. A row
    // "--x" with value "N" gives "--x N".
    const std::string withValue = std::string(o.name) + (*o.value ? std::string(" ") + o.value : "");
    // A long option stands on a line of its own, its text below it.
    EXPECT_TRUE(help.find("\n  " + withValue + " ") != std::string::npos ||
                help.find("\n  " + withValue + "\n") != std::string::npos)
        << o.name;
    // The usage line shows ordinary options in brackets with their value, as in "[--x N]". The
    // info options and --headless are looked for by bare name, as they need not stand in brackets
    // of their own.
    EXPECT_NE(usage.find(o.scope == OptionScope::info || std::string(o.name) == "--headless" ? std::string(o.name)
                                                                                             : "[" + withValue + "]"),
              std::string::npos)
        << o.name;
  }
  std::istringstream lines(help);
  // getline drops the line break, so 80 counts the visible characters and a line of exactly 80
  // passes.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace vastaron
