// The headless host.
#include "platform/headless/headless_host.h"

#include "screen/program_end.h"
#include "screen/screen.h"

namespace vastaron {
void HeadlessHost::poll(Screen& screen, int emptyPolls) {
  if (journal_.poll(screen, emptyPolls) > 0) return;
  const JournalPoll& now = journal_.current();
  // Short of this many empty polls in a row, the run is neither ended nor moved ahead.
  if (now.emptyPolls < kScriptedKeyPolls) return;
  const std::uint64_t due = journal_.nextKeyDue();
  if (due == kNoKeyDue) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  // Stops one poll short of the due one: at poll 10 with a key due at 50, 39 are skipped.
  if (due > now.number + 1) journal_.skipEmptyPolls(due - now.number - 1);
}

void HeadlessHost::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  // A tone without positive length is still logged but leaves the clock alone.
  if (ticks > 0) clockSeconds_ += ticks / kTicksPerSecond;
}

}  // namespace vastaron
