// The headless host.
#include "platform/headless/headless_host.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/common/page_image.h"
#include "screen/number_form.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/text_reader.h"

namespace vastaron {
namespace {

constexpr double kTicksPerSecond = 18.2;

std::string snapshotName(int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "snap-%03d.%s", n, extension);
  return name;
}

}  // namespace

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, std::string outDirectory)
    : script_(std::move(script)), outDirectory_(std::move(outDirectory)) {}

void HeadlessHost::poll(Screen& screen, int emptyPolls) {
  if (emptyPolls < kWaitingPolls) return;
  while (next_ < script_.size() && script_[next_].kind == ScriptStep::Kind::Snap) {
    takeSnapshot(screen);
    ++next_;
  }
  if (next_ >= script_.size()) throw ProgramEnd{ProgramEnd::Reason::ScriptEnded};
  screen.pushKey(script_[next_].key);
  ++next_;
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

std::string soundLog(const std::vector<HeadlessHost::Tone>& tones) {
  std::string log;
  for (const auto& t : tones) log += formatNumberBare(t.frequency) + " " + formatNumberBare(t.ticks) + "\n";
  return log;
}

std::string pageText(const Page& page) {
  std::string text;
  for (const auto& line : readTextGrid(page)) text += line + "\n";
  return text;
}

void writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

void writePngFile(const std::string& path, const Page& page) {
  std::string error;
  if (!writePagePng(page, path, error)) throw std::runtime_error("cannot write " + error);
}

}  // namespace vastaron
