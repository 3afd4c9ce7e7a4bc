// The rules a host keeps against strangers.
#include "platform/net/net_rules.h"

#include <algorithm>

namespace vastaron::net {

// Decides whom a host lets in and which polls it believes, from state kept in these objects and
// times the caller passes in. A new connection goes through arrive, where a source over its share
// is refused before anyone is turned out for it; the connection put in makeRoom is already off the
// list, and the caller has to close it. An entry stays until it makes room or until leave or
// overdue removes it. GuessBackoff and claimSeat deal with the greeting, PollReach with the polls
// a peer reports later.
bool Doorway::arrive(int connection, const std::string& source, Clock::time_point now, int& makeRoom) {
  makeRoom = 0;
  const auto fromSource =
      std::count_if(waiting_.begin(), waiting_.end(), [&](const Entry& e) { return e.source == source; });
  if (static_cast<std::size_t>(fromSource) >= kMaxUnknownPerSource) return false;
  if (waiting_.size() >= kMaxUnknown) {
    makeRoom = waiting_.front().connection;
    waiting_.pop_front();
  }
  waiting_.push_back({connection, source, now});
  return true;
}

void Doorway::leave(int connection) {
  const auto it =
      std::find_if(waiting_.begin(), waiting_.end(), [&](const Entry& e) { return e.connection == connection; });
  if (it != waiting_.end()) waiting_.erase(it);
}

std::vector<int> Doorway::overdue(Clock::time_point now) {
  std::vector<int> late;
  // arrive adds at the back, so the front is the oldest and the loop can stop at the first one
  // still in time.
  while (!waiting_.empty() && now - waiting_.front().since >= kHelloTime) {
    late.push_back(waiting_.front().connection);
    waiting_.pop_front();
  }
  return late;
}

bool GuessBackoff::mayTry(const std::string& source, Clock::time_point now) const {
  const auto it = sources_.find(source);
  return it == sources_.end() || now >= it->second.until;
}

void GuessBackoff::wrongCode(const std::string& source, Clock::time_point now) {
  // Comes before the lookup, as it may erase the very entry the iterator would point to.
  forgetOld(now);
  auto it = sources_.find(source);
  if (it == sources_.end()) {
    // A table full of sources that are all still waiting: the newcomer waits
    // the longest, as one that has guessed often would.
    if (sources_.size() >= kMostGuessers) {
      sources_.erase(sources_.begin());
      sources_[source] = Wait{now + kLongestWait, kLongestWait};
      return;
    }
    it = sources_.emplace(source, Wait{}).first;
  }
  Wait& w = it->second;
  // Successive waits are 1, 2, 4, 8, 16, 32 and then 60 seconds, since 64 is cut to kLongestWait.
  w.until = now + w.next;
  w.next = std::min<Clock::duration>(w.next * 2, kLongestWait);
}

void GuessBackoff::forgetOld(Clock::time_point now) {
  // The sweep over the whole table is put off until it is full.
  if (sources_.size() < kMostGuessers) return;
  for (auto it = sources_.begin(); it != sources_.end();)
    it = now - it->second.until > kForgetGuesserAfter ? sources_.erase(it) : std::next(it);
}

SeatAnswer claimSeat(Seat& seat, const Hello& hello, int connection) {
  if (!seat.taken) {
    seat.taken = true;
    seat.secret = randomSecret();
    seat.connection = connection;
    return SeatAnswer::taken;
  }
  if (hello.secret.empty() || !sameSecret(hello.secret, seat.secret)) return SeatAnswer::refused;
  seat.connection = connection;
  return SeatAnswer::retaken;
}

bool PollReach::mayHaveReached(std::uint64_t poll, Clock::time_point now) const {
  if (poll <= poll_) return true;
  // A begun second counts whole: 2.5 seconds after since_ this gives 3, so poll may be up to
  // 300,000,000 past poll_.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - since_).count() + 1;
  const auto most = static_cast<std::uint64_t>(std::max<decltype(seconds)>(seconds, 1)) * kMostPollsPerSecond;
  return poll - poll_ <= most;
}

void PollReach::took(std::uint64_t poll, Clock::time_point now) {
  if (poll <= poll_) return;
  poll_ = poll;
  since_ = now;
}

bool originAllowed(std::string_view origin, std::string_view hostHeader, const std::vector<std::string>& allowed) {
  if (origin.empty()) return true;
  if (std::find(allowed.begin(), allowed.end(), origin) != allowed.end()) return true;
  // The page's own origin: served over http or https from the very host and
  // port the upgrade was sent to.
  for (const std::string_view scheme : {"http://", "https://"})
    if (origin.size() == scheme.size() + hostHeader.size() && origin.substr(0, scheme.size()) == scheme &&
        origin.substr(scheme.size()) == hostHeader && !hostHeader.empty())
      return true;
  return false;
}

}  // namespace vastaron::net
