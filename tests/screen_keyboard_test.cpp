/*
 * Exercises the input, sound and random number side of Screen. Keys enter either by a direct push
 * or from the host, which is polled inside inkey(). A function key that has a handler and is
 * switched on is held as a pending press instead of being queued, and its handler runs from
 * inkey() or checkTraps(). Tones are passed on to the host, and random numbers come from a seeded
 * stream that counts its draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "screen/program_end.h"
#include "screen_test_host.h"

namespace vastaron {
namespace {

using screentest::ScreenFixture;

TEST(ScreenKeyboard, InkeyNeverWaitsAndCountsEmptyPolls) {
  ScreenFixture f;
  EXPECT_EQ(f.screen.inkey(), "");
  EXPECT_EQ(f.screen.inkey(), "");
  EXPECT_EQ(f.screen.emptyPolls(), 2);
  f.screen.pushKeys({"a", extendedKey(scan::Left)});
  EXPECT_EQ(f.screen.keysWaiting(), 2u);
  EXPECT_EQ(f.screen.inkey(), "a");
  // The count covers empty polls in a row, so a key that is read sets it back to 0.
  EXPECT_EQ(f.screen.emptyPolls(), 0);
  const std::string left = f.screen.inkey();
  // An extended key is two characters, a zero and then the scan code. The size is asserted first
  // because the second character is indexed below.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], '\0');
  EXPECT_EQ(left[1], static_cast<char>(75));
  EXPECT_EQ(f.screen.inkey(), "");
  EXPECT_EQ(f.screen.emptyPolls(), 1);
}

TEST(ScreenKeyboard, HostDeliversKeysAtThePoll) {
  ScreenFixture f;
  f.host.keys = {"x"};
  EXPECT_EQ(f.screen.inkey(), "x");
  EXPECT_EQ(f.host.polls, 1);
}

TEST(ScreenKeyboard, ArmedFunctionKeyRunsItsHandlerInsteadOfQueueing) {
  ScreenFixture f;
  int f1 = 0, f10 = 0;
  f.screen.onKey(1, [&] { ++f1; });
  f.screen.onKey(10, [&] { ++f10; });
  // A handler alone does not arm a key: key 10 has one too, but is never switched on.
  f.screen.keyOn(1);
  EXPECT_TRUE(f.screen.keyArmed(1));
  EXPECT_FALSE(f.screen.keyArmed(10));

  f.host.keys = {extendedKey(scan::F1), "k"};
  EXPECT_EQ(f.screen.inkey(), "");  // F1 pressed during this poll ran its handler at once
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(f.screen.inkey(), "k");
  EXPECT_EQ(f1, 1);

  // A key not armed (or without a handler) is an ordinary extended key.
  f.screen.pushKey(extendedKey(scan::F10));
  f.screen.pushKey(extendedKey(scan::F1 + 1));
  EXPECT_EQ(f.screen.inkey(), extendedKey(scan::F10));
  EXPECT_EQ(f.screen.inkey(), extendedKey(scan::F1 + 1));
  EXPECT_EQ(f10, 0);

  // Switching the key off forgets a press that is still pending.
  f.screen.pushKey(extendedKey(scan::F1));
  f.screen.keyOff(1);
  f.screen.checkTraps();
  EXPECT_EQ(f1, 1);
  // The forgotten press does not turn into an ordinary key in the queue either.
  EXPECT_EQ(f.screen.inkey(), "");
}

// A host may deliver several presses in one poll (keys typed while a tone
// played). Those after the function key go to its handler, in order.
TEST(ScreenKeyboard, KeysDeliveredWithAFunctionKeyGoToItsHandler) {
  ScreenFixture f;
  struct BatchHost : Host {
    std::vector<std::string> batch;
    void poll(Screen& screen, int) override {
      screen.pushKeys(batch);
      // Without the clear, each later poll would deliver the same keys again.
      batch.clear();
    }
    void tone(float, float) override {}
  } host;
  f.screen.setHost(&host);
  std::string handlerGot;
  f.screen.onKey(1, [&] {
    // The handler reads up to and including "1", which takes "q" and "1" from the batch and leaves
    // "x" for the game.
    for (std::string k; (k = f.screen.inkey()) != "1";) handlerGot += k;
  });
  f.screen.keyOn(1);
  host.batch = {extendedKey(scan::F1), "q", "1", "x"};
  std::string gameGot;
  // A poll with no key to give adds an empty string, so it does not matter which of the three
  // returns "x".
  for (int i = 0; i < 3; ++i) gameGot += f.screen.inkey();
  EXPECT_EQ(handlerGot, "q");
  EXPECT_EQ(gameGot, "x");
}

TEST(ScreenKeyboard, HandlerIsNotReenteredByItsOwnKey) {
  ScreenFixture f;
  int depth = 0, maxDepth = 0, runs = 0;
  f.screen.onKey(1, [&] {
    ++runs;
    maxDepth = std::max(maxDepth, ++depth);
    // The handler's own polls bring F1 again before the "q" that ends its loop. Were that press to
    // start the handler anew, depth would reach 2.
    f.host.keys = {extendedKey(scan::F1), "q"};
    while (f.screen.inkey() != "q") {
    }
    --depth;
  });
  f.screen.keyOn(1);
  f.screen.pushKey(extendedKey(scan::F1));
  f.screen.checkTraps();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(maxDepth, 1);
  // The press made while it ran was dropped, not kept for later.
  f.screen.checkTraps();
  EXPECT_EQ(runs, 1);
}

TEST(ScreenKeyboard, GuardResetsWhenTheHandlerThrows) {
  ScreenFixture f;
  int runs = 0;
  f.screen.onKey(1, [&] {
    ++runs;
    throw RestartProgram{};
  });
  f.screen.keyOn(1);
  f.screen.pushKey(extendedKey(scan::F1));
  EXPECT_THROW(f.screen.inkey(), RestartProgram);
  f.screen.pushKey(extendedKey(scan::F1));
  // The mark that a handler is running must be dropped when the exception leaves it. If it stayed
  // set, this second press would be ignored and runs would stay at 1.
  EXPECT_THROW(f.screen.checkTraps(), RestartProgram);
  EXPECT_EQ(runs, 2);
}

TEST(ScreenKeyboard, HandlerMayReplaceItself) {
  ScreenFixture f;
  int second = 0;
  // The handler overwrites its own slot while it is still running, so the call must not depend on
  // the stored function staying in place. The first press installs the inner handler, and the
  // second press runs it.
  f.screen.onKey(10, [&] { f.screen.onKey(10, [&] { ++second; }); });
  f.screen.keyOn(10);
  f.screen.pushKey(extendedKey(scan::F10));
  f.screen.checkTraps();
  f.screen.pushKey(extendedKey(scan::F10));
  f.screen.checkTraps();
  EXPECT_EQ(second, 1);
}

TEST(ScreenSound, TonesGoToTheHost) {
  ScreenFixture f;
  f.screen.sound(440, 2);
  f.screen.beep();
  ASSERT_EQ(f.host.tones.size(), 2u);
  EXPECT_EQ(f.host.tones[0], std::make_pair(440.0f, 2.0f));
  EXPECT_EQ(f.host.tones[1].first, 800.0f);
  // The length of a beep is 18.2 / 4 = 4.55, compared with a tolerance because it is a computed
  // float.
  EXPECT_NEAR(f.host.tones[1].second, 18.2f / 4, 0.01f);
  Screen silent;  // no host: nothing to play on, and no harm
  silent.beep();
}

TEST(ScreenRandom, SeededStreamIsRepeatableExactAndBelowOne) {
  Random a(12345), b(12345), c(54321);
  bool differs = false;
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const float x = a.next();
    EXPECT_EQ(x, b.next());
    if (x != c.next()) differs = true;
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
    // 16777216 is 2 to the 24th. A value that is a whole multiple of its inverse fits a float
    // exactly, so none can have been rounded up to 1.
    ASSERT_EQ(x * 16777216.0f, std::floor(x * 16777216.0f));
    sum += x;
  }
  EXPECT_TRUE(differs);
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
  EXPECT_EQ(a.draws(), 100000u);
  // Seeding restarts the stream and sets the draw count back to 0.
  a.seed(12345);
  b.seed(12345);
  EXPECT_EQ(a.draws(), 0u);
  EXPECT_EQ(a.next(), b.next());
}

TEST(ScreenRandom, RndIntStaysBelowN) {
  Screen s;
  s.randomize(7);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 6000; ++i) {
    const int k = s.rndInt(6);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 6);
    ++seen[static_cast<std::size_t>(k)];
  }
  // An even spread gives 1000 of each; the bound of 800 leaves room for chance, and the fixed seed
  // makes the outcome repeatable.
  for (int n : seen) EXPECT_GT(n, 800);
  // Each rndInt() call takes exactly one draw from the stream.
  EXPECT_EQ(s.random().draws(), 6000u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(s.rndInt(1), 0);
}

}  // namespace
}  // namespace vastaron
