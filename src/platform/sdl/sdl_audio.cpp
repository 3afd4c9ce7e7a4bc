// The speaker: the game's tones on the audio device (opened for the first
// tone, closed after a while of silence), or their lengths waited out in
// silence, and the window's sound keys.
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>

namespace vastaron {
namespace {

constexpr std::uint64_t kAudioIdleMs = 3000;
// Device blocks kept queued ahead of the audio device: one being played, one
// ready, so a block never runs short while the next tone is on its way.
constexpr int kAudioLeadBlocks = 2;

void audioCallback(void* host, Uint8* stream, int bytes) {
  static_cast<SdlHost*>(host)->fillAudio(reinterpret_cast<std::int16_t*>(stream),
                                         bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace

// The audio device is opened for the first tone and closed again after a
// while of silence, so a waiting game keeps no audio thread busy. No audio
// device is no error: the game then plays silently.
void SdlHost::openAudio() {
  if (audio_ || !audioAvailable_ || muted_) return;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audioAvailable_ = false;
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!audio_) {
    audioAvailable_ = false;
    return;
  }
  toneQueue_.emplace(have.freq);
  toneQueue_->setVolume(volume_);
  audioLead_ = std::int64_t{kAudioLeadBlocks} * have.samples;
  SDL_PauseAudioDevice(audio_, 0);
}

void SdlHost::closeAudioWhenSilent() {
  if (!audio_ || SDL_GetTicks64() < toneEnds_ + kAudioIdleMs) return;
  if (samplesPending() > 0) return;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  toneQueue_.reset();
}

std::int64_t SdlHost::samplesPending() {
  SDL_LockAudioDevice(audio_);
  const std::int64_t pending = toneQueue_->pending();
  SDL_UnlockAudioDevice(audio_);
  return pending;
}

void SdlHost::fillAudio(std::int16_t* samples, int count) {
  if (toneQueue_)
    toneQueue_->fill(samples, count);
  else
    std::fill(samples, samples + count, std::int16_t{0});
}

void SdlHost::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  const double seconds = ticks > 0 ? ticks / kTicksPerSecond : 0;
  if (seconds > 0) openAudio();
  if (audio_)
    queueTone(frequency, seconds);
  else
    waitSilently(seconds);
}

// A tone waits for the one before it: keep showing the page and taking keys
// while it does, so drawing between tones appears as the game made it. The
// device takes its samples a block at a time, so the wait ends when what is
// left to play is down to the lead, at the latest a millisecond late.
void SdlHost::queueTone(float frequency, double seconds) {
  const int rate = toneQueue_->sampleRate();
  for (std::int64_t pending = samplesPending(); !closeRequested_ && pending > audioLead_; pending = samplesPending()) {
    const std::uint64_t now = SDL_GetTicks64();
    const auto untilLead = static_cast<std::uint64_t>((pending - audioLead_) * 1000 / rate);
    waitUntil(std::min(frameIfDue(), now + std::max<std::uint64_t>(untilLead, 1)));
  }
  if (!(seconds > 0)) return;
  SDL_LockAudioDevice(audio_);
  toneQueue_->push(frequency, seconds);
  const std::int64_t pending = toneQueue_->pending();
  SDL_UnlockAudioDevice(audio_);
  toneEnds_ = SDL_GetTicks64() + static_cast<std::uint64_t>(pending * 1000 / rate);
}

void SdlHost::waitSilently(double seconds) {
  while (!closeRequested_ && static_cast<double>(SDL_GetTicks64()) < silenceEnds_) {
    const std::uint64_t nextFrame = frameIfDue();
    waitUntil(std::min(nextFrame, static_cast<std::uint64_t>(std::ceil(silenceEnds_))));
  }
  if (!(seconds > 0)) return;
  // A tone asked for on time starts where the last one ended, so lengths
  // shorter than the clock's milliseconds keep their sum.
  silenceEnds_ = std::max(silenceEnds_, static_cast<double>(SDL_GetTicks64())) + seconds * 1000;
  toneEnds_ = static_cast<std::uint64_t>(std::ceil(silenceEnds_));
}

void SdlHost::toggleMute() {
  muted_ = !muted_;
  // Unmuted, even a window started with --mute may open the audio device.
  if (!muted_) audioAvailable_ = true;
  setLoudness();
  keepSettings([&](Settings& s) { s.mute = muted_; });
  announceSound();
}

void SdlHost::changeVolume(int step) {
  volume_ = std::clamp(volume_ + step, 0, kMaxVolume);
  setLoudness();
  keepSettings([&](Settings& s) { s.volume = volume_; });
  announceSound();
}

// Silent at once when muted: what is queued plays on without sound, so the
// game's time stays as it was.
void SdlHost::setLoudness() {
  if (!audio_) return;
  SDL_LockAudioDevice(audio_);
  toneQueue_->setVolume(muted_ ? 0 : volume_);
  SDL_UnlockAudioDevice(audio_);
}

// Said in the title for a few seconds, since nothing else in the window
// shows it, and on standard output.
void SdlHost::announceSound() {
  const std::string said = soundNotice(muted_, volume_);
  notice_.show(said, SDL_GetTicks64(), TitleNotice::kSoundMs);
  updateTitle();
  std::printf("vastaron: %s\n", said.c_str());
  std::fflush(stdout);
}

}  // namespace vastaron
