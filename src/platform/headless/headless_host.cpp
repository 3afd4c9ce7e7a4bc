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

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, std::string outDirectory)
    : script_(std::move(script)), outDirectory_(std::move(outDirectory)) {}

void HeadlessHost::poll(Screen& screen, int emptyPolls) {
  ++polls_;
  if (playback_) pollReplay(screen, emptyPolls);
  else pollScript(screen, emptyPolls);
}

void HeadlessHost::press(Screen& screen, const std::string& key) {
  if (recorder_) recorder_->key(polls_, key);
  screen.pushKey(key);
}

void HeadlessHost::pollScript(Screen& screen, int emptyPolls) {
  if (computer_) {
    computerKeys_.clear();
    computer_->keysAt(screen, emptyPolls, computerKeys_);
    for (const auto& key : computerKeys_) press(screen, key);
    if (!computerKeys_.empty() || computer_->answersNow(screen)) return;
  }
  if (emptyPolls < kScriptedKeyPolls) return;
  while (next_ < script_.size() && script_[next_].kind == ScriptStep::Kind::Snap) {
    takeSnapshot(screen);
    ++next_;
  }
  if (next_ >= script_.size()) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  press(screen, script_[next_].key);
  ++next_;
}

// A recording's keys come at their own polls, whether the game waits or not:
// a key the player typed ahead reaches the game at the same moment again, and
// is thrown away again if it was then.
void HeadlessHost::pollReplay(Screen& screen, int emptyPolls) {
  const auto keys = playback_->due(polls_);
  for (const auto& key : keys) press(screen, key);
  if (keys.empty() && playback_->finished() && emptyPolls >= kScriptedKeyPolls)
    throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
}

void HeadlessHost::tone(float frequency, float ticks) {
  tones_.push_back({frequency, ticks});
  if (ticks > 0) clockSeconds_ += ticks / kTicksPerSecond;
}

void HeadlessHost::takeSnapshot(const Screen& screen) {
  ++snapshots_;
  const std::filesystem::path dir(outDirectory_);
  writeTextFile((dir / snapshotName(snapshots_, "txt")).string(), pageText(screen.visiblePage()));
  writePngFile((dir / snapshotName(snapshots_, "png")).string(), screen.visiblePage());
}

}  // namespace vastaron
