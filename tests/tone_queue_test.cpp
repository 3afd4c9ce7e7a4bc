#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/common/tone_queue.h"
#include "screen/host.h"

namespace vastaron {
namespace {

constexpr int kRate = 44100;

// Plays the queue in device blocks of `block` samples until it is empty, and
// one block of silence after it.
std::vector<std::int16_t> playOut(ToneQueue& q, int block) {
  std::vector<std::int16_t> out;
  while (q.pending() > 0) {
    std::vector<std::int16_t> b(static_cast<std::size_t>(block));
    q.fill(b.data(), block);
    out.insert(out.end(), b.begin(), b.end());
  }
  std::vector<std::int16_t> b(static_cast<std::size_t>(block), 1);
  q.fill(b.data(), block);
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The jettison sweep: 74 tones of 0.05 ticks, 2.7 ms each. Played in device
// blocks they make one unbroken sound exactly as long as asked.
TEST(ToneQueue, ManyShortTonesKeepTheirTotalAndLeaveNoGaps) {
  for (int block : {512, 441, 1}) {
    ToneQueue q(kRate);
    for (int f = 1500; f >= 40; f -= 20) q.push(f, 0.05 / kTicksPerSecond);
    const auto asked = std::llround(74 * 0.05 / kTicksPerSecond * kRate);
    EXPECT_EQ(q.pending(), asked);
    const auto out = playOut(q, block);
    std::int64_t sounding = 0;
    while (sounding < static_cast<std::int64_t>(out.size()) && out[static_cast<std::size_t>(sounding)] != 0) ++sounding;
    EXPECT_EQ(sounding, asked) << "block " << block;
    for (std::size_t i = static_cast<std::size_t>(sounding); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_EQ(q.pending(), 0);
  }
}

TEST(ToneQueue, SquareWaveHasTheFrequencyAndAmplitudeAsked) {
  ToneQueue q(kRate);
  q.push(1000, 1.0);
  std::vector<std::int16_t> out(kRate);
  // Blocks of odd sizes: the wave runs on across them.
  for (int at = 0; at < kRate; at += 777) q.fill(out.data() + at, std::min(777, kRate - at));
  int flips = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(std::abs(out[i]), ToneQueue::kAmplitude) << i;
    if (i > 0 && out[i] != out[i - 1]) ++flips;
  }
  EXPECT_NEAR(flips, 2000, 1);
}

// Frequencies no one can hear are silence, for as long as they were asked to
// last; a length of zero or less adds nothing.
TEST(ToneQueue, InaudibleTonesAreTimedSilence) {
  const struct {
    double frequency, seconds;
    std::int64_t samples;
    bool audible;
  } cases[] = {
      {0, 0.1, 4410, false},     {19.9, 0.1, 4410, false}, {20, 0.1, 4410, true}, {20000, 0.1, 4410, true},
      {20001, 0.1, 4410, false}, {440, 0, 0, false},       {440, -1, 0, false},
  };
  for (const auto& c : cases) {
    ToneQueue q(kRate);
    q.push(c.frequency, c.seconds);
    EXPECT_EQ(q.pending(), c.samples) << c.frequency << " Hz";
    const auto out = playOut(q, 256);
    bool sound = false;
    for (auto s : out) sound = sound || s != 0;
    EXPECT_EQ(sound, c.audible) << c.frequency << " Hz";
  }
}

TEST(ToneQueue, PendingCountsDownAsTheDeviceTakesSamples) {
  ToneQueue q(kRate);
  q.push(440, 0.01);  // 441 samples
  q.push(880, 0.01);
  std::vector<std::int16_t> b(300);
  EXPECT_EQ(q.pending(), 882);
  q.fill(b.data(), 300);
  EXPECT_EQ(q.pending(), 582);
  q.fill(b.data(), 300);
  EXPECT_EQ(q.pending(), 282);
  q.fill(b.data(), 300);
  EXPECT_EQ(q.pending(), 0);
  EXPECT_EQ(std::abs(b[281]), ToneQueue::kAmplitude);  // the last sample of the second tone
  EXPECT_EQ(b[282], 0);
}

}  // namespace
}  // namespace vastaron
