// The key script and replay sources.
#include "platform/common/key_sources.h"

namespace vastaron {

void KeyScriptSource::keysAt(const JournalPoll& p, std::vector<std::string>& out) {
  if (p.emptyPolls < kScriptedKeyPolls) return;
  while (next_ < script_.size() && script_[next_].kind == ScriptStep::Kind::Snap) {
    if (snapshot_) snapshot_();
    ++next_;
  }
  if (next_ >= script_.size()) return;
  out.push_back(script_[next_].key);
  ++next_;
}

std::uint64_t KeyScriptSource::nextKeyDue(const JournalPoll& p) const { return usedUp() ? kNoKeyDue : p.number + 1; }

void ReplaySource::keysAt(const JournalPoll& p, std::vector<std::string>& out) {
  while (next_ < keys_.size() && keys_[next_].poll <= p.number) out.push_back(keys_[next_++].key);
  if (finished() && !finishedCalled_) {
    finishedCalled_ = true;
    if (whenFinished_) whenFinished_();
  }
}

std::uint64_t ReplaySource::nextKeyDue(const JournalPoll& p) const {
  if (finished()) return kNoKeyDue;
  // A key whose poll has passed is due at once.
  return keys_[next_].poll > p.number ? keys_[next_].poll : p.number + 1;
}

}  // namespace vastaron
