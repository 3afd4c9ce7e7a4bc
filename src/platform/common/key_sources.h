// The key sources every host can use: a key script typed into a waiting game,
// and a recording played back at the polls it was recorded at.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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
  // The script read a step at a time as the game takes its keys.
  KeyScriptSource(KeyScriptReader script, std::function<void()> snapshot);
  KeyScriptSource(std::vector<ScriptStep> script, std::function<void()> snapshot);

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;
  bool usedUp() const { return !pending_; }

 private:
  void advance() { pending_ = next_(); }

  std::function<std::optional<ScriptStep>()> next_;
  std::optional<ScriptStep> pending_;  // the step the script is at
  std::function<void()> snapshot_;
};

// A recording's keys, each at the poll it was recorded at, whether the game
// waits or not: a key the player typed ahead reaches the game at the same
// moment again, and is thrown away again if it was then. The keyboard is the
// recording's until its last key is out.
class ReplaySource : public KeySource {
 public:
  // The record read a key at a time, one key ahead of the game.
  explicit ReplaySource(RecordReader record);
  explicit ReplaySource(std::vector<RecordedKey> keys);

  void keysAt(const JournalPoll& p, std::vector<std::string>& out) override;
  std::uint64_t nextKeyDue(const JournalPoll& p) const override;
  bool holdsKeyboard() const override { return !finished(); }

  bool finished() const { return !pending_; }
  // The keys not played yet, counted by reading the rest of the record.
  std::size_t countKeysLeft();
  // The record's end line, known once its last key is out; none for a record
  // without one.
  const std::optional<RecordEnd>& recordEnd() const { return end_; }
  // Called once, at the poll that hands out the last key (at the first poll
  // for a recording without keys).
  void whenFinished(std::function<void()> call) { whenFinished_ = std::move(call); }

 private:
  void advance();

  std::optional<RecordReader> record_;
  std::vector<RecordedKey> keys_;  // or the keys themselves
  std::size_t nextKey_ = 0;
  std::optional<RecordedKey> pending_;  // the next key to hand out
  std::optional<RecordEnd> end_;
  std::function<void()> whenFinished_;
  bool finishedCalled_ = false;
};

}  // namespace vastaron
