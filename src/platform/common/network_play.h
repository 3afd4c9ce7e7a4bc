// A game played with another machine, as the run functions see it: it brings
// the game's seed, takes the key journal over (this side's own keys reach the
// game only while it is this side's turn to type) and is told when the game
// ends. platform/net makes one; the run functions know only this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/common/key_journal.h"
#include "platform/common/program_loop.h"

namespace vastaron {

class NetworkPlay {
 public:
  virtual ~NetworkPlay() = default;
  // The game's first seed, the same on both machines.
  virtual std::uint64_t seed() const = 0;
  // Joins the journal as its last source; `localKeys` (a key script, or
  // none for the device's keys) types for this side.
  virtual void attach(KeyJournal& journal, KeySource* localKeys) = 0;
  // Called over and over while the game waits for the other machine.
  virtual void setIdle(std::function<void()> idle) = 0;
  // Told the connection's state whenever it changes.
  virtual void setStatus(std::function<void(const std::string&)> status) = 0;
  virtual ProgramFunction wrap(ProgramFunction program) = 0;
  // The game has ended on this side ("script", "quit", "game over", ...).
  virtual void finish(const std::string& reason) = 0;
  // The game ended because the other machine had gone.
  virtual bool peerLeft() const = 0;
};

}  // namespace vastaron
