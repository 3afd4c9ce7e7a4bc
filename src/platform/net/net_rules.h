// The rules a host keeps against strangers, apart from any session or
// transport, so every host (the program's, a game server) keeps the same ones:
//
// - the doorway: a connection must show a valid greeting within kHelloTime;
//   at most kMaxUnknownPerSource connections of one source are still unknown,
//   and when kMaxUnknown are, the oldest unknown one makes room for the
//   newcomer, so a seated player coming back always gets in;
// - code guessing: after a wrong code the same source waits, kFirstWait
//   doubling to kLongestWait, and every try meanwhile is refused unread;
// - seats: the code lets a new player take a free seat once, with a secret
//   of its own; after that only the secret takes it back;
// - marks: a peer's poll must be one its game may have reached, at most
//   kMostPollsPerSecond a second since the poll this side knew.
// Nothing here reads a clock: the caller says what time it is.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/net_protocol.h"

namespace vastaron::net {

using Clock = std::chrono::steady_clock;

inline constexpr auto kHelloTime = std::chrono::seconds(5);
inline constexpr std::size_t kMaxUnknownPerSource = 8;
inline constexpr std::size_t kMaxUnknown = 64;
inline constexpr std::size_t kDefaultMaxWatchers = 256;
inline constexpr std::size_t kMostWatchers = 4096;
inline constexpr auto kFirstWait = std::chrono::seconds(1);
inline constexpr auto kLongestWait = std::chrono::seconds(60);
// A source quiet this long after its wait ended is forgotten.
inline constexpr auto kForgetGuesserAfter = std::chrono::minutes(10);
inline constexpr std::size_t kMostGuessers = 1u << 16;
inline constexpr std::uint64_t kMostPollsPerSecond = 100'000'000;

// Connections that have not shown a valid greeting yet.
class Doorway {
 public:
  struct Entry {
    int connection = 0;
    std::string source;
    Clock::time_point since;
  };
  // A connection from `source` came in. False: it is closed at once (its
  // source has kMaxUnknownPerSource waiting). `makeRoom` gets the
  // connection to close first to make room for it, 0 for none.
  bool arrive(int connection, const std::string& source, Clock::time_point now, int& makeRoom);
  // It showed a valid greeting, or it closed: it is no longer waited on.
  void leave(int connection);
  // The connections that have waited longer than kHelloTime, oldest first;
  // they are no longer counted.
  std::vector<int> overdue(Clock::time_point now);
  std::size_t waiting() const { return waiting_.size(); }

 private:
  std::deque<Entry> waiting_;  // in the order they came
};

// The waits of the sources that gave a wrong code.
class GuessBackoff {
 public:
  // False while `source` must still wait after its last wrong code.
  bool mayTry(const std::string& source, Clock::time_point now) const;
  void wrongCode(const std::string& source, Clock::time_point now);
  void rightCode(const std::string& source) { sources_.erase(source); }

 private:
  struct Wait {
    Clock::time_point until;
    Clock::duration next = kFirstWait;
  };
  void forgetOld(Clock::time_point now);
  std::map<std::string, Wait> sources_;
};

// A player's seat in a game.
struct Seat {
  bool taken = false;  // the code took it once; from then on only the secret
  std::string secret;  // given to whoever took it
  int connection = 0;  // its player's connection now, 0 while away
};

enum class SeatAnswer { taken, retaken, refused };
// What a greeting wanting `seat` gets: a free seat is taken (with a fresh
// secret), a taken one retaken only with its secret (the old connection, if
// any, is the caller's to close).
SeatAnswer claimSeat(Seat& seat, const Hello& hello, int connection);

// How far a peer's game may have got: its polls grow by at most
// kMostPollsPerSecond a second from the last poll this side took from it.
class PollReach {
 public:
  void start(std::uint64_t poll, Clock::time_point now) {
    poll_ = poll;
    since_ = now;
  }
  bool mayHaveReached(std::uint64_t poll, Clock::time_point now) const;
  // A poll taken from the peer: the next are measured from it.
  void took(std::uint64_t poll, Clock::time_point now);

 private:
  std::uint64_t poll_ = 0;
  Clock::time_point since_{};
};

// An upgrade's Origin header is accepted when there is none (a native
// client), when it names the same host the request was sent to (the page
// served from this host), or when it is in `allowed`.
bool originAllowed(std::string_view origin, std::string_view hostHeader, const std::vector<std::string>& allowed);

}  // namespace vastaron::net
