// How often one source address may do a thing: a bucket of `burst` tokens
// that fills at `perMinute`; each try takes one.
// Addresses whose bucket is full again are forgotten, so the table stays small.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace vastaron::server {

struct RateRule {
  double burst = 20;
  double perMinute = 10;  // 0: no limit at all
};

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(RateRule rule) : rule_(rule) {}
  // True, and `cost` tokens taken, when the address has them.
  bool take(const std::string& address, double cost = 1, Clock::time_point now = Clock::now());
  std::size_t addresses() const { return buckets_.size(); }

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  double refill(Bucket& b, Clock::time_point now) const;
  void forgetFull(Clock::time_point now);

  RateRule rule_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};

}  // namespace vastaron::server
