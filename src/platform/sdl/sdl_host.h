// The window host: SDL2 video for the visible page, SDL2 audio for the tones.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/key_journal.h"
#include "platform/common/run_outputs.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace vastaron {

struct SdlHostOptions {
  bool audio = true;        // false: no audio device is ever opened
  bool fullscreen = false;  // start in fullscreen
  int scale = 0;            // window of scale x 640x480; 0: the default size
  bool integerScale = false;  // whole pixel multiples only
  std::string pictureDirectory = ".";  // where F12 saves the screen
  // F2, never the game's: hands the player on turn to the computer or back.
  std::function<void()> onF2;
  // The window's title, asked again after F2.
  std::function<std::string()> title;
  // True when a source will press a key within a few polls without waiting
  // for the clock (the computer with no delay): the window then does not
  // sleep a frame between polls.
  std::function<bool()> keyComingSoon;
};

class SdlHost : public Host {
 public:
  // SDL's video (and, if it started, audio) must be initialised. Throws
  // std::runtime_error when the window cannot be made.
  // The keyboard's keys go through `journal`, which also brings the keys of
  // its sources (not owned).
  SdlHost(Screen& screen, KeyJournal& journal, SdlHostOptions options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void poll(Screen& screen, int emptyPolls) override;
  void tone(float frequency, float ticks) override;

  // The audio thread's side of the tone queue.
  void fillAudio(std::int16_t* samples, int count);

  // Every tone the game asked for, for a run's sound.txt.
  const std::vector<Tone>& tones() const { return tones_; }

 private:
  struct ToneSegment {
    double frequency;  // 0: silence
    std::int64_t samplesLeft;
  };

  void openWindow();
  void openAudio();
  void closeAudioWhenSilent();
  // Handles one event; typed keys go into pendingKeys_.
  void handleEvent(const SDL_Event& e);
  void handleKeyDown(const SDL_KeyboardEvent& key);
  void handleText(const char* utf8);
  void queueKey(const std::string& key);
  std::size_t deliverPendingKeys(Screen& screen);
  void toggleFullscreen();
  void takeScreenshot();
  // Shows the visible page when a frame is due and its pixels changed since
  // the last frame shown; returns the next frame deadline.
  std::uint64_t frameIfDue();
  void uploadPage(const Page& page);
  void render();
  // Waits for an event until `deadline` (SDL ticks) and handles what came.
  void waitUntil(std::uint64_t deadline);

  Screen& screen_;
  KeyJournal& journal_;
  SdlHostOptions options_;
  std::vector<Tone> tones_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> argb_;

  // What was last sent to the window.
  Page shown_{};
  bool shownValid_ = false;
  std::uint64_t checkedGeneration_ = 0;
  int checkedPage_ = -1;
  bool needsRender_ = false;
  std::uint64_t lastFrame_ = 0;
  bool readyAnnounced_ = false;
  bool announceReady_ = false;

  std::vector<std::string> pendingKeys_;  // typed since the last poll
  std::string suppressText_;  // the keypad's text after a keypad key
  bool closeRequested_ = false;
  int displayFd_ = -1;
  bool pumpNeeded_ = true;
  std::uint64_t lastPump_ = 0;
  // A hidden aid for testing the window: each key delivered to the game is
  // appended to the file named by VASTARON_KEYLOG as its character codes.
  struct KeyLog : KeyListener {
    std::FILE* file = nullptr;
    void keyDelivered(std::uint64_t poll, const std::string& key) override;
  } keyLog_;

  bool audioAvailable_ = false;
  SDL_AudioDeviceID audio_ = 0;
  int sampleRate_ = 0;
  std::deque<ToneSegment> toneQueue_;  // guarded by the audio device lock
  double phase_ = 0;
  std::uint64_t toneEnds_ = 0;  // SDL ticks when the last queued tone is over
};

}  // namespace vastaron
