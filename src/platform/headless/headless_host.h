// The headless host: presses the script's keys once the game waits for one (or
// a recording's keys at the polls they were recorded at), takes snapshots,
// logs tones on a virtual clock and ends the run when the keys are used up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/computer_keys.h"
#include "platform/common/key_script.h"
#include "platform/common/record_file.h"
#include "platform/common/run_outputs.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace vastaron {

// A scripted key is pressed once the game has polled an empty keyboard this
// many times in a row, like a player who types after the screen is there;
// waitKey's 15 quick polls stay below it.
constexpr int kScriptedKeyPolls = 20;

class HeadlessHost : public Host {
 public:
  // Snapshots go into `outDirectory` as snap-001.txt / snap-001.png ...
  HeadlessHost(std::vector<ScriptStep> script, std::string outDirectory);

  // Every key pressed from now on is also written to `recorder` (not owned).
  void recordTo(KeyRecorder* recorder) { recorder_ = recorder; }
  // Plays a recording instead of the script: each key at its recorded poll.
  void replay(KeyPlayback playback) { playback_ = std::move(playback); }
  // The computer answers the waits of the players it plays (not owned); the
  // script types for the others.
  void computerKeys(ComputerKeys* computer) { computer_ = computer; }

  void poll(Screen& screen, int emptyPolls) override;
  void tone(float frequency, float ticks) override;

  const std::vector<Tone>& tones() const { return tones_; }
  // Seconds of sound played so far on the virtual clock.
  double clockSeconds() const { return clockSeconds_; }
  int snapshotsTaken() const { return snapshots_; }
  bool scriptUsedUp() const { return next_ >= script_.size(); }
  // Keys of a replay the game ended before it got them.
  std::size_t replayKeysLeft() const { return playback_ ? playback_->keysLeft() : 0; }

 private:
  void press(Screen& screen, const std::string& key);
  void pollScript(Screen& screen, int emptyPolls);
  void pollReplay(Screen& screen, int emptyPolls);
  void takeSnapshot(const Screen& screen);

  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  std::optional<KeyPlayback> playback_;
  KeyRecorder* recorder_ = nullptr;
  ComputerKeys* computer_ = nullptr;
  std::vector<std::string> computerKeys_;
  std::uint64_t polls_ = 0;
  std::string outDirectory_;
  std::vector<Tone> tones_;
  double clockSeconds_ = 0;
  int snapshots_ = 0;
};

}  // namespace vastaron
