// The key journal: every key the game gets passes through it, whatever it came
// from. Each host (the window, the headless runner, the browser page) calls
// KeyJournal::poll at every keyboard poll the game makes; the journal counts
// the polls, takes the device's keys and then the keys of its sources (a key
// script, a recording, a network peer, a computer player), pushes each into
// the screen and tells its listeners (the record writer, a network peer) the
// poll number that delivered it.
//
// The game is deterministic for a seed and never reads the clock, so the poll
// number and the key are all it takes to replay a run exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace vastaron {

class Screen;

// What a source is told at a poll.
struct JournalPoll {
  std::uint64_t number = 0;      // this poll's number; a run's first poll is 1
  std::uint64_t emptyPolls = 0;  // polls in a row before this one that found no key
};

// A source's answer to "when is your next key due": none is coming until
// some key from elsewhere reaches the game (or ever).
inline constexpr std::uint64_t kNoKeyDue = std::numeric_limits<std::uint64_t>::max();

// Something that presses keys for the player.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Appends the keys this source presses at poll `p`, in their order.
  virtual void keysAt(const JournalPoll& p, std::vector<std::string>& out) = 0;
  // Asked after a poll that delivered no key: the number of the poll at which
  // this source's next key is due if the game goes on polling an empty
  // keyboard, or kNoKeyDue when it has none coming. The default, the very next
  // poll, is right for any source that cannot tell ahead.
  virtual std::uint64_t nextKeyDue(const JournalPoll& p) const { return p.number + 1; }
  // True while this source has the keyboard: the device's own keys are
  // dropped meanwhile (a replay in the window).
  virtual bool holdsKeyboard() const { return false; }
  // True while this source answers the game in a player's place (the
  // computer on its turn): what the device types meanwhile is dropped, not
  // kept for a later prompt, all but the function keys the game has armed,
  // which open a screen of the person's own.
  virtual bool answersForPlayer() const { return false; }
  // True while this source knows of keys or empty polls ahead of the game (a
  // network peer that is ahead): a host that paces its waiting polls goes on
  // at once meanwhile.
  virtual bool catchingUp() const { return false; }
};

// Something told of every key the game got.
class KeyListener {
 public:
  virtual ~KeyListener() = default;
  virtual void keyDelivered(std::uint64_t poll, const std::string& key) = 0;
};

class KeyJournal {
 public:
  // Sources are asked in the order they were added, after the device.
  // Neither sources nor listeners are owned: each must stay alive while it
  // is in the journal.
  void addSource(KeySource& source);
  void removeSource(KeySource& source);
  void addListener(KeyListener& listener);
  void removeListener(KeyListener& listener);

  // One keyboard poll, from the host's Host::poll: counts it, then delivers
  // the device's keys (dropped while a source holds the keyboard or answers
  // for a player) and the sources' keys. `emptyPolls` is what the host was given. Returns the number
  // of keys delivered.
  std::size_t poll(Screen& screen, int emptyPolls, std::span<const std::string> deviceKeys = {});
  // Device keys that came later in the same poll (the window takes keys while
  // it waits for the next frame).
  std::size_t deliverDeviceKeys(Screen& screen, std::span<const std::string> keys);

  // The poll being made (number 0 before the first).
  const JournalPoll& current() const { return current_; }
  // The earliest poll at which a source's key is due, asked after a poll that
  // delivered nothing; kNoKeyDue when no source has one coming.
  std::uint64_t nextKeyDue() const;
  // Counts `n` empty polls as made without making them. Nothing happens in
  // the game between empty polls of a wait, so a host that needs no pacing
  // can go straight to the poll at which the next key is due; the poll
  // numbers, and so the recordings, stay what they would have been.
  void skipEmptyPolls(std::uint64_t n);
  // True while some source holds the keyboard.
  bool keyboardHeld() const;
  // True while some source answers for a player.
  bool answeredForPlayer() const;
  // True while some source is catching up.
  bool catchingUp() const;

 private:
  void deliver(Screen& screen, const std::string& key);

  std::vector<KeySource*> sources_;
  std::vector<KeyListener*> listeners_;
  JournalPoll current_;
  int lastEmptyPolls_ = -1;              // the host's count at the poll before
  std::uint64_t skippedPolls_ = 0;       // empty polls counted without being made, in this wait
  std::vector<std::string> sourceKeys_;  // kept to spare an allocation per poll
};

}  // namespace vastaron
