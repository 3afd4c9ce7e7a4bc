// The tone queue.
#include "platform/common/tone_queue.h"

#include <cmath>

namespace vastaron {

void ToneQueue::push(double frequency, double seconds) {
  if (!(seconds > 0)) return;
  // Each tone ends where the sum of all lengths asked for so far ends, so
  // many short tones keep their total.
  askedSeconds_ += seconds;
  const std::int64_t end = std::llround(askedSeconds_ * sampleRate_);
  const std::int64_t samples = end - askedSamples_;
  askedSamples_ = end;
  if (samples <= 0) return;
  segments_.push_back({frequency, samples});
  pending_ += samples;
}

void ToneQueue::fill(std::int16_t* out, int count) {
  int i = 0;
  while (i < count && !segments_.empty()) {
    Segment& t = segments_.front();
    const bool audible = t.frequency >= 20 && t.frequency <= 20000;
    const double step = audible ? t.frequency / sampleRate_ : 0;
    for (; i < count && t.samplesLeft > 0; ++i, --t.samplesLeft, --pending_) {
      out[i] = audible ? static_cast<std::int16_t>(phase_ < 0.5 ? amplitude_ : -amplitude_) : 0;
      phase_ += step;
      if (phase_ >= 1) phase_ -= std::floor(phase_);
    }
    if (t.samplesLeft <= 0) segments_.pop_front();
  }
  for (; i < count; ++i) out[i] = 0;
}

}  // namespace vastaron
