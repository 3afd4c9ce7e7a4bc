// Tones as samples for an audio device: square waves queued back to back, each
// as long as asked to the sample (lengths add up without rounding each), and a
// count of what is still to play so the host can keep the device fed ahead.
// Not thread-safe: a host whose device plays on a thread of its own locks it.
#pragma once

#include <cstdint>
#include <deque>

namespace vastaron {

class ToneQueue {
 public:
  static constexpr std::int16_t kAmplitude = 4000;

  explicit ToneQueue(int sampleRate) : sampleRate_(sampleRate) {}

  // Adds a tone of `seconds` after those queued. A frequency outside what can
  // be heard (below 20 Hz or above 20 kHz) is silence of that length.
  void push(double frequency, double seconds);
  // Writes `count` samples: the queued tones in order, then silence.
  void fill(std::int16_t* out, int count);
  // Samples queued and not yet played.
  std::int64_t pending() const { return pending_; }
  int sampleRate() const { return sampleRate_; }
  // The loudness of what is played from now on, 0 to 100 per cent.
  void setVolume(int percent) { amplitude_ = kAmplitude * percent / 100; }

 private:
  struct Segment {
    double frequency;
    std::int64_t samplesLeft;
  };
  int sampleRate_;
  int amplitude_ = kAmplitude;
  std::deque<Segment> segments_;
  double phase_ = 0;  // of the square wave, 0 to 1; carried from tone to tone
  double askedSeconds_ = 0;
  std::int64_t askedSamples_ = 0;
  std::int64_t pending_ = 0;
};

}  // namespace vastaron
