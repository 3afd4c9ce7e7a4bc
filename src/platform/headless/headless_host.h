// The headless host: no device of its own, only the key journal's sources (a
// key script typed into the waiting game, or a recording's keys at their
// polls). Tones are logged on a virtual clock, and the run ends once the game
// waits with no key due from any source.
#pragma once

#include <string>
#include <vector>

#include "platform/common/key_journal.h"
#include "platform/common/key_sources.h"
#include "platform/common/run_outputs.h"
#include "screen/host.h"
#include "screen/screen.h"

namespace vastaron {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(KeyJournal& journal) : journal_(journal) {}

  // A poll that delivered no key while the game waits goes straight on to
  // the poll at which the next key is due: nothing paces a headless run, and
  // a recording's long pause costs no time.
  void poll(Screen& screen, int emptyPolls) override;
  void tone(float frequency, float ticks) override;

  const std::vector<Tone>& tones() const { return tones_; }
  // Seconds of sound played so far on the virtual clock.
  double clockSeconds() const { return clockSeconds_; }

 private:
  KeyJournal& journal_;
  std::vector<Tone> tones_;
  double clockSeconds_ = 0;
};

}  // namespace vastaron
