// One side's session against a link in memory: the states it passes through,
// a joiner that stops typing once its host has said goodbye, history keys that
// are never sent back, and a seated peer's absurd poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/memory_link.h"
#include "platform/common/key_journal.h"
#include "platform/net/net_session.h"
#include "screen/program_end.h"
#include "state/game.h"

namespace vastaron::net {
namespace {

const std::string kVersion = VASTARON_VERSION;

SessionSettings joinerSettings() {
  SessionSettings s;
  s.side = Side::joiner;
  s.code = "SESSION1";
  s.peerWait = std::chrono::milliseconds(0);
  return s;
}

// One poll of the session, as the journal makes it; the keys it gave.
std::vector<std::string> pollAt(NetSession& session, std::uint64_t poll) {
  std::vector<std::string> keys;
  session.keysAt(JournalPoll{poll, 30}, keys);
  for (const auto& key : keys) session.keyDelivered(poll, key);
  return keys;
}

std::size_t sentKeys(const testing::MemoryLink& link, int connection) {
  std::size_t n = 0;
  if (const auto it = link.sent.find(connection); it != link.sent.end())
    for (const auto& line : it->second) n += line.rfind("key ", 0) == 0;
  return n;
}

TEST(NetSession, AJoinerCatchesUpPlaysAndEndsWhenItsHostLeavesInItsOwnTurn) {
  testing::MemoryLink link;
  std::string kept;
  SessionSettings settings = joinerSettings();
  settings.keepSecret = [&kept](const std::string& s) { kept = s; };
  NetSession joiner(link, settings, nullptr);
  EXPECT_EQ(joiner.state(), SessionState::connecting);
  const std::string secret(32, 'c');
  link.open(1);
  link.line(1, "welcome 2 " + kVersion + " 7 2 3 " + secret);
  // The host's history: player 1 typed at 2, player 2 at 3.
  link.line(1, "key 2 1 a");
  link.line(1, "key 3 2 b");
  std::string problem;
  ASSERT_TRUE(joiner.awaitWelcome(std::chrono::milliseconds(0), problem)) << problem;
  EXPECT_EQ(joiner.state(), SessionState::catchingUp);
  EXPECT_EQ(joiner.seed(), 7u);
  EXPECT_EQ(kept, secret);
  ASSERT_EQ(link.sent[1].size(), 1u);
  EXPECT_EQ(link.sent[1][0], "vastaron-net 2 " + kVersion + " join SESSION1");

  KeyJournal journal;
  joiner.attach(journal);
  Screen screen;
  Game game(screen);
  joiner.wrap([&](Game& g) {
    g.state.currentPlayer = 2;
    link.line(1, "mark 3");
    EXPECT_TRUE(pollAt(joiner, 1).empty());
    EXPECT_EQ(pollAt(joiner, 2), std::vector<std::string>{"a"});
    EXPECT_EQ(pollAt(joiner, 3), std::vector<std::string>{"b"});
    EXPECT_EQ(joiner.state(), SessionState::playing);
    // Player 2's own key from the history is the host's already: never sent back.
    EXPECT_EQ(sentKeys(link, 1), 0u);
    // Its turn now; the host says goodbye: the joiner types no more.
    link.line(1, "bye quit");
    EXPECT_THROW(pollAt(joiner, 4), ProgramEnd);
  })(game);
  EXPECT_EQ(joiner.state(), SessionState::ended);
  EXPECT_TRUE(joiner.peerLeft());
}

TEST(NetSession, AJoinerWhoseLinkDropsWaitsForItsHostAndComesBackWithItsSecret) {
  testing::MemoryLink link;
  NetSession joiner(link, joinerSettings(), nullptr);
  link.open(1);
  link.line(1, "welcome 2 " + kVersion + " 7 2 0 " + std::string(32, 'd'));
  std::string problem;
  ASSERT_TRUE(joiner.awaitWelcome(std::chrono::milliseconds(0), problem)) << problem;
  EXPECT_EQ(joiner.state(), SessionState::playing);
  KeyJournal journal;
  joiner.attach(journal);
  link.drop(1);
  link.open(2);
  Screen screen;
  Game game(screen);
  joiner.wrap([&](Game&) {
    // Player 1's turn: the joiner waits, finds the link gone, and greets the
    // next connection with the seat's secret.
    EXPECT_THROW(pollAt(joiner, 1), ProgramEnd);
  })(game);
  EXPECT_EQ(joiner.state(), SessionState::ended);
  ASSERT_EQ(link.sent[2].size(), 1u);
  EXPECT_EQ(link.sent[2][0], "vastaron-net 2 " + kVersion + " join SESSION1 " + std::string(32, 'd'));
}

TEST(NetSession, AJoinerThatReachesNothingIsToldAtOnce) {
  struct Unreachable : testing::MemoryLink {
    void take(std::vector<LinkEvent>& out) override {
      out.push_back({LinkEvent::Kind::unreachable, 1, "connection refused", {}});
    }
  } link;
  NetSession joiner(link, joinerSettings(), nullptr);
  std::string problem;
  EXPECT_FALSE(joiner.awaitWelcome(std::chrono::hours(1), problem));
  EXPECT_EQ(problem, "cannot reach it: connection refused");
}

// The host follows player 2's turn; a mark or key further than any game can
// have got since the host started cuts player 2 off instead of making the
// host jump there.
TEST(NetSession, AHostCutsOffAPeerClaimingAPollItsGameCannotHaveReached) {
  for (const std::string absurd : {"mark 999999999999999", "key 999999999999999 2 a"}) {
    testing::MemoryLink link;
    SessionSettings s;
    s.side = Side::host;
    s.code = "SESSION1";
    s.peerWait = std::chrono::milliseconds(0);
    NetSession host(link, s, nullptr);
    KeyJournal journal;
    host.attach(journal);
    link.open(1);
    link.line(1, "vastaron-net 2 " + kVersion + " join SESSION1");
    link.line(1, "mark 5");
    link.line(1, absurd);
    Screen screen;
    Game game(screen);
    host.wrap([&](Game& g) {
      g.state.currentPlayer = 2;
      // Headless (no wait for a rejoin here), the game ends as left by player 2.
      EXPECT_THROW(pollAt(host, 1), ProgramEnd) << absurd;
      EXPECT_THROW(pollAt(host, 1), ProgramEnd) << "an ended session ends every wait";
    })(game);
    EXPECT_TRUE(link.closed(1)) << absurd;
    EXPECT_EQ(host.state(), SessionState::ended) << absurd;
  }
}

// Watchers come in up to the host's limit; the next is told there is no
// room, and one that leaves makes room again.
TEST(NetSession, WatchersComeInUpToTheHostsLimit) {
  testing::MemoryLink link;
  SessionSettings s;
  s.side = Side::host;
  s.code = "SESSION1";
  s.maxWatchers = 2;
  s.peerWait = std::chrono::milliseconds(0);
  NetSession host(link, s, nullptr);
  KeyJournal journal;
  host.attach(journal);
  for (int c = 1; c <= 3; ++c) {
    link.open(c);
    link.line(c, "vastaron-net 2 " + kVersion + " watch SESSION1");
  }
  link.drop(1);
  link.open(4);
  link.line(4, "vastaron-net 2 " + kVersion + " watch SESSION1");
  Screen screen;
  Game game(screen);
  // One poll takes the lines in; no player 2 comes, so the headless game ends there.
  host.wrap([&](Game&) {
    std::vector<std::string> keys;
    host.nextKeyDue(JournalPoll{1, 0});
    try {
      host.keysAt(JournalPoll{1, 0}, keys);
    } catch (const ProgramEnd&) {
    }
  })(game);
  for (int c : {2, 4}) {
    ASSERT_FALSE(link.sent[c].empty()) << c;
    EXPECT_EQ(link.sent[c][0].rfind("welcome 2 ", 0), 0u) << link.sent[c][0];
  }
  EXPECT_EQ(link.sent[3], std::vector<std::string>{"refused no room for another watcher"});
  EXPECT_TRUE(link.closed(3));
}

}  // namespace
}  // namespace vastaron::net
