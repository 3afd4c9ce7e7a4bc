// The key journal.
#include "platform/common/key_journal.h"

#include <algorithm>

#include "screen/screen.h"

namespace vastaron {
namespace {

// Numbers the keyboard polls and passes keys on to the screen, the device's first and then each
// source's. Both kinds go through deliver, which stamps them with the poll number in current_, so
// that number must be advanced before anything is delivered. After a poll without keys a host can
// ask nextKeyDue and jump ahead with skipEmptyPolls; the skipped polls are remembered and added to
// the host's own count at later polls of the same wait.
bool armedFunctionKey(const Screen& screen, const std::string& key) {
  const int scanCode = scanCodeOf(key);
  return scanCode >= scan::F1 && scanCode <= scan::F10 && screen.keyArmed(scanCode - scan::F1 + 1);
}

}  // namespace

void KeyJournal::addSource(KeySource& source) { sources_.push_back(&source); }

void KeyJournal::removeSource(KeySource& source) { std::erase(sources_, &source); }

void KeyJournal::addListener(KeyListener& listener) { listeners_.push_back(&listener); }

void KeyJournal::removeListener(KeyListener& listener) { std::erase(listeners_, &listener); }

std::size_t KeyJournal::poll(Screen& screen, int emptyPolls, std::span<const std::string> deviceKeys) {
  // The host's count of empty polls goes up by one a poll, or starts again:
  // polls skipped in this wait count as empty ones until it does.
  if (emptyPolls <= lastEmptyPolls_) skippedPolls_ = 0;
  lastEmptyPolls_ = emptyPolls;
  ++current_.number;
  // If the host counts 3 empty polls and 40 were skipped, sources are told 43. A negative count is
  // raised to 0, as the cast would make it huge.
  current_.emptyPolls = static_cast<std::uint64_t>(std::max(emptyPolls, 0)) + skippedPolls_;

  std::size_t delivered = deliverDeviceKeys(screen, deviceKeys);
  // A source must not add or remove sources from keysAt: that would change the list under this
  // loop.
  for (KeySource* source : sources_) {
    sourceKeys_.clear();
    source->keysAt(current_, sourceKeys_);
    for (const auto& key : sourceKeys_) deliver(screen, key);
    delivered += sourceKeys_.size();
  }
  return delivered;
}

std::size_t KeyJournal::deliverDeviceKeys(Screen& screen, std::span<const std::string> keys) {
  if (keys.empty() || keyboardHeld()) return 0;
  // Asked once, so the whole batch is judged by the same answer.
  const bool onlyFunctionKeys = answeredForPlayer();
  std::size_t delivered = 0;
  for (const auto& key : keys) {
    if (onlyFunctionKeys && !armedFunctionKey(screen, key)) continue;
    deliver(screen, key);
    ++delivered;
  }
  return delivered;
}

void KeyJournal::deliver(Screen& screen, const std::string& key) {
  // Listeners hear of the key before the screen has it.
  for (KeyListener* listener : listeners_) listener->keyDelivered(current_.number, key);
  screen.pushKey(key);
}

std::uint64_t KeyJournal::nextKeyDue() const {
  // Stays kNoKeyDue when there are no sources or none expects a key.
  std::uint64_t due = kNoKeyDue;
  for (const KeySource* source : sources_) due = std::min(due, source->nextKeyDue(current_));
  return due;
}

void KeyJournal::skipEmptyPolls(std::uint64_t n) {
  // The count stops short of the value that means "no key due".
  n = std::min(n, kNoKeyDue - 1 - current_.number);
  // To make the next poll the one a key is due at, skip one less than the distance: at poll 10
  // with a key due at 15, skipping 4 gives 14, and the next poll is 15.
  current_.number += n;
  skippedPolls_ += n;
}

bool KeyJournal::keyboardHeld() const {
  return std::any_of(sources_.begin(), sources_.end(), [](const KeySource* s) { return s->holdsKeyboard(); });
}

bool KeyJournal::answeredForPlayer() const {
  return std::any_of(sources_.begin(), sources_.end(), [](const KeySource* s) { return s->answersForPlayer(); });
}

bool KeyJournal::catchingUp() const {
  return std::any_of(sources_.begin(), sources_.end(), [](const KeySource* s) { return s->catchingUp(); });
}

}  // namespace vastaron
