// The key journal: poll numbers, the order of the device's and the sources'
// keys, listeners, a source holding the keyboard, and polls skipped in a wait.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace vastaron {
namespace {

using Keys = std::vector<std::string>;

// Presses given keys at given poll numbers and says what it was told.
struct ScheduledSource : KeySource {
  std::vector<std::pair<std::uint64_t, std::string>> plan;
  std::vector<JournalPoll> seen;
  bool holding = false;
  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override {
    seen.push_back(p);
    for (const auto& [poll, key] : plan)
      if (poll == p.number) out.push_back(key);
  }
  std::uint64_t nextKeyDue(const JournalPoll& p) const override {
    for (const auto& [poll, key] : plan)
      if (poll > p.number) return poll;
    return kNoKeyDue;
  }
  bool holdsKeyboard() const override { return holding; }
};

struct Heard : KeyListener {
  std::vector<std::pair<std::uint64_t, std::string>> keys;
  void keyDelivered(std::uint64_t poll, const std::string& key) override { keys.emplace_back(poll, key); }
};

// A host that feeds the journal what the "device" typed since the last poll.
struct JournalHost : Host {
  KeyJournal& journal;
  Keys typed;
  explicit JournalHost(KeyJournal& j) : journal(j) {}
  void poll(Screen& screen, int emptyPolls) override {
    journal.poll(screen, emptyPolls, typed);
    typed.clear();
  }
  void tone(float, float) override {}
};

struct Journal : ::testing::Test {
  KeyJournal journal;
  JournalHost host{journal};
  Screen screen;
  Heard heard;
  Journal() {
    screen.setHost(&host);
    journal.addListener(heard);
  }
  Keys read(int polls) {
    Keys got;
    for (int i = 0; i < polls; ++i)
      if (std::string k = screen.inkey(); !k.empty()) got.push_back(k);
    return got;
  }
};

TEST_F(Journal, DeviceKeysComeFirstThenEachSourceInTurnAndListenersHearThePoll) {
  ScheduledSource a, b;
  a.plan = {{2, "a1"}, {2, "a2"}, {4, "a3"}};
  b.plan = {{2, "b1"}};
  journal.addSource(a);
  journal.addSource(b);
  EXPECT_EQ(read(1), Keys{});
  host.typed = {"d"};
  EXPECT_EQ(read(8), (Keys{"d", "a1", "a2", "b1", "a3"}));
  const std::vector<std::pair<std::uint64_t, std::string>> expected{
      {2, "d"}, {2, "a1"}, {2, "a2"}, {2, "b1"}, {4, "a3"}};
  EXPECT_EQ(heard.keys, expected);
  EXPECT_EQ(journal.current().number, 9u);
  // Sources see every poll, with the empty polls before it.
  ASSERT_EQ(a.seen.size(), 9u);
  EXPECT_EQ(a.seen[0].number, 1u);
  EXPECT_EQ(a.seen[0].emptyPolls, 0u);
  EXPECT_EQ(a.seen[1].emptyPolls, 1u);
  EXPECT_EQ(a.seen[8].emptyPolls, 2u);  // polls 7 and 8 found nothing

  journal.removeSource(a);
  journal.removeListener(heard);
  a.plan = {{10, "gone"}};
  EXPECT_EQ(read(2), Keys{});
  EXPECT_EQ(heard.keys.size(), expected.size());
}

TEST_F(Journal, ASourceHoldingTheKeyboardDropsTheDevicesKeys) {
  ScheduledSource replay;
  replay.plan = {{1, "r"}};
  replay.holding = true;
  journal.addSource(replay);
  host.typed = {"x", "y"};
  EXPECT_EQ(read(2), Keys{"r"});
  EXPECT_EQ(journal.deliverDeviceKeys(screen, Keys{"z"}), 0u);
  replay.holding = false;
  host.typed = {"x"};
  EXPECT_EQ(read(1), Keys{"x"});
  EXPECT_EQ(journal.deliverDeviceKeys(screen, Keys{"z"}), 1u);
  EXPECT_EQ(read(1), Keys{"z"});
}

// Skipped polls count as made: the numbers jump to the due key, and the
// empty polls a source is told go on from where the wait was.
TEST_F(Journal, SkippedPollsKeepTheNumbersAndTheWait) {
  ScheduledSource s;
  s.plan = {{1000, "k"}};
  journal.addSource(s);
  EXPECT_EQ(read(10), Keys{});
  EXPECT_EQ(journal.nextKeyDue(), 1000u);
  journal.skipEmptyPolls(journal.nextKeyDue() - journal.current().number - 1);
  EXPECT_EQ(read(1), Keys{"k"});
  ASSERT_FALSE(heard.keys.empty());
  EXPECT_EQ(heard.keys.back().first, 1000u);
  EXPECT_EQ(s.seen.back().number, 1000u);
  EXPECT_EQ(s.seen.back().emptyPolls, 999u);
  read(2);  // the key was read, the wait starts again
  EXPECT_EQ(s.seen.back().emptyPolls, 1u);
  EXPECT_EQ(journal.nextKeyDue(), kNoKeyDue);
  // The count never reaches the value that means "no key due".
  journal.skipEmptyPolls(kNoKeyDue);
  EXPECT_EQ(journal.current().number, kNoKeyDue - 1);
}

TEST_F(Journal, NextKeyDueIsTheEarliestOfTheSources) {
  EXPECT_EQ(journal.nextKeyDue(), kNoKeyDue);  // no source at all
  ScheduledSource later, sooner;
  later.plan = {{500, "l"}};
  sooner.plan = {{90, "s"}};
  journal.addSource(later);
  journal.addSource(sooner);
  read(3);
  EXPECT_EQ(journal.nextKeyDue(), 90u);
  // A source that cannot tell ahead keeps the count from jumping.
  KeyScriptSource script({{ScriptStep::Kind::Key, "x"}}, nullptr);
  journal.addSource(script);
  EXPECT_EQ(journal.nextKeyDue(), journal.current().number + 1);
}

TEST(ReplaySource, HandsOutKeysAtTheirPollsAndSaysWhenTheNextIsDue) {
  ReplaySource r({{3, "a"}, {3, "b"}, {7, "c"}});
  int finishedCalls = 0;
  r.whenFinished([&] { ++finishedCalls; });
  EXPECT_TRUE(r.holdsKeyboard());
  Keys out;
  r.keysAt({1, 0}, out);
  EXPECT_EQ(out, Keys{});
  EXPECT_EQ(r.nextKeyDue({1, 0}), 3u);
  r.keysAt({5, 0}, out);  // a key whose poll has passed comes at once
  EXPECT_EQ(out, (Keys{"a", "b"}));
  EXPECT_EQ(r.nextKeyDue({5, 0}), 7u);
  EXPECT_EQ(finishedCalls, 0);
  r.keysAt({7, 0}, out);
  EXPECT_EQ(out.back(), "c");
  EXPECT_TRUE(r.finished());
  EXPECT_FALSE(r.holdsKeyboard());
  EXPECT_EQ(r.nextKeyDue({7, 0}), kNoKeyDue);
  r.keysAt({8, 0}, out);
  EXPECT_EQ(finishedCalls, 1);

  ReplaySource counted({{3, "a"}, {3, "b"}, {7, "c"}});
  counted.keysAt({5, 0}, out);
  EXPECT_EQ(counted.countKeysLeft(), 1u);
}

TEST(KeyScriptSource, TypesOneKeyPerWaitAndSnapsBeforeTheNextKey) {
  int snaps = 0;
  KeyScriptSource s({{ScriptStep::Kind::Key, "a"},
                     {ScriptStep::Kind::Snap, ""},
                     {ScriptStep::Kind::Snap, ""},
                     {ScriptStep::Kind::Key, "b"},
                     {ScriptStep::Kind::Snap, ""}},
                    [&] { ++snaps; });
  Keys out;
  s.keysAt({1, kScriptedKeyPolls - 1}, out);
  EXPECT_EQ(out, Keys{});
  s.keysAt({2, kScriptedKeyPolls}, out);
  s.keysAt({3, kScriptedKeyPolls}, out);
  EXPECT_EQ(out, (Keys{"a", "b"}));
  EXPECT_EQ(snaps, 2);
  EXPECT_EQ(s.nextKeyDue({3, 0}), 4u);
  s.keysAt({4, kScriptedKeyPolls}, out);
  EXPECT_EQ(snaps, 3);
  EXPECT_TRUE(s.usedUp());
  EXPECT_EQ(s.nextKeyDue({4, 0}), kNoKeyDue);
}

}  // namespace
}  // namespace vastaron
