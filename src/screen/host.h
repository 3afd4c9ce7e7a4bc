// What a device must do for the screen services: deliver key presses, show the
// visible page and play tones. Backends live under src/platform/.
#pragma once

namespace vastaron {

class Screen;

// A tone's length is given in speaker ticks of 1/18.2 second.
constexpr double kTicksPerSecond = 18.2;
// A game that has polled an empty keyboard this many times in a row is
// waiting for the player: more than waitKey's 15 quick polls, which throw
// typed-ahead keys away. A window or page shows the screen and sleeps from
// here on.
constexpr int kWaitingPolls = 16;

class Host {
 public:
  virtual ~Host() = default;
  // Called at every keyboard poll, before the queue is read. `emptyPolls` is the
  // number of polls in a row that found no key. The host pushes any key presses
  // into the screen (Screen::pushKey); once the game has polled an empty keyboard
  // for a while, it shows the visible page and may sleep until the next input or
  // frame, so a waiting game costs next to nothing.
  virtual void poll(Screen& screen, int emptyPolls) = 0;
  // A square tone; a following tone waits for this one to finish.
  virtual void tone(float frequency, float ticks) = 0;
  // The game switched to the text screen (it is about to end).
  virtual void textMode(Screen&) {}
};

}  // namespace vastaron
