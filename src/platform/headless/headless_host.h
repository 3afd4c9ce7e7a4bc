// The headless host: presses the script's keys once the game waits for one,
// takes snapshots, logs tones on a virtual clock and ends the run when the
// script is used up.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/key_script.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace vastaron {

// The game is waiting for a key once it has polled an empty keyboard this many
// times in a row; waitKey's 15 quick polls stay below it.
constexpr int kWaitingPolls = 20;

class HeadlessHost : public Host {
 public:
  // Snapshots go into `outDirectory` as snap-001.txt / snap-001.png ...
  HeadlessHost(std::vector<ScriptStep> script, std::string outDirectory);

  void poll(Screen& screen, int emptyPolls) override;
  void tone(float frequency, float ticks) override;

  struct Tone {
    float frequency;
    float ticks;
  };
  const std::vector<Tone>& tones() const { return tones_; }
  // Seconds of sound played so far on the virtual clock.
  double clockSeconds() const { return clockSeconds_; }
  int snapshotsTaken() const { return snapshots_; }
  bool scriptUsedUp() const { return next_ >= script_.size(); }

 private:
  void takeSnapshot(const Screen& screen);

  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  std::string outDirectory_;
  std::vector<Tone> tones_;
  double clockSeconds_ = 0;
  int snapshots_ = 0;
};

// "frequency ticks" lines, one per tone.
std::string soundLog(const std::vector<HeadlessHost::Tone>& tones);
// The page as screen.txt holds it: 25 lines of 80 characters, each ended by '\n'.
std::string pageText(const Page& page);
// Writes text to a file; throws std::runtime_error naming it on failure.
void writeTextFile(const std::string& path, const std::string& text);
// Writes the page as PNG; throws std::runtime_error naming it on failure.
void writePngFile(const std::string& path, const Page& page);

}  // namespace vastaron
