// The key sources every host can use: a key script typed into a waiting game,
// and a recording played back at the polls it was recorded at.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/key_journal.h"
#include "platform/common/key_script.h"
#include "platform/common/record_file.h"

namespace vastaron {

// A scripted key is pressed once the game has polled an empty keyboard this
// many times in a row, like a player who types after the screen is there;
// waitKey's 15 quick polls stay below it.
constexpr int kScriptedKeyPolls = 20;

// The key script's keys, one each time the game waits; a {Snap} step calls
// `snapshot` before the key after it. Once the script is used up no key is
// due any more.
class KeyScriptSource : public KeySource {
 public:
  KeyScriptSource(std::vector<ScriptStep> script, std::function<void()> snapshot)
      : script_(std::move(script)), snapshot_(std::move(snapshot)) {}

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;
  bool usedUp() const { return next_ >= script_.size(); }

 private:
  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  std::function<void()> snapshot_;
};

// A recording's keys, each at the poll it was recorded at, whether the game
// waits or not: a key the player typed ahead reaches the game at the same
// moment again, and is thrown away again if it was then. The keyboard is the
// recording's until its last key is out.
class ReplaySource : public KeySource {
 public:
  explicit ReplaySource(std::vector<RecordedKey> keys) : keys_(std::move(keys)) {}

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;
  bool holdsKeyboard() const override { return !finished(); }

  bool finished() const { return next_ >= keys_.size(); }
  std::size_t keysLeft() const { return keys_.size() - next_; }
  // Called once, at the poll that hands out the last key (at the first poll
  // for a recording without keys).
  void whenFinished(std::function<void()> call) { whenFinished_ = std::move(call); }

 private:
  std::vector<RecordedKey> keys_;
  std::size_t next_ = 0;
  std::function<void()> whenFinished_;
  bool finishedCalled_ = false;
};

}  // namespace vastaron
