// The headless host.
#include "platform/headless/headless_host.h"

#include <cstdio>
#include <filesystem>

#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/text_reader.h"

namespace vastaron {
namespace {

std::string snapshotName(int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "snap-%03d.%s", n, extension);
  return name;
}

}  // namespace

void HeadlessHost::poll(Screen& screen, int emptyPolls) {
  if (journal_.poll(screen, emptyPolls) > 0) return;
  const JournalPoll& now = journal_.current();
  if (now.emptyPolls < kScriptedKeyPolls) return;
  const std::uint64_t due = journal_.nextKeyDue();
  if (due == kNoKeyDue) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  if (due > now.number + 1) journal_.skipEmptyPolls(due - now.number - 1);
}

void HeadlessHost::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  if (ticks > 0) clockSeconds_ += ticks / kTicksPerSecond;
}

void writeSnapshot(const Screen& screen, const std::string& directory, int number) {
  const std::filesystem::path dir(directory);
  writeTextFile((dir / snapshotName(number, "txt")).string(), pageText(screen.visiblePage()));
  writePngFile((dir / snapshotName(number, "png")).string(), screen.visiblePage());
}

}  // namespace vastaron
