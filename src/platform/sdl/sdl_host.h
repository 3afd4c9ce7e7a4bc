// The window host: SDL2 video for the visible page, SDL2 audio for the tones.
// Its members are defined by what they do: the polls, waits and events in
// sdl_host.cpp, the keyboard in sdl_keys.cpp, the window itself in
// sdl_window.cpp, presenting the picture in sdl_present.cpp, the tones in
// sdl_audio.cpp.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/key_bar_picture.h"
#include "platform/common/key_journal.h"
#include "platform/common/run_outputs.h"
#include "platform/common/scaled_page.h"
#include "platform/common/settings.h"
#include "platform/common/status_line.h"
#include "platform/common/title_notice.h"
#include "platform/common/tone_queue.h"
#include "platform/common/window_presentation.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace vastaron {

struct SdlHostOptions {
  bool audio = true;                 // false: no audio device until F3 asks for sound
  bool muted = false;                // start muted (F3 switches)
  int volume = kMaxVolume;           // per cent (F4 and F5 change it)
  bool fullscreen = false;           // start in fullscreen
  int scale = 0;                     // window of scale x 640x480; 0: `place` or the default size
  std::optional<WindowPlace> place;  // where the window was last time
  bool integerScale = false;         // whole pixel multiples only
  bool keyBar = false;               // buttons for the wait's keys under the picture
  ScaleFilter scaleFilter = ScaleFilter::Sharp;
  SettingsStore* settings = nullptr;   // changes made in play are kept here
  StatusWatch* status = nullptr;       // the title's status line
  std::string pictureDirectory = ".";  // where F12 saves the screen
  std::string iconArtFile;             // the picture file the icon is drawn from
  std::string startNotice;             // told in the title for a while at the start
  // F2, never the game's: hands the player on turn to the computer or back
  // (the status line in the title says who plays what).
  std::function<void()> onF2;
  // True when a source will press a key within a few polls without waiting
  // for the clock (the computer with no delay): the window then does not
  // sleep a frame between polls.
  std::function<bool()> keyComingSoon;
};

class SdlHost : public Host {
 public:
  // SDL's video must be initialised (audio is, for the first tone). Throws
  // std::runtime_error when the window cannot be made.
  // The keyboard's keys go through `journal`, which also brings the keys of
  // its sources (not owned).
  SdlHost(Screen& screen, KeyJournal& journal, SdlHostOptions options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void poll(Screen& screen, int emptyPolls) override;
  void tone(float frequency, float ticks) override;

  // While the game waits on something other than the keyboard (the other
  // machine of a network game): shows a frame when one is due, takes the
  // window's events until the next, and ends the program when the window is
  // closed.
  void waitOneFrame();

  // The audio thread's side of the tone queue.
  void fillAudio(std::int16_t* samples, int count);

  // Every tone the game asked for, for a run's sound.txt.
  const std::vector<Tone>& tones() const { return tones_; }

 private:
  // The events and the waits (sdl_host.cpp).
  // Handles one event; typed keys go into pendingKeys_.
  void handleEvent(const SDL_Event& e);
  std::size_t deliverPendingKeys(Screen& screen);
  // Waits for an event until `deadline` (SDL ticks) and handles what came.
  void waitUntil(std::uint64_t deadline);

  // The keyboard (sdl_keys.cpp).
  void handleKeyDown(const SDL_KeyboardEvent& key);
  void handleText(const char* utf8);
  void queueKey(const std::string& key);

  // The window itself (sdl_window.cpp).
  void openWindow();
  void setIcon();
  bool openFramebuffer();
  void openRenderer(Uint32 flags);
  void toggleFullscreen();
  void takeScreenshot();
  // The window's size and place, kept when it is not fullscreen or maximised.
  void keepWindowPlace();
  void keepSettings(const std::function<void(Settings&)>& edit);
  void updateTitle();

  // The tones (sdl_audio.cpp).
  void openAudio();
  void closeAudioWhenSilent();
  std::int64_t samplesPending();
  // A tone for the audio device: queued once the device has no more than
  // its lead left to play, so it never runs dry between tones.
  void queueTone(float frequency, double seconds);
  // A tone without an audio device: its length in silence, the lengths adding
  // up from where the last one ended.
  void waitSilently(double seconds);
  // F3, F4 and F5: the window's sound, never the game's keys.
  void toggleMute();
  void changeVolume(int step);
  void setLoudness();
  void announceSound();

  // The key bar and clicks on the picture (sdl_key_bar.cpp).
  // The buttons of the wait the game is in now; marks the bar for drawing
  // when they changed.
  void updateKeyBar();
  void handleMouseDown(int x, int y);
  void pressButton(const KeyBarButton& button);
  // A direction pad key held down presses again, a little later and then
  // often, until it is let go.
  void repeatHeldButton();
  // Where the picture and the bar stand in the window's drawable pixels.
  PictureAndBar placeIn(int w, int h) const;
  // The window's drawable size in pixels.
  void drawableSize(int& w, int& h);
  void logKeyBar();

  // Presenting the picture (sdl_present.cpp).
  // Shows the visible page when its pixels changed since the last frame shown
  // and that frame is a frame's time ago; returns when to look again.
  std::uint64_t frameIfDue();
  // Shows `rows` of shown_ (none: the window only needs drawing again).
  void present(std::optional<RowSpan> rows);
  void presentToFramebuffer(std::optional<RowSpan> rows);
  void presentWithRenderer(std::optional<RowSpan> rows);
  SDL_Texture* sharpTexture(int w, int h);
  void presentKeyBarWithRenderer(const FitRect& box);
  void announceReady();
  FitRect pictureIn(int w, int h) const;

  Screen& screen_;
  KeyJournal& journal_;
  SdlHostOptions options_;
  std::vector<Tone> tones_;
  SDL_Window* window_ = nullptr;
  Presentation presentation_ = Presentation::Framebuffer;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* sharpTexture_ = nullptr;  // the page at whole multiples
  int sharpWidth_ = 0, sharpHeight_ = 0;
  std::vector<std::uint32_t> argb_;  // the page in the texture's colours
  // The framebuffer: the window surface drawn into (null: draw it all anew).
  SDL_Surface* surface_ = nullptr;
  PageColours surfaceColours_{};

  // What was last sent to the window.
  Page shown_{};
  bool shownValid_ = false;
  std::uint64_t checkedGeneration_ = 0;
  int checkedPage_ = -1;
  bool needsRender_ = false;
  std::uint64_t lastFrame_ = 0;  // SDL ticks of the last frame shown
  std::uint64_t openedAt_ = 0;
  bool waiting_ = false;  // the game has polled an empty keyboard a while
  std::string title_ = "Vastaron";
  TitleNotice notice_;  // shown in the title in place of the status line for a while
  bool readyAnnounced_ = false;
  bool announceReady_ = false;

  // The key bar: its buttons, their pixels, and whether the window shows them.
  std::vector<KeyBarButton> barButtons_;
  KeyBarImage barImage_;
  bool barDirty_ = true;
  SDL_Texture* barTexture_ = nullptr;
  std::optional<KeyBarButton> heldButton_;
  // A hidden aid for testing the window: each bar shown is appended to the
  // file named by VASTARON_KEYBARLOG, a button a line with the middle of its
  // box in the window's points.
  std::FILE* keyBarLog_ = nullptr;
  std::uint64_t nextRepeat_ = 0;

  std::vector<std::string> pendingKeys_;  // typed since the last poll
  std::string suppressText_;              // the keypad's text after a keypad key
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
  bool muted_ = false;  // no device is opened, one open plays silence
  int volume_ = kMaxVolume;
  SDL_AudioDeviceID audio_ = 0;
  std::optional<ToneQueue> toneQueue_;  // guarded by the audio device lock
  std::int64_t audioLead_ = 0;          // samples kept queued ahead of the device
  std::uint64_t toneEnds_ = 0;          // SDL ticks when the last queued tone is over
  double silenceEnds_ = 0;              // SDL ticks, to the fraction: the last silent tone's end
};

}  // namespace vastaron
