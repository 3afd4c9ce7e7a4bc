// The rules a host keeps against strangers, on a clock of the test's own: the
// doorway's limits, the waits after wrong codes, seats and their secrets, how
// far a peer may have got, and which pages may upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/net_rules.h"

namespace vastaron::net {
namespace {

using namespace std::chrono_literals;

TEST(NetRules, TheDoorwayKeepsFewUnknownConnectionsASourceAndMakesRoomWithTheOldest) {
  Doorway door;
  const auto t = Clock::time_point{} + 1h;
  int makeRoom = -1;
  int id = 1;
  for (std::size_t i = 0; i < kMaxUnknownPerSource; ++i) EXPECT_TRUE(door.arrive(id++, "10.0.0.1", t, makeRoom));
  EXPECT_FALSE(door.arrive(id++, "10.0.0.1", t, makeRoom)) << "one source past its limit";
  // Sources enough to fill the doorway: the oldest makes room for each newcomer.
  int firstMade = 0;
  for (int s = 2; door.waiting() < kMaxUnknown || firstMade == 0; ++s) {
    EXPECT_TRUE(door.arrive(id++, "10.0.0." + std::to_string(s % 250) + "." + std::to_string(s / 250), t, makeRoom));
    if (makeRoom && !firstMade) firstMade = makeRoom;
  }
  EXPECT_EQ(firstMade, 1);
  EXPECT_EQ(door.waiting(), kMaxUnknown);
  // A source whose connection was evicted or admitted may come in again.
  door.leave(2);
  EXPECT_TRUE(door.arrive(id++, "10.0.0.1", t, makeRoom));
  // The ones that waited past the greeting time, and only those, are overdue.
  EXPECT_TRUE(door.overdue(t + kHelloTime - 1ms).empty());
  EXPECT_TRUE(door.arrive(id, "10.0.9.9", t + 1s, makeRoom));
  const auto late = door.overdue(t + kHelloTime);
  EXPECT_EQ(late.size(), kMaxUnknown - 1);
  EXPECT_EQ(door.overdue(t + 1s + kHelloTime), std::vector<int>{id});
}

TEST(NetRules, AfterEachWrongCodeTheSourceWaitsTwiceAsLongUpToAMinute) {
  GuessBackoff guesses;
  auto t = Clock::time_point{} + 1h;
  const std::string source = "10.0.0.1";
  // A guesser trying at every moment it may, for ten minutes.
  std::vector<int> triedAt;
  for (int second = 0; second < 600; ++second) {
    const auto now = t + std::chrono::seconds(second);
    if (!guesses.mayTry(source, now)) continue;
    triedAt.push_back(second);
    guesses.wrongCode(source, now);
  }
  EXPECT_EQ(triedAt, (std::vector<int>{0, 1, 3, 7, 15, 31, 63, 123, 183, 243, 303, 363, 423, 483, 543}));
  EXPECT_TRUE(guesses.mayTry("10.0.0.2", t)) << "another source does not wait";
  guesses.rightCode(source);
  EXPECT_TRUE(guesses.mayTry(source, t + 600s));
}

TEST(NetRules, ASeatIsTakenOnceWithTheCodeAndThenOnlyWithItsSecret) {
  Seat seat;
  Hello h;
  EXPECT_EQ(claimSeat(seat, h, 1), SeatAnswer::taken);
  const std::string secret = seat.secret;
  EXPECT_TRUE(validSecret(secret));
  EXPECT_EQ(claimSeat(seat, h, 2), SeatAnswer::refused);
  h.secret = std::string(32, '0');
  EXPECT_EQ(claimSeat(seat, h, 2), SeatAnswer::refused);
  EXPECT_EQ(seat.connection, 1);
  h.secret = secret;
  EXPECT_EQ(claimSeat(seat, h, 3), SeatAnswer::retaken);
  EXPECT_EQ(seat.connection, 3);
  EXPECT_EQ(seat.secret, secret);
  // Another seat, another secret.
  Seat other;
  claimSeat(other, Hello{}, 4);
  EXPECT_NE(other.secret, secret);
}

TEST(NetRules, APeersPollGrowsNoFasterThanAGameCanPoll) {
  PollReach reach;
  const auto t = Clock::time_point{} + 1h;
  reach.start(100, t);
  EXPECT_TRUE(reach.mayHaveReached(50, t));
  EXPECT_TRUE(reach.mayHaveReached(100 + kMostPollsPerSecond, t));
  EXPECT_FALSE(reach.mayHaveReached(101 + kMostPollsPerSecond, t));
  EXPECT_TRUE(reach.mayHaveReached(100 + 11 * kMostPollsPerSecond, t + 10s));
  EXPECT_FALSE(reach.mayHaveReached(999'999'999'999'999, t + 10s));
  reach.took(5000, t + 10s);
  EXPECT_FALSE(reach.mayHaveReached(5001 + kMostPollsPerSecond, t + 10s)) << "measured from the last poll taken";
}

TEST(NetRules, OnlyNativeClientsThePagesOwnOriginAndTheGivenOnesMayUpgrade) {
  const std::vector<std::string> allowed{"http://mybox:8640"};
  const struct {
    const char* origin;
    const char* host;
    bool ok;
  } cases[] = {
      {"", "mybox:8642", true},                   // a native client sends none
      {"http://mybox:8642", "mybox:8642", true},  // the page served from the host itself
      {"https://mybox:8642", "mybox:8642", true},
      {"http://mybox:8640", "mybox:8642", true},  // given with --allow-origin
      {"http://evil.example", "mybox:8642", false},
      {"http://mybox:8642.evil.example", "mybox:8642", false},
      {"http://mybox:864", "mybox:8642", false},
      {"null", "mybox:8642", false},
      {"http://", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(originAllowed(c.origin, c.host, allowed), c.ok) << c.origin << " to " << c.host;
}

}  // namespace
}  // namespace vastaron::net
