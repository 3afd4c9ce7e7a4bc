// Token buckets per address.
#include "platform/server/rate_limit.h"

#include <algorithm>

namespace vastaron::server {
namespace {
constexpr std::size_t kSweepAbove = 4096;
}

// With the default rule, 30 seconds since `b.at` add 5 tokens, and the sum stops at 20. A `now`
// before `b.at` adds none.
double RateLimit::refill(Bucket& b, Clock::time_point now) const {
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - b.at).count();
  b.tokens = std::min(rule_.burst, b.tokens + std::max(0.0, minutes) * rule_.perMinute);
  b.at = now;
  return b.tokens;
}

bool RateLimit::take(const std::string& address, double cost, Clock::time_point now) {
  if (rule_.perMinute <= 0) return true;
  // The sweep walks the whole table, so sweeps stay more than ten seconds apart even while the
  // table is large.
  if (buckets_.size() > kSweepAbove && now - lastSweep_ > std::chrono::seconds(10)) forgetFull(now);
  // A new address starts with a full bucket, so erasing a full one loses nothing.
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{rule_.burst, now});
  Bucket& b = it->second;
  if (!fresh) refill(b, now);
  if (b.tokens < cost) return false;
  b.tokens -= cost;
  return true;
}

void RateLimit::forgetFull(Clock::time_point now) {
  lastSweep_ = now;
  for (auto it = buckets_.begin(); it != buckets_.end();)
    if (refill(it->second, now) >= rule_.burst)
      it = buckets_.erase(it);
    else
      ++it;
}

}  // namespace vastaron::server
