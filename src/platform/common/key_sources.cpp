// The key script and replay sources.
#include "platform/common/key_sources.h"

#include <memory>

namespace vastaron {

// The script is read one step ahead: advance() fetches the first step here, so usedUp() is already
// true for an empty script, and a reader that throws on a bad first step does so from this
// constructor.
KeyScriptSource::KeyScriptSource(KeyScriptReader script, std::function<void()> snapshot)
    : snapshot_(std::move(snapshot)) {
  // std::function needs a callable that can be copied, and the reader can only be moved, so the
  // closure shares ownership of it.
  auto reader = std::make_shared<KeyScriptReader>(std::move(script));
  next_ = [reader] { return reader->next(); };
  advance();
}

KeyScriptSource::KeyScriptSource(std::vector<ScriptStep> script, std::function<void()> snapshot)
    : snapshot_(std::move(snapshot)) {
  next_ = [steps = std::move(script), at = std::size_t{0}]() mutable -> std::optional<ScriptStep> {
    if (at >= steps.size()) return std::nullopt;
    return steps[at++];
  };
  advance();
}

void KeyScriptSource::keysAt(const JournalPoll& p, std::vector<std::string>& out) {
  if (p.emptyPolls < kScriptedKeyPolls) return;
  // Snapshots in a row are all taken in this one call, and those after the last key wait for the
  // game to stand idle again.
  while (pending_ && pending_->kind == ScriptStep::Kind::Snap) {
    if (snapshot_) snapshot_();
    advance();
  }
  if (!pending_) return;
  out.push_back(std::move(pending_->key));
  advance();
}

std::uint64_t KeyScriptSource::nextKeyDue(const JournalPoll& p) const { return usedUp() ? kNoKeyDue : p.number + 1; }

ReplaySource::ReplaySource(RecordReader record) : record_(std::move(record)) { advance(); }

ReplaySource::ReplaySource(std::vector<RecordedKey> keys) : keys_(std::move(keys)) { advance(); }

void ReplaySource::advance() {
  if (record_) {
    pending_ = record_->next();
    // The end line is asked for after next() has run out.
    if (!pending_) end_ = record_->end();
  } else {
    pending_.reset();
    if (nextKey_ < keys_.size()) pending_ = std::move(keys_[nextKey_++]);
  }
}

// Uses up the keys it counts, leaving the source finished.
std::size_t ReplaySource::countKeysLeft() {
  std::size_t left = 0;
  for (; pending_; advance()) ++left;
  return left;
}

void ReplaySource::keysAt(const JournalPoll& p, std::vector<std::string>& out) {
  while (pending_ && pending_->poll <= p.number) {
    out.push_back(std::move(pending_->key));
    advance();
  }
  if (finished() && !finishedCalled_) {
    // Set before the call, so polling again from inside it cannot repeat it.
    finishedCalled_ = true;
    if (whenFinished_) whenFinished_();
  }
}

std::uint64_t ReplaySource::nextKeyDue(const JournalPoll& p) const {
  if (finished()) return kNoKeyDue;
  // A key whose poll has passed is due at once.
  return pending_->poll > p.number ? pending_->poll : p.number + 1;
}

}  // namespace vastaron
